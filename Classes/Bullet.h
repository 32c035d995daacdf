// Bullet: a bullet of the player's boat or of an enemy boat. A player
// bullet's node tag is its flight angle in whole degrees.
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: only the class and its factories for now; the flight and hit
// rules live with the boats that fire (Hero, Platform).
#pragma once
#include "RKBasicSprite.h"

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

    // ---- Enemy boats ----
    // Hooks called at a hit; no effect.
    void explode(engine::Sprite*) {}
    void explode0(engine::Sprite*) {}
    // ---- end Enemy boats ----

private:
    friend class RKBasicSprite;
    Bullet() = default;
};
