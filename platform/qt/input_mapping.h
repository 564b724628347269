#pragma once

#include "ui/input.h"

#include <QKeyEvent>

#include <optional>

namespace quillora::qt {

// A key as the core's input rules know it. The keypad's Enter comes with
// the keypad flag, which is not a modifier that the user holds down.
ui::KeyPress keyPress(const QKeyEvent& event);

// The pointer button the core's rules know, if it is one of theirs.
std::optional<ui::PointerButton> pointerButton(Qt::MouseButton button);

// How the focus came to a control, as the core's focus-cue rule knows it.
ui::FocusReason focusReason(Qt::FocusReason reason);

} // namespace quillora::qt
