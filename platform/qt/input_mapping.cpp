/*
 * Translates the toolkit's key, button and focus values into the core's own, so that its input
 * rules need no toolkit types. The functions keep no state, and a value without a counterpart
 * becomes Other, nothing or Program.
 */
#include "platform/qt/input_mapping.h"

namespace quillora::qt {

ui::KeyPress keyPress(const QKeyEvent& event) {
    ui::Key key = ui::Key::Other;
    switch (event.key()) {
    case Qt::Key_Return:
        key = ui::Key::Return;
        break;
    case Qt::Key_Enter:
        key = ui::Key::Enter;
        break;
    case Qt::Key_Space:
        key = ui::Key::Space;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        key = ui::Key::Tab;
        break;
    default:
        break;
    }
    // Keypad Enter alone counts as unmodified, while Ctrl with it counts as modified. Shift+Tab
    // arrives as Key_Backtab with Shift set, so it comes out as Tab, modified.
    return {key, (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier, event.isAutoRepeat()};
}

std::optional<ui::PointerButton> pointerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return ui::PointerButton::Left;
    case Qt::MiddleButton:
        return ui::PointerButton::Middle;
    case Qt::RightButton:
        return ui::PointerButton::Right;
    default:
        return std::nullopt;
    }
}

ui::FocusReason focusReason(Qt::FocusReason reason) {
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return ui::FocusReason::Keyboard;
    case Qt::MouseFocusReason:
        return ui::FocusReason::Pointer;
    default:
        return ui::FocusReason::Program;
    }
}

} // namespace quillora::qt
