#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

// The token for one input, asked for by the window system as the input
// arrives and carried with the request it made. The desktop may answer
// later: whoever starts the application waits for it, away from the
// window's thread.
class PendingActivation {
  public:
    virtual ~PendingActivation() = default;

    // The token, once the desktop has given it, waiting `limit` at most;
    // nothing when there is none, or none by then. Called once.
    virtual std::optional<ActivationToken> wait(std::chrono::milliseconds limit) = 0;
};

// A token known as the input arrives (or known not to be there).
class ReadyActivation : public PendingActivation {
  public:
    explicit ReadyActivation(std::optional<ActivationToken> token) : token_(std::move(token)) {}
    std::optional<ActivationToken> wait(std::chrono::milliseconds) override { return token_; }

  private:
    std::optional<ActivationToken> token_;
};

} // namespace quillora::app
