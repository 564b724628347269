#pragma once

#include "app/activation_token.h"

#include <memory>

class QWidget;

namespace quillora::qt {

// Readies the tokens on Wayland: loads the program's Wayland module and asks
// the compositor for its globals, which come in while the user reads the
// window. Nothing elsewhere. Call once the toolkit runs, on its thread.
void prepareActivation();

// The token for the key press or click that `source` is handling now, the
// one that asks for the application started for it:
//   on Wayland, a token from the compositor's xdg_activation_v1 for that
//     input's serial on its seat and for `source`'s window, asked for now
//     and answered later (no wait here);
//   on X11, a startup id that carries that input's X server time.
// Nothing when no input has arrived yet, the compositor has no seat or no
// activation protocol, or on any other platform.
std::shared_ptr<app::PendingActivation> activationForInput(const QWidget& source);

} // namespace quillora::qt
