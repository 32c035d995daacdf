// DropGood: an obstacle on the water (water mine 501, rock pile 502; the
// kind is the node tag, set by the creator together with setType).
//
// Owns: its hit state and hit points. Depends on RKBasicSprite.
// Decisions:
// - The box uses the node position and the kind's fixed size from dropSize,
//   never the picture's scaled or rotated bounds; its lower part is trimmed
//   (56 for a rock pile, 10 for a mine) so the boat must reach well into the
//   picture. A tag that is no obstacle kind has an empty box (size 0 at the
//   position).
// - Once broken, more damage changes nothing visible and explodes nothing.
#pragma once
#include "race/RKBasicSprite.h"

class DropGood : public RKBasicSprite {
public:
    static constexpr int kMine = 501;
    static constexpr int kRocks = 502;

    static DropGood* DropGoodWithSpriteFrameName(const char* frameName);
    static DropGood* DropGoodWithSpriteFrame(engine::SpriteFrame* frame);
    ~DropGood() override = default;

    // Sizes by tag - 500 (entries 0 and 3 belong to no kind).
    static const engine::Size dropSize[4];

    // For a tag 500..503: attack 50, hp 10; any other value changes nothing.
    void setType(int tag);
    int getAttack() const { return attack; }
    // Adds the amount; at 0 or below the obstacle breaks once: hidden,
    // explode(), isBroken.
    void setHp(int amount);
    void explode() {}
    engine::Rect getRect() const;

    int lane = kNoLane;
    bool isWarned = false;
    bool isBroken = false;
    bool isHit = false;
    int attack = 0;
    int hp = 0;

private:
    friend class RKBasicSprite;
    DropGood() = default;
};
