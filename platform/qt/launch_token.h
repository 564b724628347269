#pragma once

#include <optional>
#include <string>

namespace quillora::qt {

// An environment variable for an application about to be started, with which
// the desktop lets it come to the front in place of this program's window.
struct ActivationToken {
    std::string variable;
    std::string value;
};

// The token for the user's latest key press or click, which is the one that
// asked for the application started now:
//   on Wayland, XDG_ACTIVATION_TOKEN from the compositor's xdg_activation_v1,
//     made for that input's serial on its seat and for the focused window;
//   on X11, DESKTOP_STARTUP_ID, a startup id that carries that input's X
//     server time.
// Nothing when no input has arrived yet, the compositor has no activation
// protocol or does not answer, or on any other platform.
std::optional<ActivationToken> activationToken();

} // namespace quillora::qt
