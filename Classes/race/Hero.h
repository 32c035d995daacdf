// Hero: the player's boat of the race: its stats from the selected boat's
// attribute levels, its HP rule and HP bars, its collision box, its
// explosion, its timed effects (post-hit blink, hit flash, boost, shield,
// heal, fire time, HP-bar easing, death), and the process-wide list of its
// live bullets.
//
// Owns: references to the sprites it is given or makes (HUD bars and flash,
// warnings, effect children, guns, explosion), so none of those pointers can
// dangle; the bullet list holds a reference to each of the boat's bullets.
// Depends on RKBasicSprite, Bullet, HeroType (selected boat, levels), iTools
// (sound switch), GameScene (race speeds, revive count, boost nodes,
// buttons, the arrays whose children the death freeze pauses), Platform and
// Qizi, DropGood (bullet hits), the engine's actions, layers, animation sets
// and audio.
// Index:
//   Statics - Factories - HP and bars - Box - Explosion - Effects - Hooks -
//   Fields
// Decisions:
// - The selected boat HeroType::heroType is bounded to 0..5 wherever it
//   indexes a table; the levels read from its row are bounded to 0..99 (a
//   record is read without range checks; real levels stay far below), so
//   the maximum HP is always positive and the bar width always defined.
//   An out-of-range value is logged when the boat is built.
// - A hit costs at least 0.2 HP whatever the defence; HP stays in
//   0..maxBlood; a bar's width is HP / maxBlood x 220 (0 is a valid width)
//   with its texture rectangle's origin and height kept.
// - The explosion ends in the revive offer even when the explosion
//   animation is missing (the callback then runs at once).
// - bulletArray is never destroyed (engine objects must not be released
//   after the engine at exit); emptyBulletArray() takes every bullet out of
//   it and out of its parent, and race set-up calls it at each race start.
// - The cruising speed and the speed cap are kept in cruiseSpeed and
//   speedCap too, and each construction writes them into the race's speed
//   statics (current and cruising speed, cap).
// - updateEffect runs on the boat's own schedule, every frame from
//   construction on, so it goes on while the race layer is frozen at the
//   boat's death. Its race nodes (boost flames and glows, side flashes,
//   screen effect, buttons) are those of the race layer the boat belongs
//   to, its parent; a boat outside a race layer keeps its timers and skips
//   them.
// - While the boat is dying the requested starts and the running timers
//   (heal, shield, boost, fire time) hold, as every timer of a frozen race
//   does; the blink, the HP bars, the explosion and the hit flash go on.
// - The death freeze also switches the race's controls off (item button,
//   lane buttons, jump), so nothing can be spent or steered under the
//   revive offer; the race's resume end gives them back. It also marks
//   the race as not running (isDIanhua 0), so coming back to the
//   foreground during the explosion opens no pause overlay (the revive
//   offer keeps it 0 and its purchase sets it again).
// - The hit flash's fades call back into the boat; the boat stops them
//   when it goes, so no callback outlives it.
// - Player fire: batchBullet points at the bullet layer of the boat that
//   made it and is cleared when that boat goes, so it never dangles into a
//   finished race. Without a bullet layer or a gun (initBullet not run, or
//   a boat outside a race layer) a volley fires nothing, logged once.
// - The volley pattern follows the boat type bounded to 0..5; each
//   bullet's -3 / +3 muzzle offset is one draw: even -3, odd +3.
// - A bullet stops being judged at its first hit (it is hidden then), so
//   a target whose hit changes the race arrays is never followed by a
//   walk over the changed array.
#pragma once
#include "race/Bullet.h"
#include "race/RKBasicSprite.h"

class GameScene;

namespace engine {
class Layer;
class Node;
}

class Hero : public RKBasicSprite {
public:
    // [SECTION] Statics
    static constexpr int kBoatTypes = 6;
    static constexpr float kBarWidth = 220;
    static constexpr int kStartLane = 2;
    static constexpr int kMaxLevel = 99;

    static float maxBlood;  // of the boat of the current race
    static bool isOver;     // the boat's destruction has been handled
    static const engine::Size carSize[kBoatTypes];  // box of every boat kind
    static const engine::Vec2 gunPos[kBoatTypes];
    static engine::RefList<Bullet>& bulletArray;
    static engine::Layer* batchBullet;  // the race's bullet layer, not owned
    static void emptyBulletArray();
    // A boat type bounded to 0..5, for use as an index.
    static int boatIndex(int type);

    // [SECTION] Factories
    static Hero* HeroWithSpriteFrameName(const char* frameName);
    static Hero* HeroWithSpriteFrame(engine::SpriteFrame* frame);
    ~Hero() override;

    // [SECTION] HP and bars
    // Negative for a hit (at least 0.2 lost, defence added), positive heals.
    void setBlood(float change);
    // Sets the bar's width to value / maxBlood x 220, keeping origin and height.
    static void showOnBar(engine::Sprite* bar, float value);

    // [SECTION] Box
    engine::Rect getRect() const;

    // [SECTION] Explosion
    void explode();
    void callClear(engine::Node* node);
    void callClearColor(engine::Node*) { isHurt = false; }

    // [SECTION] Effects
    // The boat's per-frame work: blink, requested boost, shield and heal
    // starts, HP-bar easing and death, hit flash, and the running timers.
    void updateEffect(float);
    static constexpr int kBoostStartAfter = 25;   // delay counter above this starts a boost
    static constexpr int kShieldStartAfter = 15;  // same for a shield or a heal
    static constexpr int kHealFrames = 240;
    static constexpr float kHealPerFrame = 0.4f;
    static constexpr int kJumpCardShieldFrames = 485;
    static constexpr int kJumpCardBoostFrames = 500;

    // [SECTION] Player fire
    // The guns and the race's bullet layer (once per race, after the boat
    // is on the race layer); the volleys every 12 frames while isFire with
    // the hit tests and culling; the bullets' flight (6 points a frame).
    void initBullet();
    void bulletLogic();
    void bulletPos(float);
    static constexpr int kVolleyFrames = 12;
    static constexpr float kBulletStep = 6;
    static constexpr float kCullY = 960;
    static const char* const gunImage[5];
    static const char* const bulletImage[kBoatTypes];

    // [SECTION] Fields (flags false, counters 0 unless noted)
    engine::RefPtr<engine::Sprite> warnSign, warnTip;
    int boatType = 0;
    int gunIndex = 0;
    int defence = 0;
    engine::RefPtr<engine::Sprite> hurtFlash;
    bool isHurt = false;
    bool isJump = false;
    bool isHitFlash = false;
    int hitFlashFrames = 0;
    float blood = 0;
    bool isDying = false;
    bool isSkillReady = false;
    float showBlood = 0;
    int fireCount = 0;
    int fireAngle = 0;
    int fireTime = 0;
    int isShield = 0;
    int boostDelay = 0;
    int shieldDelay = 0;
    int healDelay = 0;
    bool boostStart = false;
    bool shieldStart = false;
    bool healStart = false;
    int shieldTime = 0;
    bool isSmallBoost = false;
    int boostTime = 0;
    int healTime = 0;
    int attackPower = 0;
    engine::RefPtr<engine::Sprite> shieldSprite;
    engine::RefPtr<engine::Sprite> healSprite;
    engine::RefPtr<engine::Sprite> sparkSprites[3];
    engine::RefPtr<engine::Sprite> coinEffectSprite;
    engine::RefPtr<engine::Sprite> itemEffectSprite;
    int isSkillOn = 0;
    int isHeal = 0;
    int isBoost = 0;
    bool isMoving = false;
    int lane = kStartLane;
    engine::RefPtr<engine::Sprite> explosionSprite;
    engine::RefPtr<engine::Sprite> plusOneSprite, plusTwoSprite, plusFiveSprite;
    bool isFire = false;
    engine::RefPtr<engine::Sprite> gun0, gun1;
    engine::RefPtr<engine::Sprite> hpBar, hpBarEased;
    bool isScraping = false;  // touching a pushed enemy this frame
    float cruiseSpeed = 0;    // speed level x 20 + 300
    float speedCap = 0;       // twice the cruising speed

private:
    friend class RKBasicSprite;
    Hero();
    // Writes the race's speeds (current, cruising, cap) from this boat.
    void storeRaceSpeeds();
    // The race layer's revive offer, after the explosion.
    void offerRevive();
    // The race layer this boat rides on, or nullptr.
    GameScene* raceLayer() const;
    void stepBlink();
    void stepStarts(GameScene* race);
    void stepBars(GameScene* race);
    void stepHurtFlash();
    void stepTimers(GameScene* race);
    void startBoost(GameScene* race);
    void endBoost(GameScene* race);
    // Stops the race around the dying boat; the boat's own work goes on.
    void freezeRaceForDeath(GameScene* race);

    // [SECTION] Player fire
    void fireVolley(int pattern);
    // One bullet from the gun's muzzle; withAngle false leaves a new node's
    // tag (-1) and an unrotated picture.
    void fireBullet(engine::Sprite* gun, int angle, bool withAngle = true);
    // Step the pattern angle by 20 (wraps past 359) or by 5 (past 44).
    void stepAngle20();
    void stepAngle5();
    // True when the bullet hit something and is spent.
    bool judgeBullet(Bullet* b);
    engine::RefPtr<engine::Node> bulletLayer_;  // this boat's batchBullet, cleared with it
};
