#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace quillora::xdg {

// Changes to the environment the started application gets, on top of this
// process's own: the variables in `unset` taken away, then those in `set` set.
struct LaunchEnvironment {
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
};

// The desktop's default application for text/html, as GIO finds it in the
// desktop's mimeapps.list files, mimeinfo.cache and desktop entries. Holds
// no toolkit type; safe to hand from the thread that found it to another.
class HtmlHandler {
  public:
    HtmlHandler(HtmlHandler&&) noexcept;
    HtmlHandler& operator=(HtmlHandler&&) noexcept;
    ~HtmlHandler();

    // The desktop id: "firefox.desktop", "kde-okular.desktop" for kde/okular.desktop.
    const std::string& id() const { return id_; }
    // The id under which a sandbox knows the application: "snap.NAME" for
    // X-SnapInstanceName=NAME, APPID for X-Flatpak=APPID; empty for one that
    // runs unconfined.
    const std::string& sandboxAppId() const { return sandboxAppId_; }

    // Starts the application on the local file `path` as the desktop would:
    // its Exec line with the field codes filled in (GIO hands a local file
    // to %u as well as to %f as its path, byte for byte, within the one
    // argument the code stands in), no shell in between. The new
    // process has its own session, no blocked signal, the default action for
    // every signal and standard input from /dev/null; it is not reaped.
    // Returns its pid; 0 when the desktop started the application over the
    // session bus instead (DBusActivatable), with no process of ours to
    // watch; nothing when it could not be started, with GLib's reason in
    // `failure`.
    std::optional<pid_t> launch(const std::string& path, const LaunchEnvironment& environment,
                                std::string& failure) const;

  private:
    friend std::optional<HtmlHandler> findHtmlHandler();

    struct Info;
    explicit HtmlHandler(std::unique_ptr<Info> info);

    std::unique_ptr<Info> info_;
    std::string id_;
    std::string sandboxAppId_;
};

// The default application for text/html, read from the desktop's settings
// as they are now. Nothing when there is none, when the one found is only
// the default for a type that HTML is a kind of (a text editor for
// text/plain), or when the settings cannot be read safely (see
// settingsAreReadable). Reads files: call it away from the user-interface
// thread.
std::optional<HtmlHandler> findHtmlHandler();

// Connects this process to the session bus the way a start uses it (GIO
// tells the bus about every application it starts), so that a start made
// afterwards finds the connection made. Waits `waitMs` at most for the bus
// to answer, and says whether it did: true once connected, or once the
// connection failed (a start then goes without the bus); false while the
// bus has taken the connection without answering, when a start would wait
// on it for good. The connection is made on a thread of its own, one
// attempt at a time: the callers only wait for it, each for its own time.
// Blocks: call it away from the user-interface thread, and only when there is a bus.
bool connectLaunchBus(int waitMs);

} // namespace quillora::xdg
