#pragma once

// The program's windows on the Win32 layer, in process, for the tests that
// drive them by the messages Windows sends: the window system at one
// resolution, the window table over it, and what the tests ask of them. A
// test fixture derives from it beside its gtest base and attaches its own
// events.
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/win32/win32_window_system.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quillora::testing {

class LiveWindows {
  protected:
    explicit LiveWindows(int dpi)
        : windowSystem_(GetModuleHandleW(nullptr), dpi),
          table_(forms::programWindows(), windowSystem_) {}

    // The window's handle; none while it is closed.
    HWND window(std::string_view name) const {
        const ui::LiveWindow* live = table_.live(name);
        return live ? windowSystem_.windowHandle(*live) : nullptr;
    }
    // The handle of a windowed control of an open window.
    HWND control(std::string_view window, std::string_view name) const {
        const ui::LiveWindow* live = table_.live(window);
        const auto i = live ? live->find(name) : std::nullopt;
        return i ? windowSystem_.controlHandle(*live, *i) : nullptr;
    }
    // Delivers what is queued, as the message loop does.
    void pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            windowSystem_.dispatch(msg);
    }
    // What a button sends its window when it is clicked, delivered.
    void press(std::string_view window, std::string_view name) {
        const HWND b = control(window, name);
        ASSERT_NE(b, nullptr) << window << "." << name;
        SendMessageW(GetParent(b), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED),
                     reinterpret_cast<LPARAM>(b));
        pump();
    }

    win32::Win32WindowSystem windowSystem_;
    app::FormTable table_;
};

} // namespace quillora::testing
