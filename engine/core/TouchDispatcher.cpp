/*
 * Turns touch-down, move, end and cancel events into delegate calls. The four public entry points
 * keep the table of touches that are down, and the last three share one delivery routine that
 * looks up who claimed the id. Both walks run over a copy of the entry list, and the shared
 * entries carry a removed flag, so changes made inside a handler show up in the walk already under
 * way. Claims live in the entries, not in the touches, so dropping an entry drops its claims with
 * it.
 */
#include "core/TouchDispatcher.h"

#include <algorithm>

#include "base/Log.h"
#include "core/Director.h"
#include "scene/Node.h"

namespace engine {
namespace {

// A delegate without a node has nothing that could be hidden or stopped, so it may always receive.
bool mayReceive(InputDelegate* d) {
    Node* n = d->inputNode();
    return !n || (n->isRunning() && n->isVisibleInTree());
}

}  // namespace

bool TouchDispatcher::Entry::holds(int id) const { return std::find(claims.begin(), claims.end(), id) != claims.end(); }

void TouchDispatcher::Entry::drop(int id) { claims.erase(std::remove(claims.begin(), claims.end(), id), claims.end()); }

TouchDispatcher& TouchDispatcher::shared() {
    // Never destroyed: delegates may unregister from their destructors during
    // static destruction.
    static TouchDispatcher* d = new TouchDispatcher();
    return *d;
}

// [SECTION] Registration

void TouchDispatcher::addTargetedDelegate(InputDelegate* delegate, int priority, bool swallowsTouches) {
    add(delegate, priority, true, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(InputDelegate* delegate, int priority) { add(delegate, priority, false, false); }

void TouchDispatcher::add(InputDelegate* delegate, int priority, bool targeted, bool swallows) {
    if (!delegate) return;
    // Drops an earlier registration together with its claims, so a delegate never occupies two
    // entries and a touch it held is lost to it without a cancel.
    removeDelegate(delegate);
    auto e = std::make_shared<Entry>(Entry{delegate, priority, targeted, swallows, false, {}});
    // Before every entry of the same priority: the newest goes first.
    auto pos = std::find_if(entries_.begin(), entries_.end(),
                            [priority](const std::shared_ptr<Entry>& o) { return o->priority >= priority; });
    // With priorities -128, 0, 0 in the list, a new 0 stops at the first 0 and lands at index 1.
    entries_.insert(pos, std::move(e));
}

void TouchDispatcher::removeDelegate(InputDelegate* delegate) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if ((*it)->delegate == delegate) {
            (*it)->removed = true;
            (*it)->claims.clear();
            // The flag is set before the erase because a running walk may still hold this entry in
            // its copy and would otherwise call a delegate that may be gone.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TouchDispatcher::isRegistered(const InputDelegate* delegate) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [delegate](const std::shared_ptr<Entry>& e) { return e->delegate == delegate; });
}

std::vector<InputDelegate*> TouchDispatcher::delegatesInOrder() const {
    std::vector<InputDelegate*> out;
    for (const auto& e : entries_) out.push_back(e->delegate);
    return out;
}

void TouchDispatcher::reset() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
    touches_.clear();
}

// [SECTION] Dispatch

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (touches_.count(id)) {
        logLine("touch %d went down while already down; the earlier touch is cancelled", id);
        // Must come before the new touch is stored: it erases the old record and releases its
        // claims, so nobody holds the new touch by way of the old one.
        touchCancelled(id);
    }
    auto touch = std::make_shared<Touch>(Touch{id, location, location, location});
    touches_[id] = touch;
    if (Director::shared().isInTransition()) return;

    // A copy: handlers may register or remove delegates.
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
        // The flag is tested first, since the delegate pointer of a removed entry may no longer be
        // valid.
        if (e->removed || !mayReceive(e->delegate)) continue;
        RefPtr<Node> hold(e->delegate->inputNode());
        if (e->targeted) {
            bool claimed = e->delegate->touchBegan(touch.get());
            // A delegate removed during its own call records no claim and does not swallow either,
            // so the walk goes on below it.
            if (!claimed || e->removed) continue;
            e->claims.push_back(id);
            if (e->swallows) break;
        } else {
            e->delegate->touchesBegan({touch.get()});
            if (!e->removed) e->claims.push_back(id);
        }
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        logLine("touch %d moved but is not down; ignored", id);
        return;
    }
    it->second->previousLocation = it->second->location;
    it->second->location = location;
    deliverToClaimers(id, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        logLine("touch %d ended but is not down; ignored", id);
        return;
    }
    it->second->previousLocation = it->second->location;
    it->second->location = location;
    deliverToClaimers(id, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id) {
    if (!touches_.count(id)) {
        logLine("touch %d cancelled but is not down; ignored", id);
        return;
    }
    deliverToClaimers(id, Phase::Cancelled);
}

void TouchDispatcher::deliverToClaimers(int id, Phase phase) {
    // The copied pointer keeps the touch alive for the handlers after the map entry is erased. The
    // callers have checked that the id exists, so the lookup creates nothing.
    std::shared_ptr<Touch> touch = touches_[id];
    bool last = phase != Phase::Moved;
    if (last) touches_.erase(id);
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    // Read once, so if a handler starts a transition, the remaining claimers still get this event.
    bool transition = Director::shared().isInTransition();
    for (const auto& e : snapshot) {
        if (e->removed || !e->holds(id)) continue;
        if (transition) {
            // An end or cancel during a transition is silent, but the claim has to go, or a later
            // touch reusing the id would seem to be held already.
            if (last) e->drop(id);
            continue;
        }
        Phase p = phase;
        if (!mayReceive(e->delegate)) p = Phase::Cancelled;
        // Released before the call, so an event for the same id raised inside the handler cannot
        // reach this delegate again.
        if (p != Phase::Moved) e->drop(id);
        RefPtr<Node> hold(e->delegate->inputNode());
        InputDelegate* d = e->delegate;
        if (e->targeted) {
            switch (p) {
                case Phase::Moved: d->touchMoved(touch.get()); break;
                case Phase::Ended: d->touchEnded(touch.get()); break;
                case Phase::Cancelled: d->touchCancelled(touch.get()); break;
            }
        } else {
            std::vector<Touch*> set{touch.get()};
            switch (p) {
                case Phase::Moved: d->touchesMoved(set); break;
                case Phase::Ended: d->touchesEnded(set); break;
                case Phase::Cancelled: d->touchesCancelled(set); break;
            }
        }
    }
}

}  // namespace engine
