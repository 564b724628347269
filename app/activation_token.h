#pragma once

#include <string>

namespace quillora::app {

// The desktop's leave for an application started now to come to the front
// in place of this program's window, for the user's input that asked for it.
// The window system's layer takes it; the page services hand it to the
// started application in the variables its protocol names.
struct ActivationToken {
    enum class Protocol {
        // A token from the Wayland compositor's xdg_activation_v1.
        XdgActivation,
        // An X11 startup-notification id carrying the input's server time.
        StartupNotification,
    };
    Protocol protocol;
    std::string value;
};

} // namespace quillora::app
