#include "platform/win32/form_window.h"

#include "platform/win32/example_window.h"
#include "platform/win32/form_accessible_source.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/monitor_dpi.h"
#include "platform/win32/push_button.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_procedure.h"
#include "ui/accessibility.h"
#include "ui/focus_cue.h"
#include "ui/painter.h"
#include "ui/placement.h"
#include "ui/units.h"

#include <algorithm>

namespace quillora::win32 {

FormWindow::FormWindow(Win32WindowSystem& windowSystem, ui::LiveWindow& live)
    : windowSystem_(windowSystem), dpi_(windowSystem.dpi()), live_(&live),
      name_(live.description().name), controls_(live.description().controls.size(), nullptr) {}

FormWindow::~FormWindow() {
    if (!hwnd_)
        return;
    // The messages that destruction sends find no form any more.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void FormWindow::attach(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd)
        return;
    std::fill(controls_.begin(), controls_.end(), nullptr);
    tip_.forget();
}

ExampleWindow* FormWindow::example(std::size_t control) const {
    for (const auto& e : examples_)
        if (e->control() == control)
            return e.get();
    return nullptr;
}

LRESULT CALLBACK FormWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = windowOwner<FormWindow>(hwnd, message, lParam);
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // A message sent to the window, not only one that dispatch() delivers,
    // may close it: it stays until the message is handled.
    const app::ClosedWindows<FormWindow>::Event event(form->windowSystem_.closedForms());
    return form->message(message, wParam, lParam);
}

void FormWindow::captionChanged(std::size_t control) {
    if (!live_ || !hwnd_)
        return;
    if (controls_[control]) {
        SetWindowTextW(controls_[control], cp1252ToWide(live_->caption(control)).c_str());
        return;
    }
    // The label is painted on the client area: only its box is drawn again.
    const ui::Rect b = ui::pixelBox(live_->description().controls[control], dpi_);
    const RECT r{b.x - scroll_.x, b.y - scroll_.y, b.right() - scroll_.x, b.bottom() - scroll_.y};
    // An example object over the label paints it too.
    RedrawWindow(hwnd_, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // A screen reader hears the new text (About's greeting): the label is
    // renamed, and the text is announced, since the label has no focus.
    const std::vector<AccessibleChild> children = formChildren(*this);
    for (std::size_t k = 0; k < children.size(); ++k)
        if (children[k].control == control) {
            notifyNameChange(hwnd_, k);
            announce(children[k].name);
        }
}

void FormWindow::updateScrollBars() {
    const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    if (!(style & (WS_HSCROLL | WS_VSCROLL)))
        return;
    RECT client;
    GetClientRect(hwnd_, &client);
    const auto set = [&](int bar, int content, int page, int at) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = content - 1;
        info.nPage = static_cast<UINT>(page);
        info.nPos = at;
        SetScrollInfo(hwnd_, bar, &info, TRUE);
    };
    if (style & WS_HSCROLL)
        set(SB_HORZ, content_.cx, client.right, scroll_.x);
    if (style & WS_VSCROLL)
        set(SB_VERT, content_.cy, client.bottom, scroll_.y);
    // A window made larger shows more of its content, from where it is.
    scrollTo(scroll_.x, scroll_.y);
}

void FormWindow::scrollTo(int x, int y) {
    RECT client;
    GetClientRect(hwnd_, &client);
    x = std::clamp(x, 0, std::max(0, static_cast<int>(content_.cx - client.right)));
    y = std::clamp(y, 0, std::max(0, static_cast<int>(content_.cy - client.bottom)));
    if (x == scroll_.x && y == scroll_.y)
        return;
    // The child windows move with the content; the client area and they
    // are painted afresh, all of them.
    ScrollWindowEx(hwnd_, scroll_.x - x, scroll_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN);
    scroll_ = POINT{x, y};
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    if (style & WS_HSCROLL)
        SetScrollPos(hwnd_, SB_HORZ, x, TRUE);
    if (style & WS_VSCROLL)
        SetScrollPos(hwnd_, SB_VERT, y, TRUE);
}

void FormWindow::scrollBy(int bar, WPARAM request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    const int line = MulDiv(16, dpi_, 96);
    int at = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        at -= line;
        break;
    case SB_LINEDOWN:
        at += line;
        break;
    case SB_PAGEUP:
        at -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        at += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        at = info.nTrackPos;
        break;
    case SB_TOP:
        at = 0;
        break;
    case SB_BOTTOM:
        at = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_VERT)
        scrollTo(scroll_.x, at);
    else
        scrollTo(at, scroll_.y);
}

void FormWindow::scrollIntoView(std::size_t control) {
    if (!live_ || !(GetWindowLongW(hwnd_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)))
        return;
    const ui::Rect b = ui::pixelBox(live_->description().controls[control], dpi_);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The least scrolling that shows it.
    const auto along = [](int at, int start, int length, int page) {
        if (start < at)
            return start;
        if (start + length > at + page)
            return std::min(start, start + length - page);
        return at;
    };
    scrollTo(along(scroll_.x, b.x, b.width, client.right),
             along(scroll_.y, b.y, b.height, client.bottom));
}

void FormWindow::announce(std::wstring text) {
    announcement_ = std::move(text);
    notifyAlert(hwnd_);
}

void FormWindow::noticeChanged(std::size_t control) {
    if (!live_ || !controls_[control])
        return;
    std::wstring notice = utf8ToWide(live_->notice(control));
    tip_.set(hwnd_, controls_[control], notice, windowSystem_.instance(), dpi_,
             windowSystem_.colours());
    // The object's description is the notice; a screen reader hears it as
    // it appears.
    notifyDescriptionChange(controls_[control]);
    if (!notice.empty())
        announce(std::move(notice));
}

void FormWindow::openExample(std::size_t control) {
    if (live_)
        windowSystem_.events().openExample(name_, control);
}

void FormWindow::command(WPARAM wParam, LPARAM lParam) {
    if (!live_)
        return;
    app::WindowEvents& events = windowSystem_.events();
    const int id = LOWORD(wParam);
    const ui::WindowDescription& d = live_->description();
    if (id == IDOK && lParam == 0) {
        // Return on a focused button comes from the dialog manager as IDOK,
        // since no button is a default button: it presses the focused one.
        const auto focused = focus_.focused();
        if (focused &&
            ui::keyEffect(d.controls[*focused].kind, {ui::Key::Return}) == ui::KeyEffect::Press)
            events.click(name_, d.controls[*focused].name, d.controls[*focused].index);
        return;
    }
    if (lParam == 0 && HIWORD(wParam) == 0 && id >= firstMenuId &&
        id < firstMenuId + static_cast<int>(menuItems_.size())) {
        events.click(name_, menuItems_[static_cast<std::size_t>(id - firstMenuId)], std::nullopt);
        return;
    }
    if (HIWORD(wParam) == BN_CLICKED && id >= firstControlId &&
        id < firstControlId + static_cast<int>(d.controls.size())) {
        const ui::ControlDescription& c = d.controls[static_cast<std::size_t>(id - firstControlId)];
        events.click(name_, c.name, c.index);
    }
}

LRESULT FormWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole client area
    case WM_DPICHANGED:
        dpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // The desktop's colours or its high contrast may have changed.
        coloursChanged();
        break;
    case WM_COMMAND:
        command(wParam, lParam);
        return 0;
    case WM_SIZE:
        updateScrollBars();
        break;
    case WM_VSCROLL:
        scrollBy(SB_VERT, wParam);
        return 0;
    case WM_HSCROLL:
        scrollBy(SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) {
            const int lines = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
            scrollTo(scroll_.x, scroll_.y + lines * MulDiv(16, dpi_, 96));
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == NoticeTip::timer) {
            tip_.hide();
            return 0;
        }
        break;
    case WM_GETOBJECT:
        if (const LRESULT object = formAccessible(hwnd_, wParam, lParam, formAccessibleSource))
            return object;
        break;
    case WM_CLOSE:
        // The close box, the window menu's Close and Alt+F4: the window table
        // unloads the window, which ends the program with the last one.
        if (live_)
            windowSystem_.events().closeCommand(name_);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            focus_.deactivated();
        else if (focus_.reactivated())
            return 0;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

} // namespace quillora::win32
