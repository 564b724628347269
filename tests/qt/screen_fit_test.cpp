// Every window on a 1280 x 1024 screen. At 1x each stands exactly where it
// is described. Run with QT_SCALE_FACTOR=2 the screen holds 640 x 512
// logical pixels: every window lies inside it, moved or cut, and every
// control and text of a cut window, the closing line too, can be scrolled
// to.
#include "platform/qt/qt_form_window.h"
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"
#include "ui/accessibility.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

using quillora::testing::Program;
using namespace quillora;

namespace {

bool scaledTwice() { return qEnvironmentVariable("QT_SCALE_FACTOR") == QStringLiteral("2"); }

QRect toQRect(const ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Opens the window by the way a user goes: the lesson menu by Start
// Program, a lesson from the menu.
qt::FormWindow* open(Program& p, const QString& window) {
    if (window != QStringLiteral("Form1")) {
        p.table.click("Form1", "Command2");
        for (const quillora::testing::Lesson& lesson : quillora::testing::lessons())
            if (qt::fromAscii(lesson.name()) == window)
                p.table.click("Form2", lesson.button);
    }
    Program::settle();
    return p.window(window.toStdString());
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
        const QSize physical = QGuiApplication::primaryScreen()->geometry().size() *
                               QGuiApplication::primaryScreen()->devicePixelRatio();
        QCOMPARE(physical, QSize(1280, 1024));
    }

    void everyWindowFitsAndCanBeRead_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("Form1") << "Form1";
        QTest::newRow("Form2") << "Form2";
        for (const quillora::testing::Lesson& lesson : quillora::testing::lessons())
            QTest::newRow(lesson.window->name.data()) << qt::fromAscii(lesson.name());
    }
    void everyWindowFitsAndCanBeRead() {
        QFETCH(QString, window);
        Program p;
        qt::FormWindow* w = open(p, window);
        QVERIFY(w);
        const QRect area = w->screen()->availableGeometry();
        QVERIFY2(area.contains(w->frameGeometry()),
                 qPrintable(QStringLiteral("window at %1,%2 %3x%4")
                                .arg(w->frameGeometry().x())
                                .arg(w->frameGeometry().y())
                                .arg(w->frameGeometry().width())
                                .arg(w->frameGeometry().height())));
        const ui::LiveWindow& live = *p.table.live(window.toStdString());
        const QRect described = toQRect(ui::pixelBox(live.description(), ui::logicalDpi));
        qt::ClientCanvas* canvas = w->canvas();
        if (!scaledTwice()) {
            // Nothing moves on a screen that holds the window.
            QVERIFY(!w->scrollArea());
            QCOMPARE(QRect(canvas->mapToGlobal(QPoint(0, 0)), canvas->size()), described);
            return;
        }
        const bool fits = described.width() <= area.width() &&
                          described.height() + w->menuWidget()->height() <= area.height();
        QCOMPARE(w->scrollArea() == nullptr, fits);
        QVERIFY(canvas->width() >= described.width());
        QVERIFY(canvas->height() >= described.height());
        // Each thing a reader or the keyboard reaches can be brought into
        // view, the closing line of a lesson last.
        const QWidget* view = w->scrollArea() ? w->scrollArea()->viewport() : canvas;
        for (const ui::AccessibleItem& item : ui::accessibleItems(live, ui::logicalDpi)) {
            const QRect box = toQRect(item.box);
            if (QScrollArea* scroll = w->scrollArea())
                scroll->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + 1,
                                      box.height() / 2 + 1);
            const QRect shown(canvas->mapTo(w, box.topLeft()), box.size());
            QVERIFY2(QRect(view->mapTo(w, QPoint(0, 0)), view->size()).contains(shown),
                     item.name.bytes().c_str());
            QVERIFY2(w->rect().contains(shown), item.name.bytes().c_str());
        }
    }

    // A lesson opens showing its top, its title first, though it opened
    // from the keyboard and its example object shows the ring at once; the
    // view follows the focus only when Tab moves it.
    void aLessonOpensAtItsTop_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        for (const quillora::testing::Lesson& lesson : quillora::testing::lessons())
            QTest::newRow(lesson.window->name.data())
                << qt::fromAscii(lesson.name()) << qt::fromAscii(lesson.button);
    }
    void aLessonOpensAtItsTop() {
        QFETCH(QString, window);
        QFETCH(QString, button);
        Program p;
        p.table.click("Form1", "Command2");
        Program::settle();
        QWidget* lessonButton = p.control("Form2", button.toStdString());
        lessonButton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(lessonButton, Qt::Key_Return);
        Program::settle();
        qt::FormWindow* w = p.window(window.toStdString());
        QVERIFY(w);
        QScrollArea* scroll = w->scrollArea();
        if (!scaledTwice()) {
            QVERIFY(!scroll);
            return;
        }
        QVERIFY(scroll);
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        QCOMPARE(scroll->horizontalScrollBar()->value(), 0);
        const ui::LiveWindow& live = *p.table.live(window.toStdString());
        const QRect title = toQRect(
            ui::pixelBox(live.description().controls[*live.find("Label1")], ui::logicalDpi));
        QWidget* viewport = scroll->viewport();
        QVERIFY(viewport->rect().contains(
            QRect(w->canvas()->mapTo(viewport, title.topLeft()), title.size())));
    }

    // Tab in a cut window scrolls to the control it moves to.
    void tabScrollsToTheFocusedControl() {
        if (!scaledTwice())
            QSKIP("only a cut window scrolls");
        Program p;
        qt::FormWindow* w = open(p, QStringLiteral("Form2"));
        QVERIFY(w && w->scrollArea());
        w->activateWindow();
        QWidget* end = p.control("Form2", "Command11");
        QWidget* viewport = w->scrollArea()->viewport();
        for (int i = 0; i < 30 && !end->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(end->hasFocus());
        QVERIFY(viewport->rect().contains(QRect(end->mapTo(viewport, QPoint(0, 0)), end->size())));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
