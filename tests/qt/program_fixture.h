#pragma once

#include "app/form_table.h"
#include "content/texts.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_desktop.h"
#include "windows/windows.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace quillora::testing {

// The whole program on real widgets, minus the event loop: the window table
// and the Qt desktop. By default the example objects' pages are only
// recorded by name; a run can pass the real opener, or any other, instead.
struct Program {
    std::vector<std::string> opened;
    qt::QtDesktop desktop;
    app::FormTable table{windows::programWindows(), desktop};

    Program() : Program([this](const ui::ExamplePage& p) { opened.emplace_back(p.fileName); }) {}

    explicit Program(qt::QtDesktop::PageOpener opener) : desktop(std::move(opener)) {
        desktop.attach(table);
        table.start();
        settle();
    }

    qt::FormWindow* window(std::string_view name) const { return desktop.window(name); }

    QWidget* control(std::string_view window, std::string_view name) const {
        qt::FormWindow* w = desktop.window(window);
        return w ? w->findChild<QWidget*>(qt::toQString(name)) : nullptr;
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

} // namespace quillora::testing
