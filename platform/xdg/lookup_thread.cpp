#include "platform/xdg/lookup_thread.h"

#include <system_error>
#include <thread>

#include <pthread.h>

namespace quillora::xdg {

LookupThread::LookupThread(std::chrono::milliseconds stuckAfter, int mostThreads)
    : stuckAfter_(stuckAfter), mostThreads_(mostThreads), queue_(std::make_shared<Queue>()) {
    const std::lock_guard lock(queue_->mutex);
    // One thread ready for the first job; without one, the first post tries
    // again.
    startThread();
}

LookupThread::~LookupThread() {
    std::unique_lock lock(queue_->mutex);
    queue_->stopping = true;
    queue_->jobs.clear();
    queue_->wake.notify_all();
    // The waiting threads leave at once; the busy ones are not waited for.
    queue_->left.wait(lock, [this] { return queue_->idle == 0; });
}

// Called with the queue's mutex held, so the new thread waits for the
// counts to be right before it looks at them. False when the system gives
// no thread (too many of this user's, or no memory for a stack).
bool LookupThread::startThread() {
    try {
        std::thread([queue = queue_] { run(queue); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++queue_->idle;
    return true;
}

// Called with the queue's mutex held, when no thread waits: whether even the
// job that went in last has been running for the stuck time.
bool LookupThread::allStuck() const {
    return !queue_->busySince.empty() && *queue_->busySince.rbegin() + stuckAfter_ <= Clock::now();
}

bool LookupThread::post(std::function<void()> job) {
    const std::lock_guard lock(queue_->mutex);
    // Every thread would be inside a job, which may never end.
    const bool needsThread = queue_->idle <= static_cast<int>(queue_->jobs.size());
    // Each thread is waiting or inside a job whenever the mutex is free.
    const int threads = queue_->idle + static_cast<int>(queue_->busySince.size());
    const bool mayStart = threads < mostThreads_;
    if (needsThread && !mayStart && allStuck())
        return false;
    queue_->jobs.push_back(std::move(job));
    if (needsThread && mayStart && !startThread() && threads == 0) {
        // No thread to run it, now or later.
        queue_->jobs.pop_back();
        return false;
    }
    queue_->wake.notify_one();
    return true;
}

// Takes the first job and runs it with the mutex released.
void LookupThread::runJob(Queue& queue, std::unique_lock<std::mutex>& lock) {
    std::function<void()> job = std::move(queue.jobs.front());
    queue.jobs.pop_front();
    --queue.idle;
    const auto since = queue.busySince.insert(Clock::now());
    lock.unlock();
    job();
    job = nullptr;
    lock.lock();
    queue.busySince.erase(since);
}

void LookupThread::run(const std::shared_ptr<Queue>& queue) {
    // Named, so that a debugger, top and the tests can tell it apart.
    ::pthread_setname_np(::pthread_self(), "quillora-lookup");
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return queue->stopping || !queue->jobs.empty(); });
        if (queue->stopping) {
            break;
        }
        runJob(*queue, lock);
        if (queue->idle > 0 && queue->jobs.empty()) {
            // Another thread waits already; this one is not needed.
            return;
        }
        ++queue->idle;
    }
    --queue->idle;
    queue->left.notify_all();
}

} // namespace quillora::xdg
