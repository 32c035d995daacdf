/*
 * Builds the player sprite, its animations, its pet and its shield. Creation loads the sprite
 * frames first, because the actions fetch them by name. One body animation runs at a time:
 * playJumpAction stops the current one before starting the next, and the attack, hurt and load
 * actions end by calling playRunAction, which picks the run or jump loop from jumpCount. The
 * shield is a child that deletes itself through a callback once its breaking animation ends.
 */
#include "runner/PlayerSprite.h"

#include "action/Actions.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"

using namespace engine;

namespace {

constexpr const char* kFrameLists[] = {
    "broken.plist", "protect.plist", "att.plist", "jump_new.plist", "petRun.plist",
    "run.plist", "fly.plist", "playerLoad.plist", "petLight.plist",
};
// Frames cut from whole pictures, stored under the picture's own name.
constexpr const char* kCutPictures[] = {"load.png", "player_hurt.png"};
constexpr float kCutWidth = 99, kCutHeight = 97;

const Vec2 kStartPosition(220, 350);
const Vec2 kAnchor(0.5f, 0.15f);
const Vec2 kPetPosition(33, 200);
constexpr int kShieldFrame = 9;

Action* tagged(Action* a, int tag) {
    a->setTag(tag);
    return a;
}

}  // namespace

PlayerSprite* PlayerSprite::create() {
    PlayerSprite* s = new PlayerSprite();
    if (!s->init()) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

PlayerSprite::~PlayerSprite() = default;

bool PlayerSprite::init() {
    lifeCount = 3;
    runDistance = jewelCount = killCount = enemy52Kills = enemy50Kills = enemy51Kills = bigFrames = 0;
    shieldSprite = nullptr;
    setAnchorPoint(kAnchor);
    setPosition(kStartPosition);
    zOrder_ = 1;
    jumpCount = 2;
    fallSpeed = 0;
    power = 0;
    // The frames must be in the cache before the jump and pet actions below are built from them.
    loadSpriteFrame();
    playJumpAction(getJump2Action());
    setTag(kSpriteTag);
    initPet();
    return true;
}

void PlayerSprite::loadSpriteFrame() {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    for (const char* list : kFrameLists) cache.addFramesFromFile(list);
    shieldSprite = nullptr;
    for (const char* file : kCutPictures) {
        SpriteFrame* whole = cache.frameForPicture(file);
        // A picture that cannot be found is skipped and the other one is still cut.
        if (!whole) continue;
        Rect cut(0, 0, kCutWidth, kCutHeight);
        // The 99 by 97 piece is stored under the picture's file name, which is how getHurtAction
        // asks for player_hurt.png.
        cache.addFrame(SpriteFrame::create(file, whole->textureFile(), cut, false, {}, cut.size));
    }
}

// ---- Animations ----------------------------------------------------------------------

void PlayerSprite::playJumpAction(Action* action) {
    // Everything running on the sprite is stopped, not only its last animation. A null action
    // therefore just stops it.
    stopAllActions();
    if (action) runAction(action);
}

void PlayerSprite::playRunAction() {
    // A jumpCount other than 0 selects the jump loop, so an attack or hurt that ends in mid-air
    // does not fall into running.
    playJumpAction(jumpCount != 0 ? getJumpAction() : getRunAction());
}

Action* PlayerSprite::getRunAction() {
    return tagged(RepeatForever::create(runnerAnimate("run%d.png", 1, 10, 0.05f)), kRunTag);
}

Action* PlayerSprite::getJumpAction() {
    return RepeatForever::create(runnerAnimate("jump_%d.png", 1, 4, 0.15f));
}

Action* PlayerSprite::getJump2Action() {
    return runnerAnimate("jump_%d.png", 11, 18, 0.05f);
}

Action* PlayerSprite::getFlyAction() {
    return tagged(RepeatForever::create(runnerAnimate("fly%d.png", 1, 3, 0.07f)), kFlyTag);
}

Action* PlayerSprite::getAttAction() {
    Animate* forward = runnerAnimate("att%d.png", 1, 6, 0.05f);
    // The six frames play forward and then backward at 0.05 seconds each, 0.6 seconds in all,
    // before the callback hands over to the run or jump loop.
    FiniteTimeAction* back = forward->reverse();
    return tagged(Sequence::create(forward, back, CallFunc::create([this] { playRunAction(); })), kAttackTag);
}

Action* PlayerSprite::getHurtAction() {
    Animate* hurt = Animate::create(runnerAnimation(std::vector<std::string>{"player_hurt.png"}, 0.1f));
    return Sequence::create(hurt, CallFunc::create([this] { playRunAction(); }));
}

Action* PlayerSprite::getPlayerLoadAction() {
    return Sequence::create(runnerAnimate("playerLoad%d.png", 1, 3, 0.06f),
                            CallFunc::create([this] { playRunAction(); }));
}

Action* PlayerSprite::getPetRunAction() {
    return tagged(RepeatForever::create(runnerAnimate("petRun%d.png", 1, 8, 0.1f)), kPetRunTag);
}

Action* PlayerSprite::getPetLightAction() {
    // A loop cannot follow in a sequence, so the end starts it on the target.
    return Sequence::create(runnerAnimate("petLight%d.png", 1, 5, 0.15f), CallFunc::create([this](Node* pet) {
                                pet->runAction(getPetRunAction());
                            }));
}

Action* PlayerSprite::getPetMoveAction() {
    // The pet sinks 50 units in 2 seconds and rises by the same amount, so each 4 second round
    // ends where it began and the loop does not drift.
    MoveBy* down = MoveBy::create(2, Vec2(0, -50));
    return RepeatForever::create(Sequence::create(down, down->reverse()));
}

// ---- Pet and shield ------------------------------------------------------------------

void PlayerSprite::initPet() {
    Sprite* pet = Sprite::create();
    pet->runAction(getPetRunAction());
    pet->setAnchorPoint(Vec2(0, 0));
    pet->setPosition(kPetPosition);
    // Runs alongside the frame loop started above: one changes the picture, the other the
    // position.
    pet->runAction(getPetMoveAction());
    petSprite = pet;  // drops the hold on an earlier pet
}

void PlayerSprite::addProtect() {
    // An earlier shield goes first, even one still breaking, so the player carries at most one.
    if (shieldSprite) removeChild(shieldSprite, true);
    Sprite* shield = Sprite::create();
    shield->setAnchorPoint(Vec2(0.4f, 0.5f));
    shield->setPosition(50, 50);
    shield->runAction(RepeatForever::create(runnerAnimate("protect (%d).png", kShieldFrame, kShieldFrame, 0.1f)));
    // Grows from nothing to 1.2 times its size in 0.2 seconds.
    shield->setScale(0);
    shield->runAction(ScaleTo::create(0.2f, 1.2f));
    addChild(shield);
    shieldSprite = shield;
}

void PlayerSprite::protectBroken() {
    if (!shieldSprite) return;
    playRunnerEffect("broken.mp3");
    // shieldSprite stays set during the four breaking frames, about 0.28 seconds, so the menu's
    // shield button raises no new one until deleteCallBack has cleared it.
    shieldSprite->runAction(Sequence::create(runnerAnimate("broken%d.png", 1, 4, 0.07f),
                                             CallFunc::create([this](Node* shield) { deleteCallBack(shield); })));
}

void PlayerSprite::deleteCallBack(Node* shield) {
    // Cleared only if it still names this shield, so a newer one is kept. This comes before the
    // removal, which may destroy the sprite.
    if (shieldSprite == shield) shieldSprite = nullptr;
    if (shield && shield->getParent() == this) removeChild(shield, true);
}
