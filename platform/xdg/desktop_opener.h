#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace quillora::posix {
struct DesktopEntry;
}

namespace quillora::qt {

// Opens a written page in the desktop's default application for text/html,
// as the desktop itself would start it, without a shell and without
// blocking the user-interface thread.
//
// The handler is found through the desktop's mimeapps.list files and
// started from its desktop entry with the page's path as one argument,
// byte for byte. A handler confined by snap or Flatpak cannot read the
// host's temporary folder, so for it the page is first exported through the
// document portal (read only, for that application, not kept once the
// portal ends) and the handler gets the path under the portal's mount,
// which the sandbox sees at the same place. With no session bus, no portal,
// or any failure of the portal, the handler gets the plain path.
//
// `done(false)` when there is no handler, it cannot be started, or it ends
// with a failure (a non-zero exit status or a signal) within the settle time;
// `done(true)` when it exits successfully or is still running then. Every
// answer arrives through the event loop except "no handler", which is
// immediate.
class DesktopOpener : public QObject {
  public:
    struct Timing {
        int busCallMs = 2000; // each call to the portal
        int settleMs = 1000;  // how long a failing handler is waited for
    };

    explicit DesktopOpener(QObject* parent = nullptr);
    DesktopOpener(Timing timing, QObject* parent = nullptr);

    void open(const std::string& path, std::function<void(bool opened)> done);

  private:
    // Grants `appId` read access to `path` through the document portal;
    // `then` gets the path inside the portal, or nothing.
    void exportForSandbox(const std::string& path, const std::string& appId,
                          std::function<void(std::optional<std::string>)> then);
    void start(const posix::DesktopEntry& entry, const std::string& file,
               std::function<void(bool opened)> done);

    Timing timing_;
};

} // namespace quillora::qt
