/*
 * Makes pickups through the base class's templates and computes their box: a 40 x 20 picture at
 * (100, 50) gives origin (80, 40).
 */
#include "race/Money.h"

Money* Money::MoneyWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<Money>(frameName, "Money");
}

Money* Money::MoneyWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Money>(frame, "Money"); }

engine::Rect Money::getRect() const {
    const engine::Vec2 p = getPosition();
    const engine::Size s = getContentSize();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}
