#pragma once

#include "app/activation_token.h"

#include <optional>

namespace quillora::qt {

// The token for the user's latest key press or click, which is the one that
// asked for the application started now:
//   on Wayland, a token from the compositor's xdg_activation_v1, made for
//     that input's serial on its seat and for the focused window;
//   on X11, a startup id that carries that input's X server time.
// Nothing when no input has arrived yet, the compositor has no activation
// protocol or does not answer, or on any other platform.
std::optional<app::ActivationToken> activationToken();

} // namespace quillora::qt
