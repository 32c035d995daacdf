// Scheduler: per-frame updates, updates at an interval, and one-shots.
//
// Owns: its timer entries (not their targets: a node's destructor
// unschedules it). Decisions:
// - Order within a frame: by priority (lower first), then by the order in
//   which the callbacks were first scheduled. Re-scheduling a key that is
//   already scheduled keeps its place and takes the new interval.
// - A callback scheduled during a frame first runs in the next frame.
// - Time is counted in whole frames. An interval of i seconds fires every
//   round(i * 60) frames (0 = every frame); a delay postpones the first call;
//   repeat r means r calls after the first (kRepeatForever: no end), so a
//   one-shot is repeat 0. dt is the time since the previous call.
// - A target that is paused or not in the running scene is skipped (its
//   counters wait). Unscheduling, also from inside the callback, takes effect
//   at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static Scheduler& shared();

    void scheduleUpdate(Node* target, int priority, std::function<void(float)> fn);
    void unscheduleUpdate(Node* target) { unschedule(target, kUpdateKey); }
    void schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat, float delay, int priority = 0);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Drops everything (between tests).
    void clear();

    // One frame: runs every due callback once.
    void update(float frameSeconds);

    static const char* const kUpdateKey;

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        int priority;
        uint64_t order;
        int intervalFrames;
        int delayFrames;
        unsigned repeatsLeft;
        int elapsed = 0;
        bool delaying;
        bool cancelled = false;
        uint64_t activeFrom;
    };
    Timer* find(const Node* target, const std::string& key);
    const Timer* find(const Node* target, const std::string& key) const;
    void purge();

    std::vector<Timer> timers_;  // sorted by (priority, order)
    uint64_t nextOrder_ = 0;
    uint64_t frame_ = 0;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
