/*
 * Moves a ProgressTimer's percentage in a straight line from from_ to to_, with the start either
 * read from the timer or fixed at creation.
 */
#include "action/ProgressActions.h"

#include "scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float seconds, float percent) {
    auto* a = new ProgressTo(seconds, 0, percent);
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (timer_) from_ = timer_->getPercentage();
}

void ProgressTo::update(double t) {
    if (!timer_) return;
    // From 20 to 80, t = 0.5 gives 50. Any t of 1 or more gives to_ itself, so an ease that
    // overshoots is held there.
    timer_->setPercentage(t >= 1 ? to_ : static_cast<float>(from_ + (to_ - from_) * t));
}

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo(seconds, fromPercent, toPercent);
    a->autorelease();
    return a;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which has just filled from_ with the timer's current percentage.
    from_ = start_;
}

FiniteTimeAction* ProgressFromTo::reverse() const { return ProgressFromTo::create(getDuration(), to_, start_); }

}  // namespace engine
