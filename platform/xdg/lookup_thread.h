#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace quillora::xdg {

// One thread that runs jobs in the order they come, for work that reads the
// desktop's settings and may take long, away from the user-interface thread.
// A job that never returns (a read the kernel does not finish) holds back
// the ones after it, never the caller.
class LookupThread {
  public:
    LookupThread();
    LookupThread(const LookupThread&) = delete;
    LookupThread& operator=(const LookupThread&) = delete;
    // Waits for the thread when it is idle; a thread still inside a job is
    // left to end with the process, and the jobs still queued are dropped.
    ~LookupThread();

    void post(std::function<void()> job);

  private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool busy = false;
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue_;
    std::thread thread_;
};

} // namespace quillora::xdg
