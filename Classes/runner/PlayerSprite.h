// PlayerSprite: the runner's hero: its body animations, the run counters the
// task and the result board read, the shield, the pet and the big-mode timer.
//
// Owns: the shield sprite (its child while up) and one reference to the pet
// sprite (not its child: the play layer adds it to itself or drops it).
// Depends on: the sprite-frame cache, actions, RunnerState (sound rule).
// Decisions:
// - The sprite decides nothing about motion; the play layer moves it and
//   picks its animations. Every body animation goes through playJumpAction,
//   which stops the others first.
// - `petSprite` is a holding pointer, so dropping the pet (a stage without
//   one, or the end of a revive) releases it, and the pointer can never
//   outlive the pet.
// - addProtect while a shield is up replaces it (the old one is removed)
//   instead of leaving an untracked shield on the player.
// - The end of a shield's break removes that shield sprite and clears
//   `shieldSprite` only when it still points at it, so a shield raised
//   during the break survives.
#pragma once
#include "action/Action.h"
#include "scene/Sprite.h"

class PlayerSprite : public engine::Sprite {
public:
    // Action tags the play layer tests.
    static constexpr int kPetRunTag = 1;
    static constexpr int kRunTag = 8;
    static constexpr int kFlyTag = 11;
    static constexpr int kCrashTag = 12;
    static constexpr int kAttackTag = 18;
    static constexpr int kSpriteTag = 6;
    static constexpr int kBigModeFrames = 500;
    // The z the play layer gives the pet when it adds it.
    static constexpr int kPetZ = 50;

    // A new, set-up sprite (autoreleased), or nullptr when its set-up fails.
    static PlayerSprite* create();
    ~PlayerSprite() override;

    // Stops every action of the sprite and runs `action`.
    void playJumpAction(engine::Action* action);
    // The airborne loop while jumpCount is not 0, else the run loop.
    void playRunAction();

    engine::Action* getRunAction();
    engine::Action* getJumpAction();
    engine::Action* getJump2Action();
    engine::Action* getFlyAction();
    engine::Action* getAttAction();
    engine::Action* getHurtAction();
    engine::Action* getPlayerLoadAction();
    engine::Action* getPetRunAction();
    engine::Action* getPetLightAction();
    engine::Action* getPetMoveAction();

    void initPet();
    void addProtect();
    void protectBroken();
    // Removes the shield whose break just ended.
    void deleteCallBack(engine::Node* shield);
    void big() { bigFrames = kBigModeFrames; }
    void loadSpriteFrame();

    engine::Sprite* shieldSprite = nullptr;
    engine::RefPtr<engine::Sprite> petSprite;
    int lifeCount = 3;
    int runDistance = 0;
    int jewelCount = 0;
    int killCount = 0;
    int enemy52Kills = 0;
    int enemy50Kills = 0;
    int enemy51Kills = 0;
    int bigFrames = 0;
    int jumpCount = 2;
    float fallSpeed = 0;
    int power = 0;

protected:
    PlayerSprite() = default;
    bool init();
};
