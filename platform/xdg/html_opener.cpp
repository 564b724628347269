#include "platform/xdg/html_opener.h"

#include "platform/posix/launch.h"
#include "platform/xdg/document_portal.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include <csignal>
#include <unistd.h>

namespace quillora::xdg {

struct HtmlOpener::Request {
    std::string path;
    std::function<void(bool)> done;
    // Runs while the lookup does; the page counts as not opened when it fires.
    QTimer* lookupTime = nullptr;

    void decide(bool opened) {
        if (done)
            std::exchange(done, nullptr)(opened);
    }
    bool decided() const { return !done; }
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

// One started handler, watched until it ends so that it is reaped.
struct Watch {
    pid_t pid = -1;
    int pidfd = -1;
    std::function<void(const posix::Ended&)> ended;
    QSocketNotifier* notifier = nullptr;
    QTimer* poll = nullptr;
    QTimer* settle = nullptr;

    ~Watch() {
        if (pidfd >= 0)
            ::close(pidfd);
    }
    // Reaps the handler if it ended; returns whether it did.
    bool check() {
        const std::optional<posix::Ended> how = posix::reap(pid);
        if (!how)
            return false;
        ended(*how);
        for (QObject* o : {static_cast<QObject*>(notifier), static_cast<QObject*>(poll),
                           static_cast<QObject*>(settle)})
            if (o)
                o->deleteLater();
        notifier = nullptr;
        poll = nullptr;
        settle = nullptr;
        return true;
    }
};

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

void HtmlOpener::open(const std::string& path, std::function<void(bool opened)> done) {
    auto request = std::make_shared<Request>();
    request->path = path;
    request->done = std::move(done);
    // Settings that take this long to read count as no handler; should the
    // lookup still finish, nothing is started then.
    request->lookupTime = new QTimer(this);
    request->lookupTime->setSingleShot(true);
    connect(request->lookupTime, &QTimer::timeout, this, [request] {
        request->lookupTime->deleteLater();
        request->lookupTime = nullptr;
        request->decide(false);
    });
    request->lookupTime->start(timing_.lookupMs);
    const bool bus = haveSessionBus();
    lookups_.post([receiver = receiver_, finder = finder_, request, bus] {
        auto handler = std::make_shared<std::optional<HtmlHandler>>(finder());
        // The start tells the session bus about it; the connection is made
        // here, not on the user-interface thread.
        if (*handler && bus)
            connectLaunchBus();
        const std::lock_guard lock(receiver->mutex);
        if (HtmlOpener* opener = receiver->opener)
            QMetaObject::invokeMethod(
                opener, [opener, request, handler] { opener->found(request, handler); },
                Qt::QueuedConnection);
    });
}

void HtmlOpener::found(const std::shared_ptr<Request>& request,
                       std::shared_ptr<std::optional<HtmlHandler>> handler) {
    if (request->decided())
        return;
    // The lookup is over: what the portal and the handler take from here on
    // is theirs to decide.
    request->lookupTime->stop();
    request->lookupTime->deleteLater();
    request->lookupTime = nullptr;
    if (!*handler) {
        request->decide(false);
        return;
    }
    const std::string appId = (*handler)->sandboxAppId();
    if (appId.empty() || !haveSessionBus()) {
        start(**handler, request->path, request);
        return;
    }
    exportToPortal(this, request->path, appId, timing_.busCallMs,
                   [this, handler, request](std::optional<std::string> exported) {
                       if (!request->decided())
                           start(**handler, exported.value_or(request->path), request);
                   });
}

void HtmlOpener::start(const HtmlHandler& handler, const std::string& file,
                       const std::shared_ptr<Request>& request) {
    const LaunchEnvironment environment = environment_ ? environment_() : LaunchEnvironment{};
    std::string failure;
    const std::optional<pid_t> pid = handler.launch(file, environment, failure);
    if (!pid)
        traceNotStarted(handler.id(), failure);
    if (!pid || *pid == 0) {
        // Not started, or started over the bus with nothing to watch.
        const bool started = pid.has_value();
        QTimer::singleShot(0, this, [request, started] { request->decide(started); });
        return;
    }
    auto watch = std::make_shared<Watch>();
    watch->pid = *pid;
    watch->pidfd = posix::processDescriptor(*pid);
    watch->ended = [request, id = handler.id()](const posix::Ended& how) {
        const bool opened = how.exited && how.status == 0;
        // A failure after the answer was given is the handler's own affair.
        if (!opened && !request->decided())
            traceFailed(id, how);
        request->decide(opened);
    };
    if (watch->pidfd >= 0) {
        watch->notifier = new QSocketNotifier(watch->pidfd, QSocketNotifier::Read, this);
        connect(watch->notifier, &QSocketNotifier::activated, this, [watch] { watch->check(); });
    } else {
        watch->poll = new QTimer(this);
        connect(watch->poll, &QTimer::timeout, this, [watch] { watch->check(); });
        watch->poll->start(100);
    }
    watch->settle = new QTimer(this);
    watch->settle->setSingleShot(true);
    connect(watch->settle, &QTimer::timeout, this, [watch, request] {
        if (!watch->check())
            request->decide(true);
    });
    watch->settle->start(timing_.settleMs);
}

} // namespace quillora::xdg
