/*
 * Collects callables under a mutex and runs them outside it, so work may post more without
 * deadlock.
 */
#include "core/EventQueue.h"

namespace engine {

EventQueue& EventQueue::shared() {
    static EventQueue q;
    return q;
}

void EventQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

void EventQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Leaves queue_ empty for new posts; clear() no longer reaches the batch taken here.
        batch.swap(queue_);
    }
    for (auto& work : batch) work();
}

size_t EventQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void EventQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace engine
