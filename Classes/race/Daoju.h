// Daoju: an item on the water; the kind is the node tag: 302 shield,
// 304 combo +2, 305 combo +5, 306 heal potion, 307 weapon charge, 308 gold
// brick (dropped by a destroyed enemy boat).
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: the box is the unscaled content size centred on the position.
// A new item is active and in no lane (kNoLane) until its creator sets one.
#pragma once
#include "race/RKBasicSprite.h"

class Daoju : public RKBasicSprite {
public:
    static constexpr int kShield = 302;
    static constexpr int kComboTwo = 304;
    static constexpr int kComboFive = 305;
    static constexpr int kHeal = 306;
    static constexpr int kWeaponCharge = 307;
    static constexpr int kGoldBrick = 308;

    static Daoju* DaojuWithSpriteFrameName(const char* frameName);
    static Daoju* DaojuWithSpriteFrame(engine::SpriteFrame* frame);
    ~Daoju() override = default;

    engine::Rect getRect() const;

    int lane = kNoLane;
    bool isActive = true;  // cleared at pick-up, so an item is taken once

private:
    friend class RKBasicSprite;
    Daoju() = default;
};
