#pragma once

#include "app/activation_token.h"
#include "platform/xdg/html_handler.h"
#include "platform/xdg/lookup_thread.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace quillora::xdg {

// Opens a written page in the desktop's default application for text/html,
// as the desktop itself would start it, without a shell and without
// blocking the user-interface thread.
//
// The handler is looked up on a thread of its own (findHtmlHandler), which
// starts with the first page, and started from that thread too with the
// page's path as one argument, byte for byte, once the request's activation
// token is there (waited for `tokenMs` at most; started without one then). A handler confined by
// snap or Flatpak cannot read the host's temporary folder, so for it the page is first exported
// through the document portal (read only, for that application) and the
// handler gets the path under the portal's mount. With no session bus, no
// portal, or any failure of the portal, the handler gets the plain path; a
// bus that takes the connection and does not answer within `busCallMs`
// (the start would wait on it for good) counts as a handler not started.
//
// `done(false)` when there is no handler, the lookup takes longer than
// `lookupMs`, every lookup thread is still inside an earlier lookup (stuck
// in one, see LookupThread), the handler cannot be started, or it ends with a failure (a
// non-zero exit status or a signal) within the settle time; `done(true)`
// when it exits successfully or is still running then. The lookup thread
// waits out the settle time too, so the user-interface thread has only the
// answer to take; a handler still running then is watched from the event
// loop until it ends, to be reaped. Every answer arrives through the event
// loop, exactly once. With QUILLORA_DEBUG set in
// the environment, a handler that could not be started, or that failed
// before the answer was given, is reported on standard error with its
// desktop entry's id and the reason.
class HtmlOpener : public QObject {
  public:
    struct Timing {
        int busCallMs = 2000; // each call to the portal, and the bus's first answer
        int settleMs = 1000;  // how long a failing handler is waited for
        int lookupMs = 5000;  // how long the desktop's settings may take to read
        int tokenMs = 1000;   // how long the activation token may take to come
    };
    // Asked once per start, just before it, on the lookup thread, with the
    // request's token: what the handler's environment gets on top of this
    // process's.
    using EnvironmentSource =
        std::function<LaunchEnvironment(const std::optional<app::ActivationToken>&)>;

    // How the handler is found: findHtmlHandler, or another way of finding
    // one on the lookup thread.
    using Finder = std::function<std::optional<HtmlHandler>()>;

    HtmlOpener();
    explicit HtmlOpener(Timing timing, Finder finder = findHtmlHandler, QObject* parent = nullptr);
    ~HtmlOpener() override;

    void setEnvironmentSource(EnvironmentSource source) { environment_ = std::move(source); }

    void open(const std::string& path, std::shared_ptr<app::PendingActivation> activation,
              std::function<void(bool opened)> done);

  private:
    struct Request;
    struct Launched;
    // Where a lookup's answer goes; cleared when the opener goes, so that a
    // lookup finishing later reaches nothing.
    struct Receiver;

    static Launched lookUpAndStart(const Finder& finder, const EnvironmentSource& environment,
                                   const Timing& timing, Request& request);
    void started(const std::shared_ptr<Request>& request, const Launched& launched);
    void stopLookupTime(Request& request);
    void timerEvent(QTimerEvent* event) override;
    void reapWhenEnded(pid_t pid);

    Timing timing_;
    Finder finder_;
    EnvironmentSource environment_;
    std::shared_ptr<Receiver> receiver_;
    // The requests whose lookup time runs, by their timer.
    std::unordered_map<int, std::shared_ptr<Request>> lookupTimes_;
    std::unique_ptr<LookupThread> lookups_;
};

} // namespace quillora::xdg
