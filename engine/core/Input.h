// Input: the way touches, tilt samples and the Back key enter the engine,
// and the dispatcher of tilt and the Back key.
//
// Owns: the tilt and Back-key registrations (non-owning, dropped when a
// delegate is removed or destroyed).
// Depends on: EventQueue, TouchDispatcher, Director (transition,
// windowToDesign), Node.
// Decisions:
// - Every post...() only queues work: the event is handled at the start of
//   the next Director::tick, in the order posted, from any thread. The
//   window variants take pixels (origin top left) and convert them with
//   Director::windowToDesign when the work runs.
// - Tilt samples and the Back key go to every registered delegate, in the
//   order they were registered (earliest first), once each. Registering
//   twice keeps the first place.
// - Like touches, neither reaches a delegate whose node is not running or is
//   hidden (itself or under a hidden ancestor), and neither reaches anyone
//   while the director is in a transition. Pausing a node does not stop its
//   input.
// - Adding or removing during delivery is safe: a removed delegate is not
//   called again; one added first sees the next event. The delegate's node
//   is retained while it is called.
#pragma once
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "core/Touch.h"

namespace engine {

// [SECTION] Posting (any thread)
void postTouchBegan(int id, Vec2 designPoint);
void postTouchMoved(int id, Vec2 designPoint);
void postTouchEnded(int id, Vec2 designPoint);
void postTouchCancelled(int id);
void postWindowTouchBegan(int id, Vec2 windowPixel);
void postWindowTouchMoved(int id, Vec2 windowPixel);
void postWindowTouchEnded(int id, Vec2 windowPixel);
void postAcceleration(const Acceleration& sample);
void postBackKey();

// [SECTION] Tilt and Back key (frame thread)
class InputDispatcher {
public:
    static InputDispatcher& shared();

    void addAccelerometerDelegate(InputDelegate* delegate) { add(accelerometer_, delegate); }
    void removeAccelerometerDelegate(InputDelegate* delegate) { remove(accelerometer_, delegate); }
    void addKeypadDelegate(InputDelegate* delegate) { add(keypad_, delegate); }
    void removeKeypadDelegate(InputDelegate* delegate) { remove(keypad_, delegate); }
    bool hasAccelerometerDelegate(const InputDelegate* delegate) const { return contains(accelerometer_, delegate); }
    bool hasKeypadDelegate(const InputDelegate* delegate) const { return contains(keypad_, delegate); }

    void dispatchAcceleration(const Acceleration& sample);
    void dispatchBackKey();
    // Forgets every registration (between tests).
    void reset();

private:
    struct Entry {
        InputDelegate* delegate;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    InputDispatcher() = default;
    static void add(List& list, InputDelegate* delegate);
    static void remove(List& list, InputDelegate* delegate);
    static bool contains(const List& list, const InputDelegate* delegate);
    template <class Call>
    static void deliver(const List& list, Call call);

    List accelerometer_;
    List keypad_;
};

}  // namespace engine
