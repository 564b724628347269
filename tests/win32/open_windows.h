#pragma once

// The program's windows opened in process on the Win32 layer, with the
// window table behind them, for tests that look at what the open windows
// do when Windows or a tool asks them something.
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/table_events.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quillora::testing {

class OpenWindows : public ::testing::Test {
  protected:
    OpenWindows()
        : windowSystem_(GetModuleHandleW(nullptr), 96),
          table_(forms::programWindows(), windowSystem_), events_(table_) {
        windowSystem_.attach(events_);
    }

    // The welcome window, then the lesson menu over it.
    void openLessonMenu() {
        table_.start();
        press("Form1", "Command2");
        ASSERT_NE(window("Form2"), nullptr);
    }
    HWND window(std::string_view name) const {
        const ui::LiveWindow* live = table_.live(name);
        return live ? windowSystem_.windowHandle(*live) : nullptr;
    }
    HWND control(std::string_view window, std::string_view name) const {
        const ui::LiveWindow* live = table_.live(window);
        const auto i = live ? live->find(name) : std::nullopt;
        return i ? windowSystem_.controlHandle(*live, *i) : nullptr;
    }
    // What a button sends its window when it is clicked, then what that
    // queued, delivered as the message loop does.
    void press(std::string_view window, std::string_view name) {
        const HWND b = control(window, name);
        ASSERT_NE(b, nullptr);
        SendMessageW(GetParent(b), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED),
                     reinterpret_cast<LPARAM>(b));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            windowSystem_.dispatch(msg);
    }

    win32::Win32WindowSystem windowSystem_;
    app::FormTable table_;
    TableEvents events_;
};

} // namespace quillora::testing
