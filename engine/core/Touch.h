// Touch: what the input dispatchers hand to the screens.
//
// Owns nothing. Depends on Geometry only.
// Decisions:
// - Every location is in design points (origin lower left, y up); the window
//   pixels are converted before a touch reaches anyone.
// - A Touch* handed to a delegate belongs to the touch dispatcher and is
//   valid until the touch ends or is cancelled; keep its values, not it.
// - InputDelegate is the one interface for touches, tilt and the Back key;
//   every hook does nothing by default. inputNode() names the node whose
//   life and visibility gate delivery (nullptr: always delivered) and which
//   is retained while a hook runs. Destroying a delegate unregisters it.
#pragma once
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // before the latest move (the touch-down point at first)
    Vec2 startLocation;     // where the finger went down
};

// One accelerometer sample in g, with its time in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class InputDelegate {
public:
    virtual ~InputDelegate();

    // Targeted (one touch at a time): returning true claims the touch.
    virtual bool touchBegan(Touch*) { return false; }
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}
    // Standard (all touches): every touch that reaches it, as a set.
    virtual void touchesBegan(const std::vector<Touch*>&) {}
    virtual void touchesMoved(const std::vector<Touch*>&) {}
    virtual void touchesEnded(const std::vector<Touch*>&) {}
    virtual void touchesCancelled(const std::vector<Touch*>&) {}

    virtual void didAccelerate(const Acceleration&) {}
    virtual void keyBackClicked() {}

    virtual Node* inputNode() { return nullptr; }
};

}  // namespace engine
