#include "platform/xdg/html_opener.h"

#include "platform/posix/launch.h"
#include "platform/xdg/document_portal.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace quillora::xdg {

struct HtmlOpener::Request {
    std::string path;
    std::shared_ptr<app::PendingActivation> activation;
    // On the user-interface thread only.
    std::function<void(bool)> done;
    // The opener's timer that runs while the lookup does; the page counts as
    // not opened when it fires. 0 once stopped.
    int lookupTimer = 0;
    // Looking until the lookup thread takes the request on to a start or the
    // lookup time runs out, whichever comes first; the other then does
    // nothing.
    enum Stage : int { Looking, Starting, Late };
    std::atomic<int> stage{Looking};

    bool take(Stage next) {
        int looking = Looking;
        return stage.compare_exchange_strong(looking, next);
    }
    void decide(bool opened) {
        if (done)
            std::exchange(done, nullptr)(opened);
    }
};

// What the lookup thread did with a request.
struct HtmlOpener::Launched {
    bool found = false;
    std::optional<pid_t> pid; // as HtmlHandler::launch gives it
    std::string id;
    std::string failure;
    // How the handler ended within the settle time; nothing while it runs.
    std::optional<posix::Ended> ended;
};

struct HtmlOpener::Receiver {
    std::mutex mutex;
    HtmlOpener* opener = nullptr;
};

namespace {

// With QUILLORA_DEBUG set, why a handler did not open the page, on standard
// error: the desktop entry's id and what went wrong.
bool tracing() { return std::getenv("QUILLORA_DEBUG") != nullptr; }

void traceNotStarted(const std::string& id, const std::string& failure) {
    if (tracing())
        std::fprintf(stderr, "quillora: %s could not be started: %s\n", id.c_str(),
                     failure.c_str());
}

void traceFailed(const std::string& id, const posix::Ended& how) {
    if (!tracing())
        return;
    if (how.exited)
        std::fprintf(stderr, "quillora: %s ended with exit status %d before the page was open\n",
                     id.c_str(), how.status);
    else
        std::fprintf(stderr, "quillora: %s was ended by signal %d (%s) before the page was open\n",
                     id.c_str(), how.status,
                     sigabbrev_np(how.status) ? sigabbrev_np(how.status) : "?");
}

// On the lookup thread: how the started handler ended, when it did within
// `settleMs` (it is reaped then); nothing while it still runs.
std::optional<posix::Ended> endWithin(pid_t pid, int settleMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(settleMs);
    const int pidfd = posix::processDescriptor(pid);
    std::optional<posix::Ended> how;
    for (;;) {
        how = posix::reap(pid);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (how || left.count() <= 0)
            break;
        if (pidfd >= 0) {
            pollfd ended{pidfd, POLLIN, 0};
            ::poll(&ended, 1, static_cast<int>(left.count()));
        } else {
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return how;
}

// A handler still running once the page counted as opened, watched from the
// event loop until it ends so that it is reaped.
struct Reaper {
    pid_t pid = -1;
    int pidfd = -1;
    QSocketNotifier* notifier = nullptr;
    QTimer* poll = nullptr;

    ~Reaper() {
        if (pidfd >= 0)
            ::close(pidfd);
    }
    void check() {
        if (!posix::reap(pid))
            return;
        for (QObject* o : {static_cast<QObject*>(notifier), static_cast<QObject*>(poll)})
            if (o)
                o->deleteLater();
        notifier = nullptr;
        poll = nullptr;
    }
};

// The longest a request keeps a lookup thread without being stuck: the
// lookup, the token, the bus and the portal's two calls, the settle time.
int longestJobMs(const HtmlOpener::Timing& timing) {
    return timing.lookupMs + timing.tokenMs + 3 * timing.busCallMs + timing.settleMs;
}

} // namespace

HtmlOpener::HtmlOpener() : HtmlOpener(Timing{}) {}

HtmlOpener::HtmlOpener(Timing timing, Finder finder, QObject* parent)
    : QObject(parent), timing_(timing), finder_(std::move(finder)),
      receiver_(std::make_shared<Receiver>()) {
    receiver_->opener = this;
}

HtmlOpener::~HtmlOpener() {
    const std::lock_guard lock(receiver_->mutex);
    receiver_->opener = nullptr;
}

void HtmlOpener::open(const std::string& path, std::shared_ptr<app::PendingActivation> activation,
                      std::function<void(bool opened)> done) {
    auto request = std::make_shared<Request>();
    request->path = path;
    request->activation = std::move(activation);
    request->done = std::move(done);
    // Settings that take this long to read count as no handler; should the
    // lookup still finish, nothing is started then. A timer of the opener's
    // own, not a timer object for each request.
    request->lookupTimer = startTimer(timing_.lookupMs);
    if (request->lookupTimer != 0)
        lookupTimes_.emplace(request->lookupTimer, request);
    // The thread starts with the first page, not with the program.
    if (!lookups_)
        lookups_ = std::make_unique<LookupThread>(std::chrono::milliseconds(longestJobMs(timing_)));
    const bool queued = lookups_->post([receiver = receiver_, finder = finder_,
                                        environment = environment_, timing = timing_, request] {
        Launched launched = lookUpAndStart(finder, environment, timing, *request);
        if (request->stage == Request::Late)
            return;
        const std::lock_guard lock(receiver->mutex);
        if (HtmlOpener* opener = receiver->opener)
            QMetaObject::invokeMethod(
                opener,
                [opener, request, launched = std::move(launched)] {
                    opener->started(request, launched);
                },
                Qt::QueuedConnection);
    });
    // Every lookup thread is stuck: the answer is the one of a lookup that
    // found nothing, at once.
    if (!queued && request->take(Request::Late))
        QMetaObject::invokeMethod(
            this, [this, request] { started(request, Launched{}); }, Qt::QueuedConnection);
}

// On the lookup thread: the handler looked up, the token waited for, the
// page exported for a confined handler, and the handler started, all away
// from the user-interface thread.
HtmlOpener::Launched HtmlOpener::lookUpAndStart(const Finder& finder,
                                                const EnvironmentSource& environment,
                                                const Timing& timing, Request& request) {
    std::optional<HtmlHandler> handler = finder();
    Launched launched;
    if (!request.take(Request::Starting) || !handler)
        return launched;
    launched.found = true;
    launched.id = handler->id();
    std::optional<app::ActivationToken> token;
    if (request.activation)
        token = request.activation->wait(std::chrono::milliseconds(timing.tokenMs));
    const bool bus = haveSessionBus();
    // The start tells the session bus about it, and the portal is on it: a
    // bus that does not answer would hold either for good.
    if (bus && !connectLaunchBus(timing.busCallMs)) {
        launched.failure = "the session bus does not answer";
        return launched;
    }
    std::optional<std::string> exported;
    if (bus && !handler->sandboxAppId().empty())
        exported = exportToPortal(request.path, handler->sandboxAppId(), timing.busCallMs);
    const LaunchEnvironment changes = environment ? environment(token) : LaunchEnvironment{};
    launched.pid = handler->launch(exported.value_or(request.path), changes, launched.failure);
    // Waited for here, not from the event loop: the window thread gets the
    // answer alone.
    if (launched.pid && *launched.pid > 0)
        launched.ended = endWithin(*launched.pid, timing.settleMs);
    return launched;
}

void HtmlOpener::started(const std::shared_ptr<Request>& request, const Launched& launched) {
    // The lookup is over: what the handler does from here on is its own.
    stopLookupTime(*request);
    if (!launched.found || !launched.pid) {
        if (launched.found)
            traceNotStarted(launched.id, launched.failure);
        request->decide(false);
        return;
    }
    // Started over the bus, with nothing to watch.
    if (*launched.pid == 0) {
        request->decide(true);
        return;
    }
    if (const std::optional<posix::Ended>& how = launched.ended) {
        const bool opened = how->exited && how->status == 0;
        if (!opened)
            traceFailed(launched.id, *how);
        request->decide(opened);
        return;
    }
    // Still running after the settle time: opened; a failure from now on
    // is the handler's own affair.
    request->decide(true);
    reapWhenEnded(*launched.pid);
}

void HtmlOpener::stopLookupTime(Request& request) {
    if (request.lookupTimer == 0)
        return;
    killTimer(request.lookupTimer);
    lookupTimes_.erase(request.lookupTimer);
    request.lookupTimer = 0;
}

void HtmlOpener::timerEvent(QTimerEvent* event) {
    const auto found = lookupTimes_.find(event->timerId());
    if (found == lookupTimes_.end()) {
        QObject::timerEvent(event);
        return;
    }
    const std::shared_ptr<Request> request = found->second;
    stopLookupTime(*request);
    if (request->take(Request::Late))
        request->decide(false);
}

void HtmlOpener::reapWhenEnded(pid_t pid) {
    auto reaper = std::make_shared<Reaper>();
    reaper->pid = pid;
    reaper->pidfd = posix::processDescriptor(pid);
    if (reaper->pidfd >= 0) {
        reaper->notifier = new QSocketNotifier(reaper->pidfd, QSocketNotifier::Read, this);
        connect(reaper->notifier, &QSocketNotifier::activated, this, [reaper] { reaper->check(); });
    } else {
        reaper->poll = new QTimer(this);
        connect(reaper->poll, &QTimer::timeout, this, [reaper] { reaper->check(); });
        reaper->poll->start(100);
    }
    // It may have ended in the meantime.
    reaper->check();
}

} // namespace quillora::xdg
