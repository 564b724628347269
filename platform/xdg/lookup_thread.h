#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace quillora::xdg {

// Threads that run jobs in the order they come, for work that reads the
// desktop's settings and may take long, away from the user-interface
// thread. A job that never returns (a read the kernel does not finish)
// holds back neither the caller nor the jobs after it: a job that finds
// every thread busy gets a thread of its own, up to `mostThreads`, and a
// thread with nothing to do ends once another one is waiting, so one thread
// stays for the next. With that many inside jobs, a further job waits for
// one of them; once every one of them has been inside its job for
// `stuckAfter` or longer (stuck, most likely), a further job is refused, so
// that stuck lookups cannot pile up a thread, or a queued job, each.
class LookupThread {
  public:
    static constexpr int defaultMostThreads = 4;

    explicit LookupThread(std::chrono::milliseconds stuckAfter,
                          int mostThreads = defaultMostThreads);
    LookupThread(const LookupThread&) = delete;
    LookupThread& operator=(const LookupThread&) = delete;
    // Ends the threads that wait; one still inside a job is left to end with
    // the process, and the jobs still queued are dropped.
    ~LookupThread();

    // Queues the job; false, with the job dropped unrun, when every thread
    // is stuck inside a job and no other may be started, or when there is
    // no thread at all and the system gives none.
    bool post(std::function<void()> job);

  private:
    using Clock = std::chrono::steady_clock;
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable left;
        std::deque<std::function<void()>> jobs;
        std::multiset<Clock::time_point> busySince; // one for each job being run
        int idle = 0;                               // threads waiting for a job
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Queue>& queue);
    static void runJob(Queue& queue, std::unique_lock<std::mutex>& lock);
    bool startThread();
    bool allStuck() const;

    const std::chrono::milliseconds stuckAfter_;
    const int mostThreads_;
    std::shared_ptr<Queue> queue_;
};

} // namespace quillora::xdg
