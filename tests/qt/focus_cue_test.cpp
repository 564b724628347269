// The focus cue as it is drawn: a ring at least two pixels wide on the
// control that the keyboard brought the focus to, standing out by 3:1 both
// from the control's face and from the black window around it; nothing of
// it when the focus came by the mouse or with the window.
#include "platform/qt/paint_executor.h"
#include "tests/support/qt_program.h"
#include "ui/focus_cue.h"

#include <QPushButton>

using quillora::testing::Program;
using namespace quillora;

namespace {

double contrast(const QColor& a, const QColor& b) {
    return ui::contrastRatio(qt::toColour(a), qt::toColour(b));
}

// How many pixels from each edge inwards, at the middle of that edge, carry
// the colour of the edge pixel: the ring's width on the four sides.
QList<int> ringWidths(const QImage& shot) {
    const int w = shot.width(), h = shot.height();
    struct Side {
        QPoint start, step;
    };
    const Side sides[] = {{{0, h / 2}, {1, 0}},
                          {{w - 1, h / 2}, {-1, 0}},
                          {{w / 2, 0}, {0, 1}},
                          {{w / 2, h - 1}, {0, -1}}};
    QList<int> widths;
    for (const Side& side : sides) {
        const QColor edge = shot.pixelColor(side.start);
        int n = 0;
        for (QPoint p = side.start; shot.rect().contains(p) && shot.pixelColor(p) == edge;
             p += side.step)
            ++n;
        widths << n;
    }
    return widths;
}

} // namespace

class FocusCueTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
    }

    // Tab brings the focus: the welcome window's End button from Start
    // Program (Shift+Tab goes round to it too), and in a lesson window the
    // example object, the only control that takes the focus, which Tab and
    // Shift+Tab keep.
    void keyboardFocusShowsTheRing_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        // Where the control's own face shows when it has no focus.
        QTest::addColumn<QPoint>("facePixel");
        QTest::addColumn<int>("key");
        QTest::newRow("button") << ""
                                << "Form1"
                                << "Command3" << QPoint(12, 16) << int(Qt::Key_Tab);
        QTest::newRow("button, Shift+Tab") << ""
                                           << "Form1"
                                           << "Command3" << QPoint(12, 16) << int(Qt::Key_Backtab);
        QTest::newRow("example object") << "Command2"
                                        << "starting"
                                        << "OLE1" << QPoint(40, 54) << int(Qt::Key_Tab);
        QTest::newRow("example object, Shift+Tab")
            << "Command2"
            << "starting"
            << "OLE1" << QPoint(40, 54) << int(Qt::Key_Backtab);
    }
    void keyboardFocusShowsTheRing() {
        QFETCH(QString, lesson);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QPoint, facePixel);
        QFETCH(int, key);
        Program p;
        if (!lesson.isEmpty()) {
            p.table.click("Form1", "Command2");
            p.table.click("Form2", lesson.toStdString());
            Program::settle();
        }
        QWidget* target = p.control(window.toStdString(), control.toStdString());
        QVERIFY(target);
        const QImage plain = target->grab().toImage();

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), target);
        const QImage focused = target->grab().toImage();

        for (const int width : ringWidths(focused))
            QVERIFY2(width >= 2, qPrintable(QString("ring %1 px wide").arg(width)));
        const QColor ring = focused.pixelColor(0, focused.height() / 2);
        const QColor face = plain.pixelColor(facePixel);
        // Before Tab there was no ring, though the example object already
        // had the focus that its window gave it.
        QVERIFY(plain.pixelColor(0, plain.height() / 2) != ring);
        auto* canvas = p.window(window.toStdString())->canvas();
        const QPoint outside = target->geometry().topLeft() + QPoint(-1, target->height() / 2);
        const QColor around = canvas->grab().toImage().pixelColor(outside);
        QCOMPARE(around, QColor(Qt::black));
        qInfo("ring %s, face %s: %.2f:1; against the window %.2f:1", qPrintable(ring.name()),
              qPrintable(face.name()), contrast(ring, face), contrast(ring, around));
        QVERIFY(contrast(ring, face) >= 3.0);
        QVERIFY(contrast(ring, around) >= 3.0);
        // Every pixel of the ring is drawn, not only the middle of its sides.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(focused.width() - 1, 0), QPoint(1, focused.height() - 2)})
            QCOMPARE(focused.pixelColor(corner), ring);
    }

    // A mouse user sees the toolkit's own look: the button clicked has the
    // focus, and no ring. The second group's buttons do nothing when pressed.
    void mouseFocusShowsNoRing() {
        Program p;
        p.table.click("Form1", "Command2");
        Program::settle();
        auto* button = qobject_cast<QPushButton*>(p.control("Form2", "Command7"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button);
        const QImage clicked = button->grab().toImage();
        const ui::FocusCue cue =
            ui::focusCue(qt::toColour(button->palette().color(QPalette::Button)), ui::black);
        for (int x = 0; x < 2; ++x)
            QVERIFY(clicked.pixelColor(x, clicked.height() / 2) != qt::toQColor(cue.outer));
        // Tab from there moves the focus by keyboard and brings the ring.
        QTest::keyClick(button, Qt::Key_Tab);
        auto* next = p.control("Form2", "Command8");
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(next->grab().toImage().pixelColor(0, 8), qt::toQColor(cue.outer));
    }
};

QTEST_MAIN(FocusCueTest)
#include "focus_cue_test.moc"
