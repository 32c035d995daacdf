// Platform: an enemy boat (oncoming or overtaking), and the process-wide
// list of live enemy bullets.
//
// Owns: references to its muzzle-flash and explosion children; the bullet
// list holds a reference to each enemy bullet.
// Depends on RKBasicSprite, Bullet.
// Decisions:
// - Only the class, its factories, its fields with their initial values and
//   the bullet list for now; spawning, movement and firing come with the
//   race world.
// - bulletArray is never destroyed (it outlives every race, and engine
//   objects must not be released after the engine is gone at exit).
//   emptyBulletArray() takes every bullet out of it and out of its parent;
//   race set-up calls it so a race never inherits the last one's bullets.
#pragma once
#include "Bullet.h"
#include "RKBasicSprite.h"

class Platform : public RKBasicSprite {
public:
    static Platform* platformWithSpriteFrameName(const char* frameName);
    static Platform* platformWithSpriteFrame(engine::SpriteFrame* frame);
    ~Platform() override = default;

    static engine::RefList<Bullet>& bulletArray;
    static void emptyBulletArray();

    // Fields in the order the race world reads them; a new boat has every
    // flag false and every counter and state 0, and no lane.
    int ramDamage = 0;
    int lane = kNoLane;
    bool pushRight = false;
    bool isCounted = false;
    bool isKnockedAway = false;
    bool pushUp = false;
    int kind = 0;
    bool isPushed = false;
    int fireCountdown = 0;
    int attack = 0;
    int blood = 0;
    int pushFrames = 0;
    int gunIndex = 0;
    int bulletIndex = 0;
    bool isExploded = false;
    engine::RefPtr<engine::Sprite> gunSprite;
    int gunState = 0;
    engine::RefPtr<engine::Sprite> explosionSprite;
    bool isOvertaking = false;
    int laneChangeState = 0;
    bool isArmed = false;

private:
    friend class RKBasicSprite;
    Platform() = default;
};
