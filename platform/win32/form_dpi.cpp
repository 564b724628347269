// A form laid out again at another resolution, when Windows moves it to a
// monitor of its own scale: the core gives every box at any dpi, so the
// controls, fonts, icons and the paint list are made afresh at the new one.
#include "platform/win32/example_window.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"
#include "ui/units.h"

namespace quillora::win32 {

void FormWindow::dpiChanged(int dpi, const RECT& frame) {
    // The controls are placed afresh with the content at its top-left.
    scroll_.scrollTo(0, 0);
    dpi_ = dpi;
    const ui::Rect described = live_ ? ui::pixelBox(live_->description(), dpi) : ui::Rect{};
    scroll_.setContent(SIZE{described.width, described.height}, MulDiv(16, dpi, 96));
    if (live_) {
        const ui::WindowDescription& d = live_->description();
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            if (!controls_[i])
                continue;
            const ui::Rect b = ui::pixelBox(d.controls[i], dpi);
            SetWindowPos(controls_[i], nullptr, b.x, b.y, b.width, b.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            if (d.controls[i].kind == ui::Kind::CommandButton)
                SendMessageW(controls_[i], WM_SETFONT,
                             reinterpret_cast<WPARAM>(windowSystem_.buttonFont(dpi)), FALSE);
        }
        for (const auto& e : examples_)
            e->paintAnew();
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG,
                     reinterpret_cast<LPARAM>(windowSystem_.windowIcon(d.icon, false, dpi)));
        SendMessageW(hwnd_, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(windowSystem_.windowIcon(d.icon, true, dpi)));
    }
    tip_.setDpi(dpi);
    revision_.reset();
    SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A client area now smaller than the content scrolls to the rest of it.
    RECT client;
    GetClientRect(hwnd_, &client);
    LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    const LONG before = style;
    if (client.right < described.width)
        style |= WS_HSCROLL;
    if (client.bottom < described.height)
        style |= WS_VSCROLL;
    if (style != before) {
        SetWindowLongW(hwnd_, GWL_STYLE, style);
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    scroll_.updateBars();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

} // namespace quillora::win32
