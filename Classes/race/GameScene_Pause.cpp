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
#include "app/iTools.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Input
void GameScene::keyBackClicked() {
    if (!pauseMenu || !pauseMenu->isEnabled()) return;
    pauseByBackKey();
}

// [SECTION] Pause

namespace {
void playPauseClick() {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/MouseClick.ogg");
}
}  // namespace

void GameScene::callbackPause() { pauseWithOverlay(PauseMusic::First); }

void GameScene::pauseOnReturn() {
    if (isDIanhua && teacheIsOver && gameLayer) gameLayer->callbackPause();
}

void GameScene::callbackPause(Node*) { pauseWithOverlay(PauseMusic::AfterTilt); }

void GameScene::pauseByBackKey() { pauseWithOverlay(PauseMusic::Untouched); }

void GameScene::pauseWithOverlay(PauseMusic music) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (music == PauseMusic::First) audio.pauseBackgroundMusic();
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(false);
    if (music == PauseMusic::AfterTilt) audio.pauseBackgroundMusic();
    isStarted = true;
    Node* scene = getParent();
    PauseLayer* overlay = scene ? dynamic_cast<PauseLayer*>(scene->getChildByTag(kPauseOverlayTag)) : nullptr;
    if (overlay)
        overlay->open();
    else
        engine::logLine("pause: the race scene has no pause overlay");
    skillButton->setEnabled(false);
    pauseMenu->setEnabled(false);
    setTouchEnabled(false);
    // The HUD's menus are served before the overlay: without this the item
    // button would spend a dash item on the frozen race.
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
    // An interrupted countdown is abandoned; continue starts a new one.
    countdownSprite->stopAllActions();
}

void GameScene::callPause() {
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(false);
    isStarted = true;
    skillButton->setEnabled(false);
    pauseMenu->setEnabled(false);
    rightButton->setEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
    countdownSprite->stopAllActions();
}

void GameScene::callPlay() {
    mubiaoScore = fenshu;
    playPauseClick();
    setAccelerometerEnabled(true);
    isStarted = true;
    skillButton->setEnabled(true);
    rightButton->setEnabled(true);
    setTouchEnabled(true);
    setRaceNodesPaused(false);
    setHudEffectsPaused(false);
    countdownSprite->stopAllActions();
}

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
