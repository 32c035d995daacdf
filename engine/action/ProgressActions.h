// ProgressActions: actions that run a ProgressTimer's percentage.
//
// Depends on ProgressTimer, Action.
// Decisions: ProgressTo starts from the percentage found at its start
// (its first frame, like every absolute action); ProgressFromTo sets its
// start value itself. Both interpolate linearly and set exactly the target
// on their last frame (no rounding left over). On a node that is not a
// ProgressTimer they do nothing and still last their time.
#pragma once
#include "action/Action.h"

namespace engine {

class ProgressTimer;

class ProgressTo : public FiniteTimeAction {
public:
    static ProgressTo* create(float seconds, float percent);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ProgressTo(float seconds, float from, float to) : FiniteTimeAction(seconds), from_(from), to_(to) {}
    ProgressTimer* timer_ = nullptr;
    float from_, to_;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float seconds, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    ProgressFromTo(float seconds, float from, float to) : ProgressTo(seconds, from, to), start_(from) {}
    float start_;
};

}  // namespace engine
