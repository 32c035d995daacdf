/*
 * Runs node callbacks from one vector sorted by priority and then by order number. schedule()
 * inserts or refreshes an entry, update() counts each active entry one frame on and calls those
 * that are due, and unscheduling marks entries as cancelled. During update() nothing is erased by
 * unscheduling; purge() removes the marked entries at its end. The order number identifies an
 * entry, because its index may shift when a callback schedules something.
 */
#include "core/Scheduler.h"

#include <algorithm>

#include "base/Frames.h"
#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

const char* const Scheduler::kUpdateKey = "update";

Scheduler& Scheduler::shared() {
    static Scheduler s;
    return s;
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
    // Cancelled entries are passed over, so a key can be scheduled afresh before purge() has
    // removed its old entry.
    for (Timer& t : timers_)
        if (!t.cancelled && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::scheduleUpdate(Node* target, int priority, std::function<void(float)> fn) {
    schedule(target, kUpdateKey, std::move(fn), 0, kRepeatForever, 0, priority);
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay, int priority) {
    int delayFrames = secondsToFrames(delay);
    if (Timer* existing = find(target, key)) {
        // elapsed is kept: an entry 20 frames into a 60-frame interval that changes to 30 fires
        // after 10 more. The delay and priority arguments are not applied here.
        existing->fn = std::move(fn);
        existing->intervalFrames = secondsToFrames(interval);
        existing->repeatsLeft = repeat;
        return;
    }
    // frame_ advances only at the end of update(), so an entry added by a callback in frame 7 gets
    // activeFrom 8. The values follow the field order of Timer.
    Timer t{target, key, std::move(fn), priority, nextOrder_++, secondsToFrames(interval), delayFrames, repeat,
            0, delay > 0, false, updating_ ? frame_ + 1 : frame_};
    // Keep the list sorted; a vector insert may move entries, so the update
    // loop below walks by index and re-reads entries after each call.
    auto pos = std::upper_bound(timers_.begin(), timers_.end(), t, [](const Timer& a, const Timer& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    timers_.insert(pos, std::move(t));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) {
        t->cancelled = true;
        dirty_ = true;
    }
    if (!updating_) purge();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (Timer& t : timers_)
        if (t.target == target) t.cancelled = true;
    dirty_ = true;
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::clear() {
    timers_.clear();
    dirty_ = false;
}

void Scheduler::purge() {
    if (!dirty_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
    dirty_ = false;
}

void Scheduler::update(float frameSeconds) {
    updating_ = true;
    // Entries are found again by their order number after each call, because
    // a callback may schedule (inserting into the vector) or unschedule.
    std::vector<uint64_t> due;
    due.reserve(timers_.size());
    for (const Timer& t : timers_)
        if (t.activeFrom <= frame_) due.push_back(t.order);
    size_t cursor = 0;
    for (uint64_t order : due) {
        while (cursor < timers_.size() && timers_[cursor].order != order) ++cursor;
        if (cursor == timers_.size()) {
            cursor = 0;
            while (cursor < timers_.size() && timers_[cursor].order != order) ++cursor;
            if (cursor == timers_.size()) continue;
        }
        Timer& t = timers_[cursor];
        // An earlier callback in this frame may have cancelled the entry. Skipping comes before
        // the count, so a paused target loses no progress.
        if (t.cancelled || (t.target && !t.target->isActive())) continue;
        ++t.elapsed;
        int needed = t.delaying ? t.delayFrames : t.intervalFrames;
        // With an interval of 30 the call comes when elapsed reaches 30, and dt is 30 frame
        // lengths; with 0 it comes every frame.
        if (t.elapsed < needed) continue;
        float dt = static_cast<float>(t.elapsed) * frameSeconds;
        t.elapsed = 0;
        t.delaying = false;
        // Repeat 2 gives calls with 2, 1 and 0 left, three in all. The last is cancelled before
        // its callback runs, so the callback can schedule the same key again as a new entry.
        bool last = t.repeatsLeft == 0;
        if (!last && t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
        if (last) {
            t.cancelled = true;
            dirty_ = true;
        }
        // Hold the target and the callback: the callback may remove its node
        // or unschedule itself.
        RefPtr<Node> hold(t.target);
        // A copy, since scheduling in the callback may move the vector or replace t.fn; t is not
        // used after the call.
        std::function<void(float)> fn = t.fn;
        fn(dt);
    }
    updating_ = false;
    purge();
    ++frame_;
}

}  // namespace engine
