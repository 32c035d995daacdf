// GameScene, the countdown.
//
// The 3-2-1-GO countdown in its race-start and resume forms, and what each
// end hands back to the player.
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Countdown
void GameScene::startCountdown() {
    countdownSprite = frameSprite("daojishi-3.png");
    countdownSprite->setPosition(270, 480);
    countdownSprite->setScale(0);
    uiLayer->addChild(countdownSprite, 100);
    countdownSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.15f, 1), engine::DelayTime::create(0.5f),
        engine::ScaleTo::create(0.15f, 0), callback(this, &GameScene::callbackKaish)));
}

// Runs one beat of the countdown: grow to full size in `in` seconds, stay for `hold`, shrink to
// nothing in `out`, then call `next`, which starts the following beat. ScaleTo begins at the
// current scale, so the sprite must be at scale 0 on entry, as the previous beat leaves it. The
// sprite itself comes from startCountdown, which therefore has to run before any beat.
void GameScene::runCountdownStep(const char* picture, float wait, float in, float hold, float out,
                                 void (GameScene::*next)(Node*)) {
    countdownSprite->setDisplayFrameName(picture);
    engine::FiniteTimeAction* scaleIn = engine::ScaleTo::create(in, 1);
    engine::FiniteTimeAction* rest[] = {engine::DelayTime::create(hold), engine::ScaleTo::create(out, 0),
                                        callback(this, next)};
    // A wait of 0 leaves the delay out of the sequence. Only one branch runs, so the actions built
    // above go into a single sequence.
    if (wait > 0)
        countdownSprite->runAction(
            engine::Sequence::create(engine::DelayTime::create(wait), scaleIn, rest[0], rest[1], rest[2]));
    else
        countdownSprite->runAction(engine::Sequence::create(scaleIn, rest[0], rest[1], rest[2]));
}

// Resume form, entered with isStarted already true, so the shared callbacks pick their short
// timings: 0.5 s each for 3, 2 and 1 and 0.35 s for GO, 1.85 s in all. The race-start form takes
// 3.5 s.
void GameScene::gameSaneryi() {
    countdownSprite->setScale(0);
    runCountdownStep("daojishi-3.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish);
}

// The spawn checks compare score minus these marks with a gap, so levelling the marks with the
// score makes each gap start afresh. It is done on both the 2 and the 1, so score gained while
// counting down does not bring the first spawns closer.
void GameScene::copyScoreIntoSpawnScores() {
    lastMoneyScore = score;
    lastQiScore = score;
    lastCarScore = score;
    lastDropsScore = score;
}

void GameScene::callbackKaish(Node*) {
    if (!isStarted) {
        copyScoreIntoSpawnScores();
        runCountdownStep("daojishi-2.png", 0, 0.2f, 0.4f, 0.2f, &GameScene::callbackKaish1);
    } else {
        runCountdownStep("daojishi-2.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish1);
    }
}

void GameScene::callbackKaish1(Node*) {
    if (!isStarted) {
        copyScoreIntoSpawnScores();
        runCountdownStep("daojishi-1.png", 0, 0.2f, 0.4f, 0.2f, &GameScene::callbackKaish2);
    } else {
        runCountdownStep("daojishi-1.png", 0, 0.1f, 0.3f, 0.1f, &GameScene::callbackKaish2);
    }
}

void GameScene::callbackKaish2(Node*) {
    if (!isStarted)
        runCountdownStep("daojishi-go.png", 0, 0.05f, 0.4f, 0.15f, &GameScene::callbackKaish3);
    else
        runCountdownStep("daojishi-go.png", 0, 0.05f, 0.2f, 0.1f, &GameScene::callbackKaish3);
}

// The sprite is kept at scale 0 for the next resume. isStarted must be read before raceStartEnd
// sets it, as it is what tells the two endings apart.
void GameScene::callbackKaish3(Node*) {
    countdownSprite->setDisplayFrameName("daojishi-1.png");
    countdownSprite->setScale(0);
    if (!isStarted)
        raceStartEnd();
    else
        resumeEnd();
}

void GameScene::raceStartEnd() {
    // Taken by reference so that the stored pointers become null; the same loop in resumeEnd then
    // finds nothing to remove twice.
    for (auto& tip : itemTips) {
        if (tip) uiLayer->removeChild(tip, true);
        tip = nullptr;
    }
    setTouchEnabled(true);
    pauseMenu->setEnabled(true);
    pauseMenu->setTouchEnabled(true);
    rightButton->setEnabled(teacheIsOver != 0);
    setAccelerometerEnabled(true);
    // From here on step honours pause requests, and every later countdown takes the resume form.
    isStarted = true;
    isDIanhua = 1;
    // updateSpeed accelerates while boostTime is above 80 and brakes by 10 a frame at 80 or below.
    // The shield is given 15 less than the boost.
    if (isJumpCard) {
        bird0->boostStart = true;
        bird0->boostTime = 600;
        bird0->isSmallBoost = false;
        bird0->shieldStart = true;
        bird0->shieldTime = 585;
    }
    if (teacheIsOver == 0) {
        // Takes back the enabling above: in the tutorial the pause menu stays off while the first
        // prompt slides in.
        pauseMenu->setEnabled(false);
        openFirstTutorialPrompt();
    }
}

void GameScene::openFirstTutorialPrompt() {
    teachStep = 1;
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                   engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    // The panel needs 0.7 s to arrive, so these values are in place before callbackjiaoxue runs.
    teachBusy = true;
    teachStep = 2;
    teachLabel->setString("摇晃手机控制飙舟");
}

void GameScene::resumeEnd() {
    setControlsEnabled(true);
    rightButton->setEnabled(true);
    leftButtonItem->setEnabled(true);
    pauseMenu->setEnabled(true);
    setTouchEnabled(true);
    skillButton->setEnabled(true);
    resumeSchedulerAndActions();
    setAccelerometerEnabled(true);
    // Resuming goes level by level: the layer, its children, then the children of the boat, the
    // enemies and the poles, matching what a pause request freezes.
    for (Node* child : getChildren()) child->resumeSchedulerAndActions();
    for (Node* child : bird0->getChildren()) child->resumeSchedulerAndActions();
    for (Platform* enemy : platformArray)
        for (Node* child : enemy->getChildren()) child->resumeSchedulerAndActions();
    for (Qizi* pole : qiziArray)
        for (Node* child : pole->getChildren()) child->resumeSchedulerAndActions();
    Node* effects[] = {screenEffect, sideFlashes[0], sideFlashes[1], skillReadyGlow, comboGlow};
    for (Node* n : effects)
        if (n) n->resumeSchedulerAndActions();
    for (auto& tip : itemTips) {
        if (tip) uiLayer->removeChild(tip, true);
        tip = nullptr;
    }
}
