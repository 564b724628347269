// How a form is made: its window, at its described place on its screen's
// work area, its menu and its controls.
#include "platform/win32/example_window.h"
#include "platform/win32/form_accessible_source.h"
#include "platform/win32/monitor_dpi.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_push_button.h"
#include "platform/win32/win32_window_system.h"
#include "ui/accessibility.h"
#include "ui/placement.h"
#include "ui/units.h"

namespace quillora::win32 {

void FormWindow::buildMenu(const ui::WindowDescription& d) {
    menu_ = CreateMenu();
    for (const ui::MenuItemDescription& top : d.menu) {
        HMENU drop = CreatePopupMenu();
        for (const ui::MenuItemDescription& item : top.items) {
            const int id = firstMenuId + static_cast<int>(menuItems_.size());
            menuItems_.push_back(item.name);
            AppendMenuW(drop, MF_STRING, static_cast<UINT_PTR>(id), toWide(item.caption).c_str());
        }
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(drop), toWide(top.caption).c_str());
    }
}

RECT FormWindow::placedFrame(const ui::WindowDescription& d, int frameDpi, DWORD& style) {
    // The frame, title bar and menu bar lie around the described client
    // area, which is moved, or cut where it is larger, so that the whole
    // window lies on the work area of its screen.
    const ui::Rect described = ui::pixelBox(d, dpi_);
    RECT margins{0, 0, 0, 0};
    adjustWindowRect(margins, formStyle, menu_ != nullptr, frameDpi);
    const RECT wanted{described.x, described.y, described.right(), described.bottom()};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const ui::Rect client =
        ui::fitToScreen(described, {-margins.left, -margins.top, margins.right, margins.bottom},
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    RECT frame{client.x, client.y, client.right(), client.bottom()};
    adjustWindowRect(frame, formStyle, menu_ != nullptr, frameDpi);
    // What the cut leaves out is reached by scrolling.
    scroll_.setContent(SIZE{described.width, described.height}, MulDiv(16, dpi_, 96));
    style = formStyle;
    if (client.width < described.width)
        style |= WS_HSCROLL;
    if (client.height < described.height)
        style |= WS_VSCROLL;
    return frame;
}

bool FormWindow::create(const wchar_t* windowClass) {
    const ui::WindowDescription& d = live_->description();
    if (!d.menu.empty())
        buildMenu(d);
    // The frame is drawn at the system's resolution until the window is on
    // a monitor of another, where it is laid out again.
    const int frameDpi = Win32WindowSystem::systemDpi();
    DWORD style = formStyle;
    const RECT frame = placedFrame(d, frameDpi, style);
    HWND hwnd = CreateWindowExW(0, windowClass, toWide(d.caption).c_str(), style, frame.left,
                                frame.top, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, menu_, windowSystem_.instance(), this);
    if (!hwnd) {
        // A menu goes with its window; this one has none.
        if (menu_)
            DestroyMenu(menu_);
        menu_ = nullptr;
        return false;
    }
    // The class's icons, made when it was registered, also as the window's own.
    SendMessageW(hwnd, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICON)));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL,
                 static_cast<LPARAM>(GetClassLongPtrW(hwnd, GCLP_HICONSM)));
    createControls(d);
    scroll_.updateBars();
    // On a monitor of another resolution than the system's the window is
    // laid out again, scaled to the monitor's, in its frame scaled as much.
    if (const int onMonitor = windowDpi(hwnd, frameDpi); onMonitor != frameDpi) {
        const RECT scaled{frame.left, frame.top,
                          frame.left + MulDiv(frame.right - frame.left, onMonitor, frameDpi),
                          frame.top + MulDiv(frame.bottom - frame.top, onMonitor, frameDpi)};
        dpiChanged(MulDiv(dpi_, onMonitor, frameDpi), scaled);
    }
    focus_.keep(ui::initialFocus(d));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetForegroundWindow(hwnd);
    // The menus' access keys are underlined once the keyboard reaches the
    // menu bar. This comes after the activation, which sets them up afresh.
    SendMessageW(hwnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    UpdateWindow(hwnd);
    focus_.giveToKept(ui::FocusReason::Program);
    return true;
}

void FormWindow::createControls(const ui::WindowDescription& d) {
    const int dpi = dpi_;
    const HINSTANCE instance = windowSystem_.instance();
    // A child window created later lies behind those created before it, so
    // creating the windowed controls in list order puts the earlier listed
    // in front.
    for (std::size_t i = 0; i < d.controls.size(); ++i) {
        const ui::ControlDescription& c = d.controls[i];
        const ui::Rect b = ui::pixelBox(c, dpi);
        const int id = firstControlId + static_cast<int>(i);
        HWND child = nullptr;
        if (c.kind == ui::Kind::CommandButton) {
            child = createPushButton(*this, i, b, id, toWide(live_->caption(i)));
            answerForButton(child);
        } else if (c.kind == ui::Kind::OLE && c.example) {
            auto example = std::make_unique<ExampleWindow>(*this, i, *c.example);
            child = example->create(hwnd_, b, id, toWide(ui::accessibleName(d, i)), instance);
            examples_.push_back(std::move(example));
        }
        if (child)
            SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        controls_[i] = child;
    }
    // What a tool read while the window was being made had no controls.
    childrenMadeFor_.reset();
}

} // namespace quillora::win32
