/*
 * Runs posted jobs one after another on a single thread, which shares the mutex-guarded queue with
 * its owner and holds no pointer to the owner, so it can outlive it.
 */
#include "platform/xdg/lookup_thread.h"

namespace quillora::xdg {

LookupThread::LookupThread()
    : queue_(std::make_shared<Queue>()), thread_([queue = queue_] { run(queue); }) {}

LookupThread::~LookupThread() {
    bool busy = false;
    {
        const std::lock_guard lock(queue_->mutex);
        queue_->stopping = true;
        queue_->jobs.clear();
        // Read under the same lock that sets `stopping`: if false, the thread can take no further
        // job, so the join is short.
        busy = queue_->busy;
    }
    queue_->wake.notify_all();
    if (busy) {
        // The queue lives on with the thread, which ends at its next look.
        thread_.detach();
    } else {
        thread_.join();
    }
}

void LookupThread::post(std::function<void()> job) {
    {
        const std::lock_guard lock(queue_->mutex);
        queue_->jobs.push_back(std::move(job));
    }
    queue_->wake.notify_one();
}

void LookupThread::run(const std::shared_ptr<Queue>& queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return queue->stopping || !queue->jobs.empty(); });
        if (queue->stopping) {
            return;
        }
        std::function<void()> job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
        queue->busy = true;
        lock.unlock();
        job();
        // Destroys what the job captured while the mutex is free, so a destructor there may post
        // again without deadlock.
        job = nullptr;
        lock.lock();
        queue->busy = false;
    }
}

} // namespace quillora::xdg
