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
// every thread busy gets a thread of its own, and a thread with nothing to
// do ends once another one is waiting, so one thread stays for the next.
class LookupThread {
  public:
    LookupThread();
    LookupThread(const LookupThread&) = delete;
    LookupThread& operator=(const LookupThread&) = delete;
    // Ends the threads that wait; one still inside a job is left to end with
    // the process, and the jobs still queued are dropped.
    ~LookupThread();

    void post(std::function<void()> job);

  private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable left;
        std::deque<std::function<void()>> jobs;
        int idle = 0; // threads waiting for a job
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Queue>& queue);
    void startThread();

    std::shared_ptr<Queue> queue_;
};

} // namespace quillora::xdg
