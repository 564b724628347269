#include "platform/win32/keyboard_focus.h"

#include "platform/win32/example_window.h"
#include "platform/win32/form_window.h"
#include "ui/live_window.h"

#include <vector>

namespace quillora::win32 {

namespace {

bool modifiersDown() {
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0;
}

} // namespace

ui::KeyPress keyPress(const MSG& msg) {
    ui::Key key = ui::Key::Other;
    if (msg.wParam == VK_RETURN)
        // The keypad's Enter is the Return key code with the extended bit.
        key = (msg.lParam & (1 << 24)) ? ui::Key::Enter : ui::Key::Return;
    else if (msg.wParam == VK_SPACE)
        key = ui::Key::Space;
    else if (msg.wParam == VK_TAB)
        key = ui::Key::Tab;
    // Bit 30 is set when the key was already down: an auto-repeated press.
    return {key, modifiersDown(), (msg.lParam & (1 << 30)) != 0};
}

std::optional<std::size_t> KeyboardFocus::focused() const {
    const HWND focus = GetFocus();
    for (std::size_t i = 0; focus && i < form_.controlCount(); ++i)
        if (form_.control(i) == focus)
            return i;
    return std::nullopt;
}

void KeyboardFocus::set(std::size_t control, ui::FocusReason reason) {
    kept_ = control;
    if (ExampleWindow* example = form_.example(control))
        example->setShowFocus(ui::showsFocusCue(reason));
    if (ui::showsFocusCue(reason))
        SendMessageW(form_.hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(form_.control(control));
}

void KeyboardFocus::giveToKept(ui::FocusReason reason) {
    if (kept_ && form_.control(*kept_))
        set(*kept_, reason);
}

void KeyboardFocus::move(bool backwards) {
    if (!form_.live())
        return;
    std::vector<std::size_t> order;
    for (std::size_t i : ui::focusOrder(form_.live()->description()))
        if (form_.control(i))
            order.push_back(i);
    if (order.empty())
        return;
    const HWND focus = GetFocus();
    std::size_t at = order.size();
    for (std::size_t k = 0; k < order.size(); ++k)
        if (form_.control(order[k]) == focus)
            at = k;
    std::size_t next;
    if (at == order.size())
        next = backwards ? order.size() - 1 : 0;
    else if (backwards)
        next = (at + order.size() - 1) % order.size();
    else
        next = (at + 1) % order.size();
    set(order[next], ui::FocusReason::Keyboard);
}

bool KeyboardFocus::preTranslate(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !form_.live())
        return false;
    const ui::KeyPress press = keyPress(msg);
    if (press.key == ui::Key::Tab) {
        // Tab and Shift+Tab follow the window's own focus order, not the
        // dialog manager's walk through the child windows.
        if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
            return false;
        move(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    // A held key presses or opens once, not again and again, and a modified
    // press does nothing: neither reaches the dialog manager or the control.
    if (const auto control = focused()) {
        const ui::Kind kind = form_.live()->description().controls[*control].kind;
        if (ui::isActionKey(kind, press.key) && ui::keyEffect(kind, press) == ui::KeyEffect::None)
            return true;
    }
    switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // The dialog manager would walk the buttons by arrow keys in its own
        // order; only Tab moves the focus here.
        return true;
    default:
        return false;
    }
}

void KeyboardFocus::deactivated() {
    if (const auto control = focused())
        kept_ = control;
}

bool KeyboardFocus::reactivated() {
    if (!form_.live() || !kept_ || !form_.control(*kept_))
        return false;
    // Back to the control that had the focus when the window was left.
    SetFocus(form_.control(*kept_));
    return true;
}

} // namespace quillora::win32
