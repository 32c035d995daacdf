// GameScene, revive and game over.
//
// The revive offer after the boat's explosion (the ring, the paid revive,
// the activity's two reports) and the race's end under the result overlay.
//
// Index: Revive and game over
#include "race/GameScene.h"

#include <algorithm>

#include "race/Hero.h"
#include "base/Saturate.h"
#include "app/Shop.h"
#include "race/GameOverLayer.h"
#include "action/ProgressActions.h"
#include "audio/AudioEngine.h"
#include "app/iTools.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Revive and game over

namespace {
constexpr int kMaxHullLevel = 99;

// Full HP from the selected boat's hull level, bounded like the boat's own.
double fullHpFromHull() {
    const int hull = std::clamp(HeroType::dps[Hero::boatIndex(HeroType::heroType)][1], 0, kMaxHullLevel);
    return hull * 100.0 + 200.0;
}

template <class T>
void removeFromHud(T*& node) {
    if (node) node->removeFromParentAndCleanup(true);
    node = nullptr;
}
}  // namespace

int GameScene::revivePrice(int count) {
    switch (count) {
        case 0: return 200;
        case 1: return 5;
        case 2: return 20;
        default: return 0;
    }
}

void GameScene::removeReviveNodes() {
    removeFromHud(reviveDim);
    removeFromHud(reviveBoard);
    removeFromHud(reviveFuel);
    removeFromHud(reviveRingBoard);
    removeFromHud(revivePriceIcon);
    removeFromHud(reviveHeldIcon);
    removeFromHud(revivePriceLabel);
    removeFromHud(reviveHeldLabel);
    removeFromHud(reviveMenu);
    reviveBuyButton = nullptr;
    reviveDeclineButton = nullptr;
    removeFromHud(reviveRing);  // cancels its pending time-out
}

void GameScene::gamefuhuo() {
    if (raceEnded_) return;
    if (!hud_) {
        engine::logLine("revive: the race has no HUD layer, the race ends");
        gameOver();
        return;
    }
    // A second offer would leave two rings that both end the race.
    if (reviveBoard || reviveRing || reviveMenu) removeReviveNodes();
    isDIanhua = 0;
    const engine::Size win = winSize();
    reviveDim = engine::LayerColor::create(engine::Color4{0, 0, 0, 200}, win.width, win.height);
    hud_->addChild(reviveDim, 100);
    if (boat_) {
        boat_->pauseSchedulerAndActions();
        boat_->setVisible(true);
    }
    if (screenEffect) screenEffect->pauseSchedulerAndActions();

    reviveBoard = frameSprite("fuhuo_board.png");
    reviveBoard->setPosition(270, 480);
    hud_->addChild(reviveBoard, 100);
    reviveFuel = frameSprite("fuel.png");
    reviveFuel->setPosition(270, 522);
    hud_->addChild(reviveFuel, 100);
    reviveRingBoard = frameSprite("fuhuo_circle-board.png");
    reviveRingBoard->setPosition(270, 522);
    hud_->addChild(reviveRingBoard, 102);

    reviveRing = engine::ProgressTimer::create(Sprite::create("fuhuo_high-light.png"));
    reviveRing->setType(engine::ProgressTimer::Type::Radial);
    reviveRing->setPosition(270, 522);
    hud_->addChild(reviveRing, 120);
    reviveRing->setPercentage(0);
    reviveRing->runAction(engine::Sequence::create(engine::ProgressTo::create(kReviveSeconds, 100),
                                                   callback(this, &GameScene::callgameover)));

    reviveBuyButton = engine::MenuItemSprite::createWithFrameNames("fuhuo_buy_01.png", "fuhuo_buy_02.png", "",
                                                                   [this](Node* s) { buyZuanshi(s); });
    reviveBuyButton->setPosition(280, 401);
    reviveDeclineButton = engine::MenuItemSprite::createWithFrameNames("fuhuoquxiao.png", "fuhuoquxiao.png", "",
                                                                       [this](Node* s) { fuhuox(s); });
    reviveDeclineButton->setPosition(375, 605);
    reviveMenu = engine::Menu::create(reviveBuyButton, reviveDeclineButton);
    reviveMenu->setPosition(0, 0);
    hud_->addChild(reviveMenu, 101);

    int count = reviveCount;
    if (count < 0 || count > 2) {
        // The boat's explosion end caps the count at 2; nothing else should reach here.
        engine::logLine("revive: %d revives bought is out of range, priced as 2", count);
        count = std::clamp(count, 0, 2);
    }
    const char* icon = count == 0 ? "jinbi_shadow.png" : "zuanshi_shadow.png";
    revivePriceIcon = frameSprite(icon);
    revivePriceIcon->setPosition(242, 390);
    revivePriceIcon->setScale(0.8f);
    hud_->addChild(revivePriceIcon, 105);
    revivePriceLabel = engine::LabelBMFont::create(format("%d", revivePrice(count)), "price_num.fnt");
    revivePriceLabel->setAnchorPoint({0, 0.5f});
    revivePriceLabel->setPosition(279, 398);
    hud_->addChild(revivePriceLabel, 105);
    reviveHeldIcon = frameSprite(icon);
    reviveHeldIcon->setPosition(142, 618);
    reviveHeldIcon->setScale(0.8f);
    hud_->addChild(reviveHeldIcon, 105);
    reviveHeldLabel = engine::LabelBMFont::create(format("%d", count == 0 ? moneys : baoshi), "price_num.fnt");
    reviveHeldLabel->setAnchorPoint({0, 0.5f});
    reviveHeldLabel->setPosition(175, 620);
    hud_->addChild(reviveHeldLabel, 105);
}

void GameScene::buyZuanshi(Node*) {
    playClick();
    if (raceEnded_ || !isReviveOpen()) return;
    const int price = revivePrice(reviveCount);
    if (price == 0) return;
    int& held = reviveCount == 0 ? moneys : baoshi;
    if (held < price) return;  // the offer stays open, the ring runs on

    removeFromHud(reviveDim);
    held -= price;
    ++reviveCount;
    isDIanhua = 1;
    reviveMenu->setEnabled(false);

    if (boat_) {
        const double full = fullHpFromHull();
        boat_->blood = static_cast<float>(isBreakItem ? full * 0.3 : full);
        boat_->isDying = false;
    }
    Hero::isOver = false;
    isOver = false;
    removeReviveNodes();
    if (boat_) {
        boat_->isShield = 1;
        if (boat_->shieldSprite) boat_->shieldSprite->setVisible(true);
        boat_->shieldTime = kReviveShieldFrames;
    }
    isStarted = true;
    gameSaneryi();
}

void GameScene::fuhuox(Node*) {
    if (raceEnded_ || !reviveMenu) return;
    reviveMenu->setEnabled(false);
    if (reviveRing) reviveRing->stopAllActions();
    removeFromHud(reviveDim);
    gameOver();
}

void GameScene::callgameover(Node*) {
    // The buy button must not revive a race that has already ended.
    if (reviveMenu) reviveMenu->setEnabled(false);
    removeFromHud(reviveDim);
    gameOver();
}

void GameScene::sendSuccessLogic0(int value) {
    GameScene* race = gameLayer;
    Hero* boat = bird0;
    if (!race || !boat) {
        engine::logLine("nativeSuccess0 %d: no race is running", value);
        return;
    }
    if (race->raceEnded_) {
        engine::logLine("nativeSuccess0 %d: the race is already over", value);
        return;
    }
    if (baoshi > 0)
        baoshi = engine::paidSubtract(baoshi, 1);
    else
        engine::logLine("nativeSuccess0 %d: no diamond to take, the holding stays %d", value, baoshi);
    boat->blood = Hero::maxBlood;
    boat->showBlood = Hero::maxBlood;
    isOver = false;
    Hero::isOver = false;
    // A revive confirmed while the boat is dying ends the death: no
    // explosion end, no offer whose ring would end the continued race.
    if (boat->isDying || race->isReviveOpen() || boat->explosionSprite) {
        if (boat->explosionSprite) {
            boat->explosionSprite->removeFromParentAndCleanup(true);
            boat->explosionSprite = nullptr;
        }
        race->removeReviveNodes();
        boat->isDying = false;
        isDIanhua = 1;
    }
    // A pause during the first countdown would skip the race start (the
    // race-start end never runs); the pause request path waits for it too.
    if (race->isStarted)
        race->callbackPause();
    else
        engine::logLine("nativeSuccess0 %d: the race has not started, no pause", value);
    Shop::saveToRMS_isBuy(0);
}

void GameScene::sendMessageCancel0(int value) {
    GameScene* race = gameLayer;
    Hero* boat = bird0;
    if (!race || !boat) {
        engine::logLine("nativeCancel0 %d: no race is running", value);
        return;
    }
    if (race->raceEnded_ || race->isReviveOpen() || boat->explosionSprite) {
        engine::logLine("nativeCancel0 %d: the race is already ending", value);
        return;
    }
    isOver = true;
    // A boat still afloat is given no HP, so its own death freezes the race
    // before the offer opens; the offer never sits over a running race.
    if (!boat->isDying) boat->blood = 0;
    boat->explode();
    Hero::isOver = true;
}

void GameScene::gameOver() {
    if (raceEnded_) return;
    raceEnded_ = true;
    isDIanhua = 0;
    playSound("Sound/jishu.ogg");
    isOver = true;
    setTouchEnabled(false);
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    if (skillReadyGlow) skillReadyGlow->pauseSchedulerAndActions();
    if (comboGlow) comboGlow->pauseSchedulerAndActions();
    if (iTools::isMusic2) engine::AudioEngine::shared().stopBackgroundMusic();
    if (skillButton) skillButton->setEnabled(false);
    if (pauseMenu) pauseMenu->setEnabled(false);

    Node* scene = getParent();
    auto* overlay = scene ? dynamic_cast<GameOverLayer*>(scene->getChildByTag(kGameOverOverlayTag)) : nullptr;
    if (!overlay) {
        // Nothing to fill, but what the race earned and spent is still kept.
        engine::logLine("game over: the race scene has no result overlay");
        Shop::saveToRMS_isBuy(0);
        return;
    }
    overlay->setVisible(true);
    const engine::Size win = winSize();
    const engine::Color4 black{0, 0, 0, 200};
    overlay->topCurtain = engine::LayerColor::create(black, win.width + 100, win.height);
    overlay->topCurtain->setPosition(-50, win.height);
    overlay->addChild(overlay->topCurtain);
    overlay->bottomCurtain = engine::LayerColor::create(black, win.width + 100, win.height);
    overlay->bottomCurtain->setPosition(-50, -win.height);
    overlay->addChild(overlay->bottomCurtain);
    overlay->topCurtain->runAction(engine::MoveTo::create(kCurtainSeconds, Vec2(-50, win.height / 2)));
    overlay->bottomCurtain->runAction(engine::Sequence::create(
        engine::MoveTo::create(kCurtainSeconds, Vec2(-50, -win.height / 2)), engine::DelayTime::create(kCurtainHold),
        callback(this, &GameScene::zantingOver)));
}

void GameScene::zantingOver(Node*) {
    Node* scene = getParent();
    if (auto* overlay = scene ? dynamic_cast<GameOverLayer*>(scene->getChildByTag(kGameOverOverlayTag)) : nullptr)
        overlay->initMoney();
    Shop::saveToRMS_isBuy(0);
}
