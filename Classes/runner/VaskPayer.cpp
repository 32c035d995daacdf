// VaskPayer: the play scene's factory, the layer's set-up, touches, the
// start countdown and the frame body with the steps that belong to no other
// file (power bar, shake, hurt blink, life icons, big mode).
//
// Index:
//   [SECTION] Factory
//   [SECTION] Set-up
//   [SECTION] Touches
//   [SECTION] Countdown and scheduled helpers
//   [SECTION] Frame body
#include "runner/VaskPayer.h"

#include <sys/time.h>

#include <cstdint>

#include "action/Actions.h"
#include "action/ProgressActions.h"
#include "assets/SpriteFrame.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/PlayVaskMenu.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"
#include "runner/VaskBackgroundScene.h"
#include "scene/LabelAtlas.h"
#include "scene/ProgressTimer.h"
#include "scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr int kHudZ = 50;
constexpr int kWarningZ = 500;
constexpr int kHurtOverlayZ = 11;
constexpr int kCountdownZ = 1000;
constexpr int kCountdownLabelZ = 100;
constexpr float kCountdownSeconds = 3;
// What is left of a countdown after whole frames of float steps: less than
// this is the end (so 3 s end on frame 180, not 181).
constexpr float kCountdownResidue = 1e-4f;

constexpr const char* kFirstLists[] = {"revive.plist", "eat.plist", "fire.plist"};
constexpr const char* kSecondLists[] = {
    "root.plist",  "jump_light.plist", "enemy_att.plist", "enemy2_att.plist", "enemy3_att.plist",
    "power.plist", "load_new.plist",   "bigLoad.plist",   "firework.plist",
};
constexpr const char* kCoinPicture = "coin.png";
constexpr const char* kCoinFrames[] = {"coin1.png", "coin2.png", "coin3.png"};
constexpr float kCoinSize = 32;

const Vec2 kLifeIconPositions[] = {Vec2(245, 430), Vec2(295, 430), Vec2(345, 430)};
constexpr int kLifeIcons = 3;
constexpr int kPowerMax = 100;
constexpr int kFlightReadyPower = 98;
// Taken from the shown bar, not from power: a bar at 100 lasts about 500 frames of flight.
constexpr float kFlightDrainPerFrame = 0.2f;
constexpr float kFlightEndFallSpeed = 16;
// Length of the invulnerable time as well as of the blink, since hurtBlink ends both together.
constexpr int kBlinkFrames = 100;
constexpr float kBigStep = 0.05f;

// The parent keeps the sprite; the returned pointer is borrowed and good only while the sprite
// stays a child.
Sprite* addPicture(Node* parent, const char* file, Vec2 anchor, Vec2 position, int z) {
    Sprite* s = Sprite::create(file);
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    parent->addChild(s, z);
    return s;
}

}  // namespace

// [SECTION] Factory -----------------------------------------------------------------

Scene* VaskPayer::GameScene(int n) {
    logLine("Enter GamePlayScene::GameScene begin");
    if (n < 0 || n >= kRunnerStageCount) {
        int clamped = n < 0 ? 0 : kRunnerStageCount - 1;
        logLine("runner stage %d does not exist; stage %d opens instead", n, clamped);
        n = clamped;
    }
    Scene* scene = Scene::create();
    // The same remainder as the layer's mapType, so stages 0, 3, 6 and so on share a picture.
    VaskBackgroundScene* background = VaskBackgroundScene::create(n % 3);
    VaskPayer* layer = VaskPayer::create(n);
    // The background reads the layer's scrolling and over flags every frame; unlinked it would not
    // move.
    if (background && layer) background->gameLayer = layer;
    if (background) scene->addChild(background);
    if (layer) scene->addChild(layer);
    if (PlayVaskMenu* m = PlayVaskMenu::create()) scene->addChild(m);
    logLine("Enter GamePlayScene::GameScene end");
    return scene;
}

VaskPayer::VaskPayer(int n) : stageIndex(n), mapType(n % 3) {}

VaskPayer::~VaskPayer() = default;

VaskPayer* VaskPayer::create(int stageIndex) {
    VaskPayer* layer = new VaskPayer(stageIndex);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PlayVaskMenu* VaskPayer::menu() const {
    // The menu is a sibling found through the scene, so this gives nullptr until the layer has a
    // parent, which includes all of init.
    return parent_ ? static_cast<PlayVaskMenu*>(parent_->getChildByTag(kMenuTag)) : nullptr;
}

// The exact float comparison works because updateBigMode assigns kBigScale itself once growth has
// reached it. It is therefore false while the player is still growing and again from the first
// shrinking step.
bool VaskPayer::isBig() const { return player && player->getScale() == kBigScale; }

// [SECTION] Set-up ------------------------------------------------------------------

bool VaskPayer::init() {
    KeyValueStore& store = KeyValueStore::shared();
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    // 1. The guide runs in the first stage ever entered, and never again.
    isGuide = store.getBool(kKeyIsGuide, kGuideAbsent);
    // Written before the run is played, so leaving halfway still uses up the guide.
    if (isGuide) store.setBool(kKeyIsGuide, false);
    // 2.
    chooseChunkNames();
    // 3.
    warningLayer = Node::create();
    addChild(warningLayer, kWarningZ);
    // 4.
    const RunnerTask* task = runnerTaskFor(stageIndex);
    // runnerTaskFor gives nullptr outside the table, so the stage must already be in range here;
    // GameScene clamps it before calling create.
    taskType = task->type;
    taskTarget = task->target;
    isWon = isOver = isReviving = false;
    isScrolling = true;
    // The run opens with hurtBlink's 100 invulnerable frames. They start counting after the
    // countdown, because frameBody does not run before then.
    isInvulnerable = true;
    scrollSpeed = 7.0f;
    guideStep = frameCount = shakeFrames = blinkFrames = shownJewels = fireWarnSteps = 0;
    droppedItem = nullptr;
    lastChunk = nullptr;
    countdownLayer = nullptr;
    taskDoneStamp = nullptr;
    pauseTime = 0;
    // 5.
    for (const char* list : kFirstLists) frames.addFramesFromFile(list);
    // 6.
    fireWarning = addPicture(this, "fireWarnning.png", Vec2(0, 0.2f), Vec2(0, 100), kHudZ);
    fireWarning->setVisible(false);
    // 7.
    for (const char* list : kSecondLists) frames.addFramesFromFile(list);
    // 8.
    if (SpriteFrame* coins = frames.frameForPicture(kCoinPicture)) {
        // Cuts three 32-point squares at x 0, 32 and 64 out of the one coin picture and gives them
        // names, so they can be looked up like frames from a list.
        for (int i = 0; i < 3; ++i) {
            Rect cut(kCoinSize * i, 0, kCoinSize, kCoinSize);
            frames.addFrame(SpriteFrame::create(kCoinFrames[i], coins->textureFile(), cut, false, {}, cut.size));
        }
    }
    // 9. The set-up flame waits off screen.
    fireSprite = Sprite::create();
    fireSprite->setAnchorPoint(Vec2(0, 0.2f));
    fireSprite->setPosition(-200, 100);
    // The frame names are looked up while the animation is built, so the frame lists have to be in
    // the cache before this step.
    fireSprite->runAction(RepeatForever::create(runnerAnimate("fire (%d).png", 1, 8, 0.05f)));
    addChild(fireSprite.get(), kHudZ);
    // 10.
    setTag(kTag);
    setTouchEnabled(true);
    // 11. `chunks` is a member list.
    // 12.
    schedule("createRootSprite", [this](float dt) { createRootSprite(dt); }, 0.2f);
    scheduleUpdate();
    schedule("timer", [this](float dt) { timer(dt); }, 1.0f / 60);
    // 13.
    player = PlayerSprite::create();
    // A failed set-up makes create release the layer and return nullptr; GameScene then builds the
    // scene without it.
    if (!player) return false;
    addChild(player);
    // 14. The pet comes with a purchase, or on the guide run.
    if (store.getBool(kKeyIsPetHava, kPetHavaAbsent) || isGuide)
        addChild(player->petSprite.get(), PlayerSprite::kPetZ);
    else
        player->petSprite = nullptr;
    // 15.
    taskCounter = runnerCounterFor(taskType);
    // 16.
    createTMXTiledMap(0);
    createTMXTiledMap(0);
    // 17.
    hurtOverlay = addPicture(this, "hurt.png", Vec2(0, 0), Vec2(0, 0), kHurtOverlayZ);
    // 18.
    coinBatch = SpriteBatchNode::create(kCoinPicture, 29);
    // The batch hangs on the pet, so a stage without a pet leaves it without a parent here.
    if (player->petSprite) player->petSprite->addChild(coinBatch.get(), kHudZ);
    // 19.
    attackPicture = addPicture(this, "attMenu.png", Vec2(0.5f, 0.5f), Vec2(100, 75), kHudZ);
    attackLockPicture = addPicture(this, "attMenuLock.png", Vec2(0.5f, 0.5f), Vec2(100, 75), kHudZ);
    jumpPicture = addPicture(this, "jumpMenu.png", Vec2(0.5f, 0.5f), Vec2(700, 75), kHudZ);
    jumpLockPicture = addPicture(this, "jumpMenuLock.png", Vec2(0.5f, 0.5f), Vec2(700, 75), kHudZ);
    attackLockPicture->setVisible(false);
    jumpLockPicture->setVisible(false);
    // 20.
    taskBoard = addPicture(this, "taskBoardInGame.png", Vec2(0, 0.5f), Vec2(10, 438), kHudZ);
    taskIcon = addPicture(taskBoard, runnerTaskIconName(taskType).c_str(), Vec2(0.5f, 0.5f), Vec2(100, 40), 0);
    taskMarker = addPicture(taskBoard, "taskIndex.png", Vec2(0.5f, 0.5f), Vec2(39, 15), 0);
    taskMarker->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 1.2f), ScaleTo::create(0.2f, 1.0f))));
    // 21.
    addPicture(this, "power_bar.png", Vec2(0, 0), Vec2(296, 50), kHudZ);
    // 22. A fire hazard may start during the countdown.
    fireLayer = Node::create();
    addChild(fireLayer, kHudZ);
    addFire();
    // 23.
    powerBar = ProgressTimer::create(Sprite::create("power_progress.png"));
    powerBar->setType(ProgressTimer::Type::Bar);
    powerBar->setAnchorPoint(Vec2(0, 0));
    powerBar->setPosition(295, 50);
    // A midpoint at the left with change along x only makes the bar grow from left to right at
    // full height.
    powerBar->setMidpoint(Vec2(0, 0));
    powerBar->setBarChangeRate(Vec2(1, 0));
    powerBar->setPercentage(0);
    addChild(powerBar, kHudZ);
    // 24.
    attackCooldown = ProgressTimer::create(Sprite::create("CD.png"));
    attackCooldown->setAnchorPoint(Vec2(0.5f, 0.5f));
    attackCooldown->setPosition(100, 75);
    // Zero means ready: att refuses an attack while this percentage is anything else.
    attackCooldown->setPercentage(0);
    addChild(attackCooldown, kHudZ);
    // 25.
    Sprite* ready = getPowerSprite();
    ready->setPosition(319, 80);
    ready->setVisible(false);
    // updatePowerBar finds the sprite by this tag each frame to show or hide it.
    addChild(ready, kHudZ, kFlightReadyTag);
    // 26. Nothing shows it.
    addPicture(this, "message_board.png", Vec2(0, 1), Vec2(30, 470), kHudZ)->setVisible(false);
    // 27.
    for (int i = 0; i < kLifeIcons; ++i) {
        Sprite* icon = Sprite::create("blood.png");
        icon->setPosition(kLifeIconPositions[i]);
        // Consecutive tags let updateLifeIcons reach icon i as kLifeIconTag + i.
        addChild(icon, kHudZ, kLifeIconTag + i);
    }
    // 28.
    distanceLabel = LabelAtlas::create("0", "runNum.png", 16, 20, '0');
    jewelLabel = LabelAtlas::create("1", "runNum.png", 16, 20, '0');
    // Anchored at the left edge, so the numbers grow to the right as digits are added and their
    // start stays put.
    distanceLabel->setAnchorPoint(Vec2(0, 0.5f));
    jewelLabel->setAnchorPoint(Vec2(0, 0.5f));
    distanceLabel->setPosition(108, 435);
    jewelLabel->setPosition(108, 405);
    distanceLabel->setVisible(false);
    jewelLabel->setVisible(false);
    addChild(distanceLabel, kHudZ);
    addChild(jewelLabel, kHudZ);
    // 29. The menu handles the Back key.
    setKeypadEnabled(true);
    // 30.
    addPauseTime(kCountdownSeconds);
    return true;
}

// [SECTION] Touches -----------------------------------------------------------------

void VaskPayer::touchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Only the first touch of the event counts; a second finger landing in the same event is
    // ignored.
    int x = static_cast<int>(touches[0]->location.x);
    logLine("%d %d", x, static_cast<int>(touches[0]->location.y));
    // The left half, its middle included, attacks and the right half jumps.
    if (x <= kChunkWidth / 2)
        att(this);
    else
        jump(this);
}

void VaskPayer::touchesEnded(const std::vector<Touch*>&) {
    // Any lifted finger restores both buttons, even while the attack cooldown is still running.
    attackPicture->setVisible(true);
    jumpPicture->setVisible(true);
    attackLockPicture->setVisible(false);
    jumpLockPicture->setVisible(false);
}

void VaskPayer::att(Node*) {
    // The cooldown timer doubles as the lock, so no separate flag has to be kept in step with it.
    if (isWon || attackCooldown->getPercentage() != 0 || !player->isVisible()) return;
    if (isGuide && !guideAllowsAttack()) return;
    // Shown at once, so a second tap in the same frame is refused too.
    attackCooldown->setPercentage(100);
    attackCooldown->runAction(ProgressFromTo::create(0.5f, 100, 0));
    attackPicture->setVisible(false);
    attackLockPicture->setVisible(true);
    // The button and cooldown have already reacted by now; only the animation is withheld. In
    // flight it has to be, because playJumpAction stops every other action and would cut the
    // flight short.
    if (isOver || isReviving || isFlying) return;
    player->playJumpAction(player->getAttAction());
}

// [SECTION] Countdown and scheduled helpers ------------------------------------------

void VaskPayer::addPauseTime(float seconds) {
    pauseTime = seconds;
    // A countdown started during another replaces it instead of stacking a second dark layer on
    // top.
    if (countdownLayer) removeChild(countdownLayer, true);
    Size win = Director::shared().getWinSize();
    countdownLayer = LayerColor::create(Color4{0, 0, 0, 100}, win.width, win.height);
    LabelAtlas* digits = LabelAtlas::create(std::to_string(static_cast<int>(seconds)), "pausenum.png", 16, 22, '0');
    digits->setPosition(win.width / 2 - 15, win.height / 2);
    digits->setScale(1.5f);
    // The tag is how refreshPauseTime finds the digits again to rewrite them.
    countdownLayer->addChild(digits, kCountdownLabelZ, kCountdownLabelTag);
    addChild(countdownLayer, kCountdownZ);
}

void VaskPayer::refreshPauseTime() {
    if (!countdownLayer) return;
    auto* digits = static_cast<LabelAtlas*>(countdownLayer->getChildByTag(kCountdownLabelTag));
    if (!digits) return;
    // Comparing with exactly 0 works because update sets the time to 0 once only the residue is
    // left.
    if (pauseTime == 0) {
        removeChild(countdownLayer, true);
        // The removed layer must not be reached again; the null also lets addPauseTime know there
        // is nothing to replace.
        countdownLayer = nullptr;
    } else {
        // Rounds up to the second in progress: 2.98 shows 3 and 0.5 shows 1, so 0 is never shown.
        digits->setString(std::to_string(static_cast<int>(pauseTime) + 1));
    }
}

void VaskPayer::createRootSprite(float) {
    // A jump of height -5 with no travel dips the whole layer 5 points and brings it back within
    // 0.05 s. Run from the 0.2 s schedule, it makes the ground shake under a big player who is
    // running; jumpCount is 0 only off the air.
    if (isBig() && player->jumpCount == 0) runAction(JumpBy::create(0.05f, Vec2(0, 0), -5, 1));
}

int VaskPayer::getMillisecond() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // Multiplied in 64 bits, since present-day seconds times 1000 do not fit a 32-bit int.
    int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    // Only differences are meaningful; keep the low 32 bits, as the int does.
    return static_cast<int>(static_cast<uint32_t>(ms));
}

void VaskPayer::deleteCallBack(Node* node, int tag) {
    if (node) node->removeChildByTag(tag, true);
}

Sprite* VaskPayer::getPowerSprite() {
    Sprite* s = Sprite::create();
    // Seven frames of 0.07 s make a loop of 0.49 s. The caller has to add the sprite to a node to
    // keep it.
    s->runAction(RepeatForever::create(runnerAnimate("power%d.png", 1, 7, 0.07f)));
    return s;
}

// [SECTION] Frame body ----------------------------------------------------------------

void VaskPayer::update(float dt) {
    if (pauseTime > 0) {
        pauseTime -= dt;
        if (pauseTime < kCountdownResidue) pauseTime = 0;
        refreshPauseTime();
        // The frame that ends the countdown returns too, so play begins with the next one.
        return;
    }
    // The elapsed time is not passed on: the steps of the run count frames, so their speed follows
    // the frame rate.
    frameBody();
}

void VaskPayer::frameBody() {
    // Comes first because the shield and power bar steps read these flags. A flight or attack
    // started later in the frame reaches the flags in the next one.
    updateActionFlags();
    updateShield();
    updateCounterLabels();
    updateBigMode();
    fireRoll();
    if (isGuide) guideSteps();
    if (fireWarnSteps > 0) fireWarningSteps();
    taskProgress();
    updateLifeIcons();
    shakeScreen();
    fallCheck();
    // Before the bar step, so the bar never eases towards more than 100.
    limitPower();
    updatePowerBar();
    hurtBlink();
    ++frameCount;
    moveNodeByTime();
    movePlayer();
    enemyAttackTriggers();
    killEnemies();
}

void VaskPayer::updateActionFlags() {
    // Derived afresh from the running actions, so the flag drops by itself once the action ends or
    // is stopped.
    isFlying = player->getActionByTag(PlayerSprite::kFlyTag) != nullptr;
    isAttacking = player->getActionByTag(PlayerSprite::kAttackTag) != nullptr;
}

void VaskPayer::updateShield() {
    // The shield is hidden, not removed, and shows again when the flight or attack is over.
    if (player->shieldSprite) player->shieldSprite->setVisible(!isFlying && !isAttacking);
}

void VaskPayer::updateCounterLabels() {
    if (isOver) return;
    // Points are shown in tens: a runDistance of 1234 reads 123. The task compares the raw
    // counter, not this number.
    distanceLabel->setString(std::to_string(player->runDistance / 10));
    int jewels = player->jewelCount / 20;
    jewelLabel->setString(std::to_string(jewels));
    // The pulse below belongs to a change of the shown number; jewels that do not complete another
    // 20 leave the label alone.
    if (jewels == shownJewels) return;
    shownJewels = jewels;
    // Ends a pulse still running, so two scale actions do not pull at the label together.
    jewelLabel->stopAllActions();
    jewelLabel->setScale(1.3f);
    jewelLabel->runAction(ScaleTo::create(0.15f, 1.0f));
}

void VaskPayer::updateBigMode() {
    float scale = player->getScale();
    if (player->bigFrames > 0) {
        // The last step may pass kBigScale by less than 0.05; the next frame then sets it exactly,
        // which isBig depends on.
        player->setScale(scale < kBigScale ? scale + kBigStep : kBigScale);
        // The growing frames are part of the big-mode time, not added to it.
        --player->bigFrames;
    } else {
        // Mirrors the growth: it may dip just under 1 for one frame and then settles at exactly 1.
        player->setScale(scale > 1.0f ? scale - kBigStep : 1.0f);
    }
}

void VaskPayer::updateLifeIcons() {
    int lives = player->lifeCount;
    for (int i = 0; i < kLifeIcons; ++i)
        if (Node* icon = getChildByTag(kLifeIconTag + i)) icon->setVisible(i < lives);
    // With no life left there is no last icon to pulse.
    if (lives < 1) return;
    // The rightmost icon still lit: with 2 lives, icons 0 and 1 show and icon 1 pulses.
    Node* last = getChildByTag(lives + kLifeIconTag - 1);
    if (!last || last->getActionByTag(kLifePulseTag)) return;
    // Fewer lives beat faster. With 3 lives a step takes 0.3 s and a whole cycle 1.65 s; with 1
    // life they take 0.1 s and 0.55 s.
    float step = lives * 0.1f;
    Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(step, 1.6f), ScaleTo::create(step, 1.0f),
                                                           ScaleTo::create(step, 1.4f), ScaleTo::create(step, 1.0f),
                                                           DelayTime::create(lives * 0.15f)));
    // The check above looks for this tag; without it a new pulse would be added every frame.
    pulse->setTag(kLifePulseTag);
    last->runAction(pulse);
}

void VaskPayer::shakeScreen() {
    // Acts on even frames only, so a shake count of 10 lasts about 20 frames.
    if (frameCount % 2 != 0) return;
    Scene* scene = Director::shared().getRunningScene();
    if (shakeFrames > 0) {
        // Moves the whole scene, so background and menu shake along. A count of 3 gives -5, 5, -5
        // and then rest at 0.
        if (scene) scene->setPositionY(shakeFrames % 2 == 1 ? -5.0f : 5.0f);
        --shakeFrames;
    } else if (scene) {
        scene->setPositionY(0);
    }
}

void VaskPayer::limitPower() {
    if (player->power > kPowerMax) player->power = kPowerMax;
}

void VaskPayer::updatePowerBar() {
    float p = powerBar->getPercentage();
    Node* ready = getChildByTag(kFlightReadyTag);
    if (!isFlying) {
        float power = static_cast<float>(player->power);
        // Closes a twentieth of the gap each frame: from 0 towards 40 the bar goes to 2, then 3.9,
        // slowing as it gets near.
        if (p < power)
            p += (power - p) / 20;
        else if (p > power)
            p -= (p - power) / 20;
        // Follows the real power, not the lagging bar, so it can light up before the bar looks
        // full.
        if (ready) ready->setVisible(player->power >= kFlightReadyPower);
    } else if (!isWon) {
        if (ready) ready->setVisible(true);
        // During flight the bar itself is the fuel and power stays untouched until the bar is
        // empty. A won run skips this branch, so its flight does not run out.
        p -= kFlightDrainPerFrame;
        if (p <= 0) {
            player->fallSpeed = kFlightEndFallSpeed;
            // Left as it was, power would make the bar climb again as soon as the flight is over.
            player->power = 0;
            // Stops the flight action, so updateActionFlags finds isFlying false in the next
            // frame.
            player->playJumpAction(player->getJump2Action());
            p = 0;
        }
    }
    powerBar->setPercentage(p);
}

void VaskPayer::hurtBlink() {
    if (!isInvulnerable) {
        setHurtOpacity(0);
        return;
    }
    // The 100th frame ends the invulnerable time and resets the count for the next hit.
    if (++blinkFrames >= kBlinkFrames) {
        isInvulnerable = false;
        blinkFrames = 0;
        setHurtOpacity(0);
        return;
    }
    int v = 10 * blinkFrames;
    // Opacity rises and falls by 10 a frame: frame 25 gives 250, frame 26 turns round at 250 (260
    // is 5 past 255), and frame 51 is back at 0. A hundred frames make nearly two such waves.
    setHurtOpacity((v / 255) % 2 == 0 ? v % 255 : 255 - v % 255);
}

void VaskPayer::setHurtOpacity(int level) {
    // The levels passed in stay within 0 to 255, so the cast loses nothing.
    hurtOverlay->setOpacity(static_cast<uint8_t>(level));
    // A see-through overlay the size of the screen would still cost a full
    // blend each frame.
    hurtOverlay->setVisible(level > 0);
}
