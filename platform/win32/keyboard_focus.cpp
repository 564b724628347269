#include "platform/win32/keyboard_focus.h"

#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"
#include "ui/live_window.h"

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

bool KeyboardFocus::showsCue(std::size_t control) const {
    return form_.windowSystem().events().focusCue().shown() && focused() == control;
}

void KeyboardFocus::set(std::size_t control, ui::FocusReason reason) {
    const auto before = focused();
    kept_ = control;
    form_.windowSystem().events().focusCue().focusMoved(reason);
    SetFocus(form_.control(control));
    // Both draw themselves again, with the cue or without it: the focus may
    // have stayed where it was, and a button does not learn that it has it.
    if (before != control)
        repaint(before);
    repaint(control);
    // A control the keyboard reaches comes into view; a window opens at
    // its top, whichever control has the focus.
    if (reason == ui::FocusReason::Keyboard)
        form_.scrollIntoView(control);
}

void KeyboardFocus::giveToKept(ui::FocusReason reason) {
    if (kept_ && form_.control(*kept_))
        set(*kept_, reason);
}

void KeyboardFocus::pointerPressed() { form_.windowSystem().input(ui::InputKind::Pointer); }

void KeyboardFocus::repaint(std::optional<std::size_t> control) const {
    if (control && form_.control(*control))
        InvalidateRect(form_.control(*control), nullptr, FALSE);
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
        if (const auto next = ui::nextInFocusOrder(form_.live()->description(), focused(),
                                                   GetKeyState(VK_SHIFT) < 0);
            next && form_.control(*next))
            set(*next, ui::FocusReason::Keyboard);
        return true;
    }
    // A held key presses or opens once, not again and again, and a modified
    // press does nothing: neither reaches the dialog manager or the control.
    if (const auto control = focused()) {
        const ui::Kind kind = form_.live()->description().controls[*control].kind;
        if (ui::isActionKey(kind, press.key) && ui::keyEffect(kind, press) == ui::KeyEffect::None)
            return true;
    }
    // Where the window is cut to its screen, the arrow keys, Page Up, Page
    // Down, Home and End scroll it, held ones again and again: no control
    // of these windows needs them, and a window without any (the
    // introduction) is reached no other way.
    if (!press.modifiers && form_.scrollKey(msg.wParam))
        return true;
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
    // Back to the control that had the focus when the window was left; it
    // draws itself again, since a key may have brought the window back.
    SetFocus(form_.control(*kept_));
    repaint(kept_);
    return true;
}

} // namespace quillora::win32
