// EventQueue: work posted from any thread, run on the frame thread at the
// start of the next Director::tick, in the order posted.
#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class EventQueue {
public:
    static EventQueue& shared();
    void post(std::function<void()> work);
    // Runs what was posted before this call; work posted meanwhile waits.
    void runPending();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
