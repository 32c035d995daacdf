// Bullet: a bullet of the player's boat or of an enemy boat. A player
// bullet's node tag is its flight angle in whole degrees.
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: the flight and hit rules live with the boats that fire (Hero,
// Platform); the class keeps only what both sides read. The player's part
// and the enemies' part each keep to their own marked section.
// - The box is a fixed 30 x 30 around the position, never the picture's
//   size, so a missing bullet frame still hits like a real one.
#pragma once
#include "race/RKBasicSprite.h"

class Bullet : public RKBasicSprite {
public:
    static Bullet* BulletWithSpriteFrameName(const char* frameName);
    static Bullet* BulletWithSpriteFrame(engine::SpriteFrame* frame);
    ~Bullet() override = default;

    int getSpeed() const { return speed; }

    // Takes every bullet out of the list and out of its own parent, with
    // clean-up (the boat's and the enemies' lists both empty this way).
    static void emptyList(engine::RefList<Bullet>& list);

    int speed = 12;  // no movement reads it

    // [SECTION] Enemy boats
    // Hooks called at a hit; no effect.
    void explode(engine::Sprite*) {}
    void explode0(engine::Sprite*) {}

    // [SECTION] Player bullets
    static constexpr float kBoxSize = 30;
    // (x - 15, y - 15, 30, 30) around the position.
    engine::Rect getRect() const;

private:
    friend class RKBasicSprite;
    Bullet() = default;
};
