// Platform: an enemy boat (oncoming or overtaking), and the process-wide
// list of live enemy bullets.
//
// Owns: references to its muzzle-flash and explosion children; the bullet
// list holds a reference to each enemy bullet.
// Depends on RKBasicSprite, Bullet, Daoju (the gold brick it drops), Hero
// (box and gun tables, the player's boat and the bullet layer), GameScene
// (the race it rides on, the brick's hand-over), iTools (sound switch), the
// engine's actions, animation sets and audio.
// Decisions:
// - Spawning and movement are the race layer's (GameScene::intCar,
//   GameScene::platformPos); the boat owns its stats, flash, fire, bullet
//   hits and explosion.
// - bulletArray is never destroyed (it outlives every race, and engine
//   objects must not be released after the engine is gone at exit).
//   emptyBulletArray() takes every bullet out of it and out of its parent;
//   race set-up calls it so a race never inherits the last one's bullets.
// - Every kind used as an index is bounded to 0..5 (an out-of-range kind is
//   logged by initCar and kind 0's column is used).
// - Hit points are added in a wide type and kept within int, so repeated
//   large damage (a boat held past a track limit) cannot overflow.
// - The explosion hides the boat even when its animation is missing (the
//   end then comes at once). The gold brick's landing is a static hand-over
//   that needs only the brick: the boat is usually removed before its brick
//   lands, so nothing of the boat is captured by the flight.
// - With no bullet layer (a boat outside a race) the boat does not fire;
//   with no player's boat its bullets hit nothing.
#pragma once
#include "race/Bullet.h"
#include "race/RKBasicSprite.h"

class Platform : public RKBasicSprite {
public:
    static constexpr int kKinds = 6;
    static constexpr int kOncomingKind = 0;
    static constexpr int kOvertakingKind = 1;
    static constexpr int kFireFrames = 20;      // frames between two shots
    static constexpr float kBulletStep = 10;    // climb of every bullet per call of bulletPos
    static const int kBlood[kKinds];
    static const int kAttack[kKinds];
    static const int kRamDamage[kKinds];
    static const char* const gun_image0[5];
    static const char* const bullet_image0[kKinds];

    static Platform* platformWithSpriteFrameName(const char* frameName);
    static Platform* platformWithSpriteFrame(engine::SpriteFrame* frame);
    ~Platform() override = default;

    static engine::RefList<Bullet>& bulletArray;
    static void emptyBulletArray();

    // The kind's stats; flash and bullet pictures reset to index 0.
    void initCar(int kindIndex);
    // Draws the flash picture and makes the flash once (later calls only
    // draw again).
    void initBullet();
    // The kind's box (Hero::carSize) centred on the position.
    engine::Rect getRect() const;
    // Adds delta to the hit points; below 1 the boat explodes, once.
    void setBlood(int delta);
    void explode();
    // An overtaking boat's fire and its bullets' hits on the player's boat.
    void bulletLogic();
    // Every enemy bullet climbs kBulletStep; the argument is not used.
    static void bulletPos(float);
    // End of the explosion: hides the boat.
    void callClearsiwang(engine::Node* node);
    // End of the gold brick's flight: the race makes it an item.
    static void calljinbi(engine::Node* brick);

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
    // kind bounded to 0..5.
    int kindIndex() const;
    void fire();
    void dropGoldBrick();
};
