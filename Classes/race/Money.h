// Money: a coin (tag 300) or a bonus diamond (301 green, 302 purple) on the
// water; the kind is the node tag, set by whoever lays it.
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: the box is the unscaled content size centred on the position
// (scale and rotation never enter). Pickups of the bonus grid are given
// the lane nearest their x by the race: during the bonus phase they are
// caught by box alone, and those left on the water afterwards by the lane
// rule like any coin.
#pragma once
#include "race/RKBasicSprite.h"

class Money : public RKBasicSprite {
public:
    static constexpr int kCoin = 300;
    static constexpr int kGreenDiamond = 301;
    static constexpr int kPurpleDiamond = 302;

    static Money* MoneyWithSpriteFrameName(const char* frameName);
    static Money* MoneyWithSpriteFrame(engine::SpriteFrame* frame);
    ~Money() override = default;

    engine::Rect getRect() const;

    int lane = kNoLane;

private:
    friend class RKBasicSprite;
    Money() = default;
};
