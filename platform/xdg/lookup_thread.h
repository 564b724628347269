#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace quillora::xdg {

// Threads that run jobs in the order they come, for work that reads the
// desktop's settings and may take long, away from the user-interface
// thread. A job that never returns (a read the kernel does not finish)
// holds back neither the caller nor the jobs after it: a job that finds
// every thread busy gets a thread of its own, up to `mostThreads`, and a
// thread with nothing to do ends once another one is waiting, so one thread
// stays for the next. Once that many are inside jobs (every one of them
// stuck, most likely), a further job is refused, so that stuck lookups
// cannot pile up a thread each.
class LookupThread {
  public:
    static constexpr int defaultMostThreads = 4;

    explicit LookupThread(int mostThreads = defaultMostThreads);
    LookupThread(const LookupThread&) = delete;
    LookupThread& operator=(const LookupThread&) = delete;
    // Ends the threads that wait; one still inside a job is left to end with
    // the process, and the jobs still queued are dropped.
    ~LookupThread();

    // Queues the job; false, with the job dropped unrun, when every thread
    // is inside a job and no other may be started.
    bool post(std::function<void()> job);

  private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable left;
        std::deque<std::function<void()>> jobs;
        int threads = 0; // alive, waiting or inside a job
        int idle = 0;    // threads waiting for a job
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Queue>& queue);
    void startThread();

    const int mostThreads_;
    std::shared_ptr<Queue> queue_;
};

} // namespace quillora::xdg
