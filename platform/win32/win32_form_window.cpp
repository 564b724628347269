#include "platform/win32/win32_form_window.h"

#include "platform/win32/example_window.h"
#include "platform/win32/form_accessible_source.h"
#include "platform/win32/gdi_painter.h"
#include "platform/win32/text_conversion.h"
#include "platform/win32/win32_push_button.h"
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
        SetWindowTextW(controls_[control], toWide(live_->caption(control)).c_str());
        return;
    }
    // The label is painted on the client area: only its box is drawn again.
    const ui::Rect b = ui::pixelBox(live_->description().controls[control], dpi_);
    const POINT at = scroll_.at();
    const RECT r{b.x - at.x, b.y - at.y, b.right() - at.x, b.bottom() - at.y};
    // An example object over the label paints it too.
    RedrawWindow(hwnd_, &r, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // A screen reader hears the new text (About's greeting): the label is
    // renamed, and the text is announced, since the label has no focus.
    const std::vector<AccessibleChild>& children = accessibleChildren();
    for (std::size_t k = 0; k < children.size(); ++k)
        if (children[k].control == control) {
            // Taken before the tools hear of it: they may read the window.
            std::wstring name = children[k].name;
            notifyNameChange(hwnd_, k);
            announce(std::move(name));
            return;
        }
}

void FormWindow::scrollIntoView(std::size_t control) {
    if (live_)
        scroll_.show(ui::pixelBox(live_->description().controls[control], dpi_));
}

void FormWindow::announce(std::wstring text) {
    announcement_ = std::move(text);
    notifyAlert(hwnd_);
}

void FormWindow::noticeChanged(std::size_t control) {
    // The example object's description is its notice.
    childrenMadeFor_.reset();
    if (!live_ || !controls_[control])
        return;
    std::wstring notice = toWide(live_->notice(control));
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
            events.click(name_, d.controls[*focused].name);
        return;
    }
    if (lParam == 0 && HIWORD(wParam) == 0 && id >= firstMenuId &&
        id < firstMenuId + static_cast<int>(menuItems_.size())) {
        events.click(name_, menuItems_[static_cast<std::size_t>(id - firstMenuId)]);
        return;
    }
    if (HIWORD(wParam) == BN_CLICKED && id >= firstControlId &&
        id < firstControlId + static_cast<int>(d.controls.size())) {
        const ui::ControlDescription& c = d.controls[static_cast<std::size_t>(id - firstControlId)];
        events.click(name_, c.name);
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
        // The colours or high contrast; no other setting changes what shows.
        if (message == WM_SYSCOLORCHANGE || wParam == SPI_SETHIGHCONTRAST)
            windowSystem_.coloursMayHaveChanged();
        break;
    case WM_COMMAND:
        command(wParam, lParam);
        return 0;
    case WM_SIZE:
        scroll_.updateBars();
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        scroll_.bar(message == WM_VSCROLL ? SB_VERT : SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (scroll_.wheel(message == WM_MOUSEWHEEL ? SB_VERT : SB_HORZ,
                          GET_WHEEL_DELTA_WPARAM(wParam)))
            return 0;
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
