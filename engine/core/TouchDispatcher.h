// TouchDispatcher: hands each touch to the delegates that want it.
//
// Owns: the registrations (non-owning pointers to delegates, dropped when a
// delegate is removed or destroyed) and the touches that are down.
// Depends on: Director (isInTransition), Node (running, visible in tree).
// Decisions:
// - One ordered list holds targeted and standard delegates: lower priority
//   number first (menus at kMenuTouchPriority, layers at 0); among equal
//   priority the most recently registered first.
// - Touch-down walks the list. A targeted delegate claims the touch by
//   returning true from touchBegan; a claim by a swallowing delegate ends
//   the walk, so lower ones never see that touch. A standard delegate sees
//   the touch as a one-element set and never stops the walk.
// - Moves, ends and cancels of a touch go only to those that took its
//   touch-down (the targeted claimers and the standard delegates reached),
//   in the same order. A delegate registered later never sees the rest of a
//   touch that was already down.
// - A delegate whose node is not running, or is hidden itself or under a
//   hidden ancestor, is skipped at touch-down; if that happens while it
//   holds a touch, it gets touchCancelled once instead of the next move or
//   end, and loses the touch.
// - No touch reaches anyone while the director is in a transition; touches
//   are still tracked, and one that went down during it stays unclaimed.
// - Adding or removing delegates during dispatch is safe: a removal takes
//   effect at once (a removed delegate is not called again, its claims are
//   dropped silently); an addition first sees the next touch event. The
//   delegate's node is retained while it is called, so a handler may remove
//   its own node or replace the scene.
// - Registering a delegate that is registered already replaces the old
//   registration (it becomes the most recent, with the new settings).
// - Bad input is logged and survived: a second touch-down for an id that is
//   down cancels the first; a move or end for an id that is not down is
//   ignored.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "core/Touch.h"

namespace engine {

constexpr int kMenuTouchPriority = -128;

class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    void addTargetedDelegate(InputDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(InputDelegate* delegate, int priority);
    void removeDelegate(InputDelegate* delegate);
    bool isRegistered(const InputDelegate* delegate) const;
    // The registered delegates in the order they are served.
    std::vector<InputDelegate*> delegatesInOrder() const;

    // The frame thread's entry points (Input posts work that calls them).
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);

    size_t touchesDown() const { return touches_.size(); }
    // Forgets every registration and every touch (between tests).
    void reset();

private:
    struct Entry {
        InputDelegate* delegate;
        int priority;
        bool targeted;
        bool swallows;
        bool removed = false;
        std::vector<int> claims;  // ids of the touches this delegate took
        bool holds(int id) const;
        void drop(int id);
    };
    enum class Phase { Moved, Ended, Cancelled };

    TouchDispatcher() = default;
    void add(InputDelegate* delegate, int priority, bool targeted, bool swallows);
    void deliverToClaimers(int id, Phase phase);

    std::vector<std::shared_ptr<Entry>> entries_;  // in serving order
    std::map<int, std::shared_ptr<Touch>> touches_;
};

}  // namespace engine
