/*
 * Maps a key press on the focused control, or a double click's button, to its effect; modified and
 * auto-repeated presses give none, so holding Return down acts only once.
 */
#include "ui/input.h"

namespace quillora::ui {

bool isActionKey(Kind focusedKind, Key key) {
    const bool acts = focusedKind == Kind::CommandButton || focusedKind == Kind::OLE;
    return acts && (key == Key::Return || key == Key::Enter || key == Key::Space);
}

KeyEffect keyEffect(Kind focusedKind, KeyPress press) {
    if (!isActionKey(focusedKind, press.key) || press.modifiers || press.autoRepeat)
        return KeyEffect::None;
    return focusedKind == Kind::OLE ? KeyEffect::Open : KeyEffect::Press;
}

bool doubleClickOpens(PointerButton button) { return button == PointerButton::Left; }

} // namespace quillora::ui
