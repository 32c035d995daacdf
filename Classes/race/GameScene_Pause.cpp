// GameScene, the pause.
//
// The Back key and the three overlay pauses, and the tutorial's pause and
// resume.
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "race/PauseLayer.h"
#include "audio/AudioEngine.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Input
void GameScene::keyBackClicked() {
    // A pause disables pauseMenu, so pressing Back again while it lasts ends here.
    if (!pauseMenu || !pauseMenu->isEnabled()) return;
    pauseByBackKey();
}

// [SECTION] Pause

void GameScene::callbackPause() { pauseWithOverlay(PauseMusic::First); }

void GameScene::pauseOnReturn() {
    if (isDIanhua && teacheIsOver && gameLayer) gameLayer->callbackPause();
}

void GameScene::callbackPause(Node*) { pauseWithOverlay(PauseMusic::AfterTilt); }

void GameScene::pauseByBackKey() { pauseWithOverlay(PauseMusic::Untouched); }

// First half of freezing and of resuming; callers switch their own controls before endFreezeChange
// completes it. skillButton must exist by then.
void GameScene::beginFreezeChange(bool frozen) {
    mubiaoScore = fenshu;
    playClick();
    setAccelerometerEnabled(!frozen);
    isStarted = true;
    skillButton->setEnabled(!frozen);
}

void GameScene::endFreezeChange(bool frozen) {
    setRaceNodesPaused(frozen);
    setHudEffectsPaused(frozen);
    // An interrupted countdown is abandoned; continue starts a new one.
    countdownSprite->stopAllActions();
}

// The mode decides when the background music stops: before anything else, after the tilt input is
// switched off, or not at all for the Back key.
void GameScene::pauseWithOverlay(PauseMusic music) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (music == PauseMusic::First) audio.pauseBackgroundMusic();
    beginFreezeChange(true);
    if (music == PauseMusic::AfterTilt) audio.pauseBackgroundMusic();
    Node* scene = getParent();
    // The overlay is a sibling of this layer, found by its tag under the common parent. If there
    // is none, or the tagged node has another type, the race is still frozen.
    PauseLayer* overlay = scene ? dynamic_cast<PauseLayer*>(scene->getChildByTag(kPauseOverlayTag)) : nullptr;
    if (overlay)
        overlay->open();
    else
        engine::logLine("pause: the race scene has no pause overlay");
    pauseMenu->setEnabled(false);
    setTouchEnabled(false);
    // The HUD's menus are served before the overlay: without this the item
    // button would spend a dash item on the frozen race.
    setControlsEnabled(false);
    endFreezeChange(true);
}

// Opens no overlay and leaves touch input and the music as they are, unlike pauseWithOverlay.
void GameScene::callPause() {
    beginFreezeChange(true);
    pauseMenu->setEnabled(false);
    rightButton->setEnabled(false);
    endFreezeChange(true);
}

void GameScene::callPlay() {
    beginFreezeChange(false);
    rightButton->setEnabled(true);
    setTouchEnabled(true);
    endFreezeChange(false);
}

// Goes node by node: this layer, its children, and one level deeper for the boat, the platforms
// and the poles, which covers the picture on top of each pole. Sprites hung deeper are not reached
// by these loops.
void GameScene::setRaceNodesPaused(bool paused) {
    auto apply = [paused](Node* n) {
        if (paused)
            n->pauseSchedulerAndActions();
        else
            n->resumeSchedulerAndActions();
    };
    apply(this);
    for (Node* child : getChildren()) apply(child);
    if (boat_)
        for (Node* child : boat_->getChildren()) apply(child);
    for (Platform* enemy : platformArray)
        for (Node* child : enemy->getChildren()) apply(child);
    for (Qizi* pole : qiziArray)
        for (Node* child : pole->getChildren()) apply(child);
}

void GameScene::setHudEffectsPaused(bool paused) {
    Node* effects[] = {skillReadyGlow, comboGlow, sideFlashes[0], sideFlashes[1], screenEffect};
    for (Node* n : effects) {
        if (!n) continue;
        if (paused)
            n->pauseSchedulerAndActions();
        else
            n->resumeSchedulerAndActions();
    }
}
