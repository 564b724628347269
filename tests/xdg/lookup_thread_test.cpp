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
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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
    bool open = false;

    void pass() {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    bool waitEntered(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return entered >= count; });
    }
    int enteredNow() {
        const std::lock_guard lock(mutex);
        return entered;
    }
    void release() {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(LookupThreadTest, AJobBeyondTheStuckThreadsIsRefusedUntilOneComesBack) {
    auto gate = std::make_shared<Gate>();
    LookupThread threads;
    for (int i = 0; i < stuckThreads; ++i)
        ASSERT_TRUE(threads.post([gate] { gate->pass(); }));
    // Each stuck job got a thread of its own.
    ASSERT_TRUE(gate->waitEntered(stuckThreads));

    std::atomic<bool> ranRefused{false};
    EXPECT_FALSE(threads.post([&] { ranRefused = true; }));

    gate->release();
    // Once the jobs return, a job is taken again, and run.
    std::atomic<bool> ranLater{false};
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool taken = false;
    while (!taken && std::chrono::steady_clock::now() < deadline) {
        taken = threads.post([&] { ranLater = true; });
        if (!taken)
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(taken);
    while (!ranLater && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(ranLater);
    EXPECT_FALSE(ranRefused);
}

// The opener answers the request that no thread may take as it answers a
// lookup that found nothing, through the event loop, long before the lookup
// time is up; the stuck ones answer once their lookups return.
TEST(LookupThreadTest, TheOpenerAnswersARefusedRequestAtOnce) {
    int argc = 1;
    char name[] = "xdg_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto gate = std::make_shared<Gate>();
    HtmlOpener::Timing timing;
    timing.lookupMs = 600000;
    auto opener =
        std::make_unique<HtmlOpener>(timing, [gate]() -> std::optional<quillora::xdg::HtmlHandler> {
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
    for (std::size_t i = 0; i < stuckThreads; ++i)
        open(i);
    ASSERT_TRUE(gate->waitEntered(stuckThreads));

    open(stuckThreads);
    EXPECT_FALSE(answers[stuckThreads].has_value()) << "answered inside open";
    QElapsedTimer clock;
    clock.start();
    while (given == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(answers[stuckThreads], std::optional<bool>(false));
    EXPECT_EQ(given, 1);
    EXPECT_EQ(gate->enteredNow(), stuckThreads);

    gate->release();
    while (given < stuckThreads + 1 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (const std::optional<bool>& answer : answers)
        EXPECT_EQ(answer, std::optional<bool>(false));
}

} // namespace
