// Lookups that never return (a read of a hung mount): only a few threads
// are left stuck in them, and a request beyond those is answered at once,
// as a lookup that found nothing.
#include "platform/xdg/html_opener.h"
#include "platform/xdg/lookup_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using quillora::xdg::HtmlOpener;
using quillora::xdg::LookupThread;
using namespace std::chrono_literals;

constexpr int stuckThreads = LookupThread::defaultMostThreads;

// Holds every job that passes it until released.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    int left = 0;
    bool open = false;

    void pass() {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        ++left;
    }
    bool waitEntered(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return entered >= count; });
    }
    int enteredNow() {
        const std::lock_guard lock(mutex);
        return entered;
    }
    int leftNow() {
        const std::lock_guard lock(mutex);
        return left;
    }
    void release() {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// Asks `done` until it holds, at most for 10 s. It is asked once more only
// while it has not held: a post that was taken must not be posted again.
template <typename Done> bool eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool held = done();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        held = done();
    }
    return held;
}

// With every thread inside a job, a further one waits for a thread while
// the jobs may still come back (a slow lookup, a burst of double-clicks);
// once they have all been inside their jobs for the stuck time, it is
// refused. Either way no further thread is started, and once the jobs come
// back a job is taken again.
TEST(LookupThreadTest, AJobBeyondTheBusyThreadsWaitsAndBeyondTheStuckOnesIsRefused) {
    for (const auto stuckAfter :
         {std::chrono::milliseconds(600000), std::chrono::milliseconds(0)}) {
        SCOPED_TRACE(stuckAfter.count());
        const bool refused = stuckAfter.count() == 0;
        auto gate = std::make_shared<Gate>();
        LookupThread threads(stuckAfter);
        for (int i = 0; i < stuckThreads; ++i)
            ASSERT_TRUE(threads.post([gate] { gate->pass(); }));
        // Each stuck job got a thread of its own.
        ASSERT_TRUE(gate->waitEntered(stuckThreads));

        std::atomic<bool> ranFurther{false};
        EXPECT_EQ(threads.post([&] { ranFurther = true; }), !refused);
        EXPECT_EQ(gate->enteredNow(), stuckThreads);
        EXPECT_FALSE(ranFurther);

        gate->release();
        if (!refused) {
            EXPECT_TRUE(eventually([&] { return ranFurther.load(); }));
        }
        std::atomic<bool> ranLater{false};
        EXPECT_TRUE(eventually([&] { return threads.post([&] { ranLater = true; }); }));
        EXPECT_TRUE(eventually([&] { return ranLater.load(); }));
        EXPECT_EQ(ranFurther, !refused);
    }
}

// In the process this test starts again with no thread to be had (as a
// user at the limit of their processes): the job is refused, not thrown at
// the caller, which would end the program. Exits 0 when refused, 1 when
// taken, 5 when the limit does not hold here.
[[noreturn]] void postWithoutThreads() {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
        std::_Exit(5);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0)
        std::_Exit(5);
    try {
        std::thread([] {}).join();
        std::_Exit(5);
    } catch (const std::system_error&) {
    }
    LookupThread threads(10min);
    std::_Exit(threads.post([] {}) ? 1 : 0);
}

TEST(LookupThreadTest, WithoutAThreadToBeHadAJobIsRefused) {
    if (std::getenv("QUILLORA_NO_THREADS") != nullptr)
        postWithoutThreads();
    char self[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=LookupThreadTest.WithoutAThreadToBeHadAJobIsRefused";
    char* const argv[] = {self, filter, nullptr};
    char marker[] = "QUILLORA_NO_THREADS=1";
    char* const envp[] = {marker, nullptr};
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::execve(self, argv, envp);
        std::_Exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the process ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 5)
        GTEST_SKIP() << "threads are not limited for this user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the job was taken with no thread to run it";
}

// The opener, once its lookups are stuck: each was answered "not opened"
// when its lookup time was up, and a further request is answered so as
// well, without a thread of its own. While the stuck ones may still come
// back it waits for one of them (and is looked up, late, once they do);
// once they have been stuck for longer than any request takes, it is
// refused and never looked up.
TEST(LookupThreadTest, TheOpenerAnswersARequestBeyondTheStuckLookups) {
    int argc = 1;
    char name[] = "xdg_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    HtmlOpener::Timing waits;
    waits.lookupMs = 300;
    // Every step but the lookup itself takes no time: stuck after 50 ms.
    const HtmlOpener::Timing refuses{0, 0, 50, 0};
    for (const auto& [timing, lookedUp] :
         {std::pair{waits, stuckThreads + 1}, std::pair{refuses, stuckThreads}}) {
        SCOPED_TRACE(timing.lookupMs);
        auto gate = std::make_shared<Gate>();
        auto opener = std::make_unique<HtmlOpener>(
            timing, [gate]() -> std::optional<quillora::xdg::HtmlHandler> {
                gate->pass();
                return std::nullopt;
            });
        std::vector<std::optional<bool>> answers(stuckThreads + 1);
        int given = 0;
        const auto open = [&](std::size_t i) {
            opener->open("/nonexistent/page.html", nullptr, [&, i](bool opened) {
                answers[i] = opened;
                ++given;
            });
        };
        const auto turnUntil = [](auto done, int ms) {
            QElapsedTimer clock;
            clock.start();
            while (!done() && clock.elapsed() < ms)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        for (std::size_t i = 0; i < stuckThreads; ++i)
            open(i);
        ASSERT_TRUE(gate->waitEntered(stuckThreads));
        turnUntil([&] { return given == stuckThreads; }, 10000);
        ASSERT_EQ(given, stuckThreads);
        // Stuck for longer than the refusing timing allows.
        QElapsedTimer stuck;
        stuck.start();
        turnUntil([&] { return stuck.elapsed() > 200; }, 1000);

        open(stuckThreads);
        EXPECT_FALSE(answers[stuckThreads].has_value()) << "answered inside open";
        turnUntil([&] { return given > stuckThreads; }, 10000);
        EXPECT_EQ(given, stuckThreads + 1);
        EXPECT_EQ(gate->enteredNow(), stuckThreads);
        for (const std::optional<bool>& answer : answers)
            EXPECT_EQ(answer, std::optional<bool>(false));

        gate->release();
        EXPECT_TRUE(eventually([&] { return gate->leftNow() == lookedUp; }));
        EXPECT_EQ(gate->enteredNow(), lookedUp);
        opener.reset();
    }
}

} // namespace
