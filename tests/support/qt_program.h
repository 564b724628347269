#pragma once

#include "app/program.h"
#include "content/texts.h"
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_window_system.h"
#include "platform/xdg/xdg_page_services.h"
#include "tests/support/fake_browser.h"
#include "tests/support/offscreen_quiet.h"
#include "tests/support/recording_page_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quillora::testing {

// The page services the program ships on Linux, with the recorder desktop
// (fakeBrowser()) as the desktop. Keeps every path it was asked to
// open and every answer the opener gave, in order.
class ShippedPages : public app::PageServices {
  public:
    explicit ShippedPages(xdg::HtmlOpener::Timing timing = xdg::HtmlOpener::Timing{})
        : browser_((fakeBrowser(), nullptr)), pages_(timing) {}

    std::vector<std::string> asked;
    std::vector<bool> answers;

    ui::PageWrite writePage(const ui::ExamplePage& page) override { return pages_.writePage(page); }
    void openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation> activation,
                  std::function<void(bool)> done) override {
        asked.push_back(path.bytes());
        pages_.openPage(path, std::move(activation), [this, done = std::move(done)](bool opened) {
            answers.push_back(opened);
            if (done)
                done(opened);
        });
    }
    // Turns the event loop until every open asked for so far has its
    // answer; false if that takes longer than `ms`.
    bool waitForAnswers(int ms = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (answers.size() < asked.size() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return answers.size() == asked.size();
    }

  private:
    // Made first: the recorder desktop must be the process's desktop before
    // anything looks up an application.
    std::nullptr_t browser_;
    xdg::XdgPageServices pages_;
};

inline std::unique_ptr<ShippedPages> realPageServices() { return std::make_unique<ShippedPages>(); }

// The whole program on real widgets, minus the event loop: the program with
// its window table, and the Qt window system. By default the example objects'
// pages are only recorded by name; a run can pass the real services, or any
// other, instead.
struct Program {
    std::unique_ptr<app::PageServices> services;
    qt::QtWindowSystem windowSystem;
    app::Program program;
    app::FormTable& table;

    Program() : Program(std::make_unique<RecordingPageServices>()) {}

    explicit Program(std::unique_ptr<app::PageServices> pages)
        : services(std::move(pages)), program(forms::programWindows(), windowSystem, *services),
          table(program.table()) {
        windowSystem.attach(program);
        program.start();
        settle();
    }

    qt::FormWindow* window(std::string_view name) const { return windowSystem.window(name); }

    QWidget* control(std::string_view window, std::string_view name) const {
        qt::FormWindow* w = windowSystem.window(window);
        return w ? w->findChild<QWidget*>(qt::fromAscii(name)) : nullptr;
    }

    // Deleted windows go away only when the event loop turns.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    static int visibleTopLevels() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && qobject_cast<QMainWindow*>(w) ? 1 : 0;
        return n;
    }
};

inline void registerFontsOnce() {
    static const bool done = (qt::QtFonts::registerBuiltInFonts(), true);
    (void)done;
}

// The keys that press a focused button or example object, as the columns
// "key" and "modifiers" of a Qt Test data table: Return, Enter, the keypad's
// Enter (which arrives with the keypad flag, not a modifier held down) and
// Space.
inline void addPressKeyRows() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

enum class OffscreenWarnings { Shown, Dropped };

// What a test of the real windows does first, in its initTestCase: menu
// bars inside the windows, as the program has them, and the built-in fonts;
// runs that show many windows drop the offscreen platform's warnings.
inline void prepareWindowTests(OffscreenWarnings warnings) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    registerFontsOnce();
    if (warnings == OffscreenWarnings::Dropped)
        quietOffscreenPlatform();
}

} // namespace quillora::testing
