// The windows under high contrast, on screenshots of the real widgets: in a
// black and in a white scheme every control shows the system colour that
// the core's table gives it, the colour chart and the pictures keep theirs,
// the focus ring is the highlight and stands out from what lies beside it,
// and the windows follow when high contrast is turned off again.
#include "platform/qt/desktop_contrast.h"
#include "platform/qt/example_widget.h"
#include "platform/qt/paint_executor.h"
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"
#include "ui/focus_cue.h"

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using quillora::testing::Program;
using namespace quillora;

namespace {

struct Scheme {
    const char* name;
    QColor window, text, face, faceText, highlight;
};

// Windows' two high-contrast schemes.
const Scheme schemes[] = {
    {"black", Qt::black, Qt::white, Qt::black, Qt::white, QColor(0x1A, 0xEB, 0xFF)},
    {"white", Qt::white, Qt::black, Qt::white, Qt::black, QColor(0x37, 0x00, 0x6E)},
};

QPalette paletteOf(const Scheme& s) {
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::Base, s.window);
    p.setColor(QPalette::WindowText, s.text);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::Button, s.face);
    p.setColor(QPalette::ButtonText, s.faceText);
    p.setColor(QPalette::Highlight, s.highlight);
    p.setColor(QPalette::HighlightedText, s.window);
    return p;
}

void useScheme(const Scheme& s) {
    QApplication::setPalette(paletteOf(s));
    qt::setHighContrastForTesting(true);
}

// Counts the events of one type that an object gets.
class EventCount : public QObject {
  public:
    EventCount(QObject& watched, QEvent::Type type) : type_(type) {
        watched.installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type_;
        return false;
    }

  private:
    QEvent::Type type_;
};

QImage shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many pixels of a part of a shot have each colour, but for those
// covered by one of `hidden`.
QMap<QRgb, int> colours(const QImage& image, const QRect& part, const QList<QRect>& hidden = {}) {
    QMap<QRgb, int> n;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            bool covered = false;
            for (const QRect& h : hidden)
                covered = covered || h.contains(x, y);
            if (!covered)
                ++n[image.pixel(x, y) & 0xFFFFFF];
        }
    return n;
}

double contrast(const QColor& a, const QColor& b) {
    return ui::contrastRatio(qt::toColour(a), qt::toColour(b));
}

QRect boxOf(const ui::ControlDescription& c) {
    const ui::Rect b = ui::pixelBox(c, ui::logicalDpi);
    return {b.x, b.y, b.width, b.height};
}

// Every painted control of a window under the scheme: labels in the text
// colour on the window colour (the titles' smooth face blends the two, so
// it shows greys between them), lines and frames in the text colour; the
// swatches and pictures exactly as without high contrast.
void checkCanvas(const Scheme& s, const ui::WindowDescription& d, const QImage& shown,
                 const QImage& own) {
    const QRgb window = s.window.rgb() & 0xFFFFFF, text = s.text.rgb() & 0xFFFFFF;
    QCOMPARE(shown.pixel(1, 1) & 0xFFFFFF, window);
    // The buttons and the example object lie in front, and are checked on
    // their own.
    QList<QRect> windowed;
    for (const ui::ControlDescription& c : d.controls)
        if (c.isWindowed())
            windowed << boxOf(c);
    for (const ui::ControlDescription& c : d.controls) {
        const QRect box = boxOf(c).intersected(shown.rect());
        const QString what = QString("%1 %2").arg(qt::fromAscii(d.name), qt::fromAscii(c.name));
        const auto n = colours(shown, box, windowed);
        switch (c.kind) {
        case ui::Kind::Label: {
            const bool smooth = c.font.face != ui::defaultFont.face;
            for (auto it = n.begin(); it != n.end(); ++it) {
                const QColor p(it.key());
                const bool grey = p.red() == p.green() && p.green() == p.blue();
                QVERIFY2(it.key() == window || it.key() == text || (smooth && grey),
                         qPrintable(what + " shows " + p.name()));
            }
            if (!c.caption.empty())
                QVERIFY2(n.value(text) > 0, qPrintable(what + " shows no text"));
            break;
        }
        case ui::Kind::Line:
            QVERIFY2(n.keys() == QList<QRgb>{text}, qPrintable(what));
            break;
        case ui::Kind::Shape:
            if (c.effectiveBackStyle() == ui::BackStyle::Opaque) {
                const QPoint mid = box.center();
                QCOMPARE(shown.pixel(mid), own.pixel(mid));
            } else {
                QCOMPARE(shown.pixel(box.center().x(), box.top()) & 0xFFFFFF, text);
            }
            break;
        case ui::Kind::Image:
            QVERIFY2(shown.copy(box) == own.copy(box), qPrintable(what + " changed"));
            break;
        default:
            break;
        }
    }
}

} // namespace

class HighContrastTest : public QObject {
    Q_OBJECT

    QPalette toolkit_;

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
        toolkit_ = QApplication::palette();
    }
    void cleanup() {
        qt::forgetDesktopContrastSetting();
        qt::setHighContrastForTesting(std::nullopt);
        QApplication::setPalette(toolkit_);
    }

    void schemes_data() {
        QTest::addColumn<int>("scheme");
        QTest::newRow("black") << 0;
        QTest::newRow("white") << 1;
    }

    // The buttons are flat in the button colours, and the ring that Tab
    // brings is the highlight, 3:1 or more against the face and the window.
    void buttonsAndTheirRing_data() { schemes_data(); }
    void buttonsAndTheirRing() {
        QFETCH(int, scheme);
        const Scheme& s = schemes[scheme];
        useScheme(s);
        Program p;
        p.table.click("Form1", "Command2");
        Program::settle();
        const QList<QPushButton*> buttons = p.window("Form2")->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 12);
        for (QPushButton* b : buttons) {
            const QImage image = shot(b);
            const QString what = b->objectName();
            QVERIFY2(image.pixelColor(0, image.height() / 2) == s.faceText, qPrintable(what));
            QVERIFY2(image.pixelColor(2, 2) == s.face, qPrintable(what));
            const auto n = colours(image, image.rect());
            QVERIFY2(n.size() == 2, qPrintable(what + " shows colours besides face and text"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused->objectName(), QString("Command2"));
        const QImage ringed = shot(focused);
        const QColor ring = ringed.pixelColor(0, ringed.height() / 2);
        QCOMPARE(ring, s.highlight);
        QCOMPARE(ringed.pixelColor(1, ringed.height() / 2), s.highlight);
        const QImage canvas = shot(p.window("Form2")->canvas());
        const QColor beside =
            canvas.pixelColor(focused->geometry().topLeft() + QPoint(-1, focused->height() / 2));
        QCOMPARE(beside, s.window);
        QVERIFY(contrast(ring, beside) >= 3.0);
        QVERIFY(contrast(ring, ringed.pixelColor(5, ringed.height() / 2)) >= 3.0);
    }

    // The example object's box is the window colour around its picture; its
    // ring is the highlight.
    void exampleObject_data() { schemes_data(); }
    void exampleObject() {
        QFETCH(int, scheme);
        const Scheme& s = schemes[scheme];
        useScheme(s);
        Program p;
        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command2");
        Program::settle();
        QWidget* object = p.control("starting", "OLE1");
        const QImage plain = shot(object);
        // Below the picture, which ends above the box's lower edge.
        QCOMPARE(plain.pixelColor(plain.width() / 2, plain.height() - 2), s.window);
        QTest::keyClick(object, Qt::Key_Tab);
        const QImage ringed = shot(object);
        QCOMPARE(ringed.pixelColor(0, ringed.height() / 2), s.highlight);
        QCOMPARE(ringed.pixelColor(ringed.width() / 2, ringed.height() - 1), s.highlight);
        QVERIFY(contrast(s.highlight, s.window) >= 3.0);
    }

    // The menu bar and the notice in the window and text colours.
    void menuAndNotice_data() { schemes_data(); }
    void menuAndNotice() {
        QFETCH(int, scheme);
        const Scheme& s = schemes[scheme];
        useScheme(s);
        Program p;
        const QImage bar = shot(p.window("Form1")->menuBar());
        QCOMPARE(bar.pixelColor(bar.width() - 2, bar.height() / 2), s.window);
        QVERIFY(colours(bar, bar.rect()).value(s.text.rgb() & 0xFFFFFF) > 0);
        for (QAction* top : p.window("Form1")->menuBar()->actions())
            QCOMPARE(top->menu()->palette().color(QPalette::Highlight), s.highlight);

        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command2");
        Program::settle();
        auto* object = static_cast<qt::ExampleWidget*>(p.control("starting", "OLE1"));
        object->showNotice(QStringLiteral("The page could not be opened."));
        auto* notice = object->findChild<QLabel*>(QStringLiteral("notice"));
        QVERIFY(notice && notice->isVisible());
        const QImage image = shot(notice);
        QCOMPARE(image.pixelColor(3, 3), s.window);
        QVERIFY(colours(image, image.rect().adjusted(1, 1, -1, -1)).value(s.text.rgb() & 0xFFFFFF) >
                0);
    }

    // Turned off while the windows are open, they show their own colours
    // again, and on again, the scheme's.
    void followsTheSettingWhileRunning() {
        Program p;
        QWidget* canvas = p.window("Form1")->canvas();
        auto* start = qobject_cast<QPushButton*>(p.control("Form1", "Command2"));
        const QImage own = shot(canvas);
        const QImage ownButton = shot(start);
        useScheme(schemes[1]);
        QCOMPARE(shot(canvas).pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(shot(p.window("Form1")->menuBar()).pixelColor(1, 1), QColor(Qt::white));
        QApplication::setPalette(toolkit_);
        qt::setHighContrastForTesting(false);
        QCOMPARE(shot(canvas), own);
        QCOMPARE(shot(start), ownButton);
    }

    // The colours are worked out once for all the paints that follow, and
    // again after the desktop's setting or the palette changed: the
    // setting is asked once a change, and the windows show the change.
    // Letting go of the setting at the end repaints nothing.
    void coloursWorkedOutOncePerChange() {
        int asked = 0;
        std::optional<bool> setting = false;
        qt::useDesktopContrastSetting([&] {
            ++asked;
            return setting;
        });
        Program p;
        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command2");
        Program::settle();
        const QList<QWidget*> windows = {p.window("Form2"), p.window("starting")};
        QWidget* canvas = p.window("starting")->canvas();
        const auto paintAll = [&] {
            for (QWidget* w : windows)
                shot(w);
        };
        const QImage own = shot(canvas);
        paintAll();
        const int once = asked;
        QCOMPARE(once, 1);
        paintAll();
        paintAll();
        QCOMPARE(asked, once);

        setting = true;
        qt::desktopContrastChanged();
        QCOMPARE(shot(canvas).pixelColor(1, 1), toolkit_.color(QPalette::Window));
        paintAll();
        QCOMPARE(asked, once + 1);

        QApplication::setPalette(paletteOf(schemes[1]));
        QCOMPARE(shot(canvas).pixelColor(1, 1), schemes[1].window);
        for (QAction* top : p.window("Form2")->menuBar()->actions())
            QCOMPARE(top->menu()->palette().color(QPalette::Highlight), schemes[1].highlight);
        paintAll();
        QCOMPARE(asked, once + 2);

        setting = false;
        qt::desktopContrastChanged();
        QCOMPARE(shot(canvas).pixelColor(1, 1), own.pixelColor(1, 1));
        QCOMPARE(asked, once + 3);

        EventCount repaints(*canvas, QEvent::ApplicationPaletteChange);
        qt::forgetDesktopContrastSetting();
        QCOMPARE(repaints.count, 0);
        // The palette alone decides now, and the scheme is one of high
        // contrast.
        QVERIFY(qt::desktopColours().highContrast);
        QCOMPARE(asked, once + 3);
    }

    void everyWindowTakesTheSchemesColours_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("window");
        // The welcome window, the lesson menu, and each lesson with the
        // lesson menu's button that opens it.
        QList<QPair<QString, QString>> windows = {{"", "Form1"}, {"", "Form2"}};
        for (const testing::Lesson& l : testing::lessons())
            windows.append({QString::fromUtf8(l.button.data(), qsizetype(l.button.size())),
                            QString::fromUtf8(l.name().data(), qsizetype(l.name().size()))});
        for (int k = 0; k < 2; ++k)
            for (const auto& [lesson, window] : windows)
                QTest::newRow(qPrintable(QString("%1 %2").arg(schemes[k].name, window)))
                    << k << lesson << window;
    }
    void everyWindowTakesTheSchemesColours() {
        QFETCH(int, scheme);
        QFETCH(QString, lesson);
        QFETCH(QString, window);
        const Scheme& s = schemes[scheme];
        Program p;
        if (window != "Form1")
            p.table.click("Form1", "Command2");
        if (!lesson.isEmpty())
            p.table.click("Form2", lesson.toStdString());
        Program::settle();
        qt::FormWindow* w = p.window(window.toStdString());
        QVERIFY(w);
        const QImage own = shot(w->canvas());
        useScheme(s);
        const QImage shown = shot(w->canvas());
        checkCanvas(s, p.table.live(window.toStdString())->description(), shown, own);
    }
};

QTEST_MAIN(HighContrastTest)
#include "high_contrast_test.moc"
