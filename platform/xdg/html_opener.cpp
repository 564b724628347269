#include "platform/xdg/html_opener.h"

#include "platform/posix/launch.h"
#include "platform/xdg/document_portal.h"

#include <QSocketNotifier>
#include <QTimer>

#include <mutex>
#include <utility>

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

// One started handler, watched until it ends so that it is reaped.
struct Watch {
    pid_t pid = -1;
    int pidfd = -1;
    std::function<void(bool)> decide;
    QSocketNotifier* notifier = nullptr;
    QTimer* poll = nullptr;
    QTimer* settle = nullptr;

    ~Watch() {
        if (pidfd >= 0)
            ::close(pidfd);
    }
    // Reaps the handler if it ended; returns whether it did.
    bool check() {
        const std::optional<posix::Ended> ended = posix::reap(pid);
        if (!ended)
            return false;
        decide(ended->exited && ended->status == 0);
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
    const std::optional<pid_t> pid = handler.launch(file, environment);
    if (!pid || *pid == 0) {
        // Not started, or started over the bus with nothing to watch.
        const bool started = pid.has_value();
        QTimer::singleShot(0, this, [request, started] { request->decide(started); });
        return;
    }
    auto watch = std::make_shared<Watch>();
    watch->pid = *pid;
    watch->pidfd = posix::processDescriptor(*pid);
    watch->decide = [request](bool opened) { request->decide(opened); };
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
    connect(watch->settle, &QTimer::timeout, this, [watch] {
        if (!watch->check())
            watch->decide(true);
    });
    watch->settle->start(timing_.settleMs);
}

} // namespace quillora::xdg
