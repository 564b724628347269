// The application's style: the desktop's own, with the menu bar's extension
// icon drawn from memory, cleanly, at any size.
#include "platform/qt/style.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QTest>

class StyleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { quillora::qt::useStyleWithDrawnIcons(); }

    void aSecondCallKeepsTheStyle() {
        QStyle* first = QApplication::style();
        quillora::qt::useStyleWithDrawnIcons();
        QCOMPARE(QApplication::style(), first);
    }

    // Every pixel is either clear or the button text's ink: nothing of
    // uninitialised memory shows, and the chevrons are there.
    void extensionIconsAreInkOnClear_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("side");
        QTest::newRow("horizontal, 16") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16;
        QTest::newRow("horizontal, 32") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32;
        QTest::newRow("vertical, 16") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16;
    }
    void extensionIconsAreInkOnClear() {
        QFETCH(int, which);
        QFETCH(int, side);
        const QIcon icon = QApplication::style()->standardIcon(QStyle::StandardPixmap(which));
        const QImage image =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(side, side));
        const QRgb ink = QGuiApplication::palette().color(QPalette::ButtonText).rgb();
        int inked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 0)
                    continue;
                ++inked;
                if ((p & 0xFFFFFF) != (ink & 0xFFFFFF))
                    QFAIL(qPrintable(QString("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 8, 16)));
            }
        QVERIFY2(inked > side, qPrintable(QString("%1 pixels of ink").arg(inked)));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }
};

QTEST_MAIN(StyleTest)
#include "style_test.moc"
