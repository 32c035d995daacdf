// VaskPayer: task progress and the task marker, the pass and the unlock it
// brings, the lost stage, the fall, the pet's rescue and the potion revive.
//
// Decisions:
// - "taskIndex" only rises, to this stage's number + 1 (1-based: n + 2),
//   never from stage index 23, so it never passes 24.
// - The relive offer is made only when the menu has its button (it is made
//   only when potions were held at set-up); otherwise the board shows.
// - The end-of-stage board pays once (PlayVaskMenu), so a lose followed by a
//   pass (a distance target reached while the world slows after the loss)
//   only turns the board into a pass.
// - The Back key is the menu's; the play layer takes it and does nothing.
//
// Index:
//   [SECTION] Task progress
//   [SECTION] Pass
//   [SECTION] Stage lost and fall
//   [SECTION] Revives
#include "runner/VaskPayer.h"

#include "action/Actions.h"
#include "core/KeyValueStore.h"
#include "runner/PlayVaskMenu.h"
#include "runner/RunnerAnimations.h"
#include "runner/RunnerState.h"
#include "scene/ProgressTimer.h"

using namespace engine;

namespace {

constexpr float kMarkerStartX = 38;
constexpr float kMarkerSpan = 128;
constexpr float kMarkerDoneX = 166;
constexpr float kMarkerEase = 20;
constexpr int kLastUnlockingStage = 22;
constexpr int kHudZ = 50;
constexpr int kReviveZ = 500;
constexpr float kFallenBelowY = -500;
constexpr int kLifeIcons = 3;

}  // namespace

// [SECTION] Task progress

void VaskPayer::taskProgress() {
    if (!taskCounter) return;
    float f = static_cast<float>(player->*taskCounter) / static_cast<float>(taskTarget);
    float goal;
    if (f < 1) {
        goal = kMarkerStartX + kMarkerSpan * f;
    } else {
        if (!isReviving && !isWon && player->jumpCount == 0 && !isAttacking) startPass();
        if (!taskDoneStamp) {
            taskDoneStamp = Sprite::create("taskTypeDone.png");
            taskDoneStamp->setAnchorPoint(Vec2(0, 1));
            taskDoneStamp->setPosition(taskIcon->getPosition());
            taskDoneStamp->setScale(5);
            taskDoneStamp->runAction(ScaleTo::create(0.3f, 1.0f));
            taskBoard->addChild(taskDoneStamp);
        }
        goal = kMarkerDoneX;
    }
    float x = taskMarker->getPositionX();
    if (goal > x) taskMarker->setPositionX(x + (goal - x) / kMarkerEase);
}

bool VaskPayer::isGameWinOrLose() {
    bool met = taskCounter && taskTarget <= player->*taskCounter;
    if (met) raiseTaskIndex();
    return met;
}

void VaskPayer::raiseTaskIndex() {
    KeyValueStore& store = KeyValueStore::shared();
    int open = store.getInt(kKeyTaskIndex, kTaskIndexAbsent);
    if (open <= stageIndex + 1 && stageIndex <= kLastUnlockingStage) store.setInt(kKeyTaskIndex, stageIndex + 2);
}

// [SECTION] Pass

void VaskPayer::startPass() {
    raiseTaskIndex();
    powerBar->setPercentage(0);
    player->bigFrames = 0;
    isWon = true;
    winSteps = 0;
    isReviving = true;
    if (Sprite* pet = player->petSprite.get()) pet->runAction(MoveTo::create(2, Vec2(1000, 500)));
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { winStep(); }),
                               DelayTime::create(0.2f), CallFunc::create([this] { winStep(); })));
}

void VaskPayer::winStep() {
    if (winSteps == 0) {
        player->runAction(MoveBy::create(2, Vec2(700, 0)));
    } else if (winSteps == 1) {
        isOver = true;
        if (PlayVaskMenu* m = menu()) m->showOverBoard(true);
    }
    ++winSteps;
}

// [SECTION] Stage lost and fall

void VaskPayer::isGameover(Node* node) {
    for (int i = 0; i < kLifeIcons; ++i)
        if (Node* icon = getChildByTag(kLifeIconTag + i)) icon->setVisible(i < player->lifeCount);
    fireLayer->removeAllChildren();
    warningLayer->removeAllChildren();

    Sprite* body = Sprite::create("player_hurt.png");
    body->setAnchorPoint(Vec2(0.5f, 0.2f));
    body->setPosition(player->getPositionX() - node->getPositionX(), player->getPositionY());
    node->addChild(body, kHudZ);

    KeyValueStore& store = KeyValueStore::shared();
    PlayVaskMenu* m = menu();
    if (!store.getBool(kKeyIsFirstRelive, kFirstReliveAbsent) && runnerCount(kKeyBolus, kBolusAbsent) > 0 && m &&
        m->offerRelive()) {
        pauseSchedulerAndActions();
        return;
    }
    bool won = isGameWinOrLose();
    if (m) m->showOverBoard(won);
    isOver = true;
}

void VaskPayer::fallCheck() {
    if (player->getPositionY() >= kFallenBelowY || isOver || player->lifeCount == 0) return;
    if (player->petSprite) {
        isReviving = true;
        player->setPositionY(kRevivePlayerY);
        addReliveSprite();
    } else {
        player->lifeCount = 0;
        isGameover(this);
    }
    player->jumpCount = 0;
    player->playJumpAction(player->getRunAction());
}

// [SECTION] Revives

void VaskPayer::addReviveAnimation() {
    reviveSprite = Sprite::create();
    reviveSprite->setAnchorPoint(Vec2(0.5f, 0));
    reviveSprite->setPosition(230, 130);
    addChild(reviveSprite, kReviveZ);
    reviveSprite->runAction(Sequence::create(DelayTime::create(1.3f), CallFunc::create([this] { reliveCall(); }),
                                             runnerAnimate("revive (%d).png", 1, 15, 0.1f),
                                             CallFunc::create([this](Node* n) { deleteNodeCallBack(n); })));
}

void VaskPayer::addReliveSprite() {
    fireLayer->removeAllChildren();
    warningLayer->removeAllChildren();
    if (Sprite* pet = player->petSprite.get()) {
        pet->runAction(MoveTo::create(0.8f, Vec2(370, 170)));
        pet->runAction(ScaleTo::create(0.8f, 1.7f));
    }
    player->setVisible(false);
    addReviveAnimation();
}

void VaskPayer::addReliveSprite2() {
    playRunnerEffect("addLife.mp3");
    fireLayer->removeAllChildren();
    warningLayer->removeAllChildren();
    player->setVisible(false);
    for (int i = 0; i < kLifeIcons; ++i) {
        if (Node* icon = getChildByTag(kLifeIconTag + i)) {
            icon->stopAllActions();
            icon->setScale(1.0f);
        }
    }
    player->lifeCount = kLifeIcons;
    addReviveAnimation();
}

void VaskPayer::deleteNodeCallBack(Node* node) {
    if (!node) return;
    RefPtr<Node> hold(node);
    removeChild(node, true);
    if (node != reviveSprite) return;
    reviveSprite = nullptr;
    player->setVisible(true);
    isReviving = false;
    if (Sprite* pet = player->petSprite.get()) {
        pet->runAction(Sequence::create(FadeOut::create(1), CallFunc::create([this](Node* n) { deleteNodeCallBack(n); })));
    }
    player->petSprite = nullptr;
}

void VaskPayer::reliveCall() { playRunnerEffect("addLife.mp3"); }

// Nothing calls it.
void VaskPayer::firstReliveCallBack() {
    runnerAddInt(kKeyBolus, kBolusAbsent, 5);
    runnerAddInt(kKeyDefense, kDefenseAbsent, 5);
    isReviving = true;
    player->setPositionY(kRevivePlayerY);
    addReliveSprite2();
}

void VaskPayer::keyBackClicked() {}
