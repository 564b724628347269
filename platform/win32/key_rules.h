#pragma once

// The key and pointer rules of the windows, until the core carries them.
#include "ui/description.h"

namespace quillora::win32 {

enum class Key { Return, Enter, Space, Tab, Other };
struct KeyPress {
    Key key;
    bool modifiers = false;
    bool autoRepeat = false;
};
enum class KeyEffect { None, Press, Open };
enum class PointerButton { Left, Middle, Right };
enum class FocusReason { Keyboard, Pointer, Program };

// Return, Enter and Space press the focused button or open the focused
// example object, once per key press and without modifiers.
inline KeyEffect keyEffect(ui::Kind focused, KeyPress press) {
    if (press.modifiers || press.autoRepeat)
        return KeyEffect::None;
    if (press.key != Key::Return && press.key != Key::Enter && press.key != Key::Space)
        return KeyEffect::None;
    if (focused == ui::Kind::CommandButton)
        return KeyEffect::Press;
    if (focused == ui::Kind::OLE)
        return KeyEffect::Open;
    return KeyEffect::None;
}
inline bool doubleClickOpens(PointerButton button) { return button == PointerButton::Left; }
inline bool showsFocusCue(FocusReason reason) { return reason == FocusReason::Keyboard; }

} // namespace quillora::win32
