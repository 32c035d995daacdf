/*
 * Makes flag poles and measures a gate's passage box.
 */
#include "race/Qizi.h"

Qizi* Qizi::QiziWithSpriteFrameName(const char* frameName) { return makeWithFrameName<Qizi>(frameName, "Qizi"); }

Qizi* Qizi::QiziWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Qizi>(frame, "Qizi"); }

engine::Rect Qizi::getRect() const {
    const engine::Vec2 p = getPosition();
    const float w = getContentSize().width;
    const float px = partner ? partner->getPositionX() : p.x + kPoleSpacing;
    // With x 100, width 20 and partner x 260, the box starts at 70 and is 395 wide.
    return engine::Rect(p.x + w * 0.5f - 40, p.y + 30, px - w * 0.5f + 145, 80);
}
