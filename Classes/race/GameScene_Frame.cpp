// GameScene, per-frame update:
// One race frame, in this order: item button, tutorial lane prompts, a
// pending pause request, race-world checks, speed, contact sparks, enemies
// and rams, riding height, scroll (with the distance spawns once the boat
// rides at its height), boat height, enemy and obstacle spawns, stage end,
// boat position, energy, achievement popup, HUD counters. Then the scrolling:
// the water tiles with their wrap-around and the five plain movers.
// Decisions:
// - dt is not used: the race counts frames.
// - A pending pause request freezes the race like the other pauses do (the
//   race layer, its children, the boat's, every enemy's and pole's
//   children) and turns the item button and the lane controls off, so the
//   frozen race cannot spend a dash item; the frame then runs on once.
// - A pause request waits for the race-start end of the first countdown
//   (like the Back key): honoured earlier, the countdown would run on over
//   the frozen race and its end hand touch, the pause menu and the controls
//   back under the overlay.
// - The item button is on only while a dash item is held and the controls
//   are on.
// - The scrape sound's random draw is made only when sound effects are on.
// - Each race-world call is told to worldCallProbe first (tests watch the
//   order); an empty probe costs one test.
// - An achievement popup whose animation no set holds goes straight to its
//   end callback, so the popup cannot hang.
// - A stage ends once: no stage-end countdown starts while a boss, bonus-coin
//   or stage-change phase runs or is scheduled (the tutorial's held stage
//   start would otherwise end the stage again every 241 frames, piling up
//   overlays and warnings and restarting the boss phase before the boss
//   enters). The tutorial holds only its first stage's start at 30000 (the
//   first stage lasts to a score of 70000); later stages are measured from
//   the end of the stage change, as outside the tutorial. A stage end takes
//   any earlier overlay or warning off the HUD before it makes its own.
//
// Index: Per-frame update / Scrolling
#include "race/GameScene.h"

#include <algorithm>

#include "race/Hero.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "base/Saturate.h"
#include "base/Random.h"
#include "action/ProgressActions.h"
#include "app/iTools.h"
#include "audio/AudioEngine.h"
#include "frontend/Chengjiu.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Per-frame update

namespace {
float windowHeight() { return engine::Director::shared().getWinSize().height; }

// An earlier stage's overlay or warning still on the HUD goes before the
// stage end makes its own, so none is ever left behind.
template <class T>
void takeOffHud(T*& node) {
    if (!node) return;
    node->stopAllActions();
    node->removeFromParent();
    node = nullptr;
}

template <class T>
void moveDown(const engine::RefList<T>& objects, float distance, GameScene* race) {
    const bool teaching = GameScene::teacheIsOver == 0;
    for (T* o : objects) {
        if (teaching) race->teachMoverPrompt(o);
        const Vec2 p = o->getPosition();
        o->setPosition(p.x, p.y - distance);
    }
}
}  // namespace

void GameScene::step(float) {
    Hero* b = boat_;
    if (!b) return;
    if (itemButton) itemButton->setEnabled(daoju4Count > 0 && areControlsEnabled());
    if (teacheIsOver == 0) teachLanePrompts();
    if (isPause && isStarted) {
        isPause = false;
        honourPauseRequest();
    }

    traceCall("bulletLogic");
    b->bulletLogic();
    traceCall("moneyLogic");
    moneyLogic();
    traceCall("daojuLogic");
    daojuLogic();
    traceCall("dropLogic");
    dropLogic(true);
    traceCall("crowLogic");
    crowLogic();
    traceCall("qiziLogic");
    qiziLogic();
    if (b->isBoost) {
        traceCall("moneyIsFlay");
        moneyIsFlay();
    }

    updateSpeed();
    if (!b->isScraping)
        for (auto& spark : b->sparkSprites)
            if (spark) spark->setVisible(false);
    b->isScraping = false;
    enemyLoop();
    updateRestHeight();
    scrollCourse();
    boatPos.y = static_cast<float>(static_cast<double>(boatPos.y) + static_cast<double>(carSpeed) / 60);
    spawnByScore();
    stageEnd();
    if (!b->isMoving)
        b->setPosition(boatPos);
    else
        boatPos.x = b->getPositionX();
    updateEnergy();
    checkPopup();
    rollHudCounters();
}

void GameScene::honourPauseRequest() {
    Node* scene = getParent();
    Node* overlay = scene ? scene->getChildByTag(kPauseOverlayTag) : nullptr;
    if (overlay)
        overlay->setVisible(true);
    else
        engine::logLine("pause request: the race scene has no pause overlay");
    if (skillButton) skillButton->setEnabled(false);
    if (pauseMenu) pauseMenu->setEnabled(false);
    setTouchEnabled(false);
    setControlsEnabled(false);
    setRaceNodesPaused(true);
    setHudEffectsPaused(true);
}

void GameScene::updateSpeed() {
    const Hero* b = boat_;
    float& cs = carSpeed;
    const float cm = carSpeedMax;
    if (b->isBoost) {
        if (fullBoostTime > 0) {
            --fullBoostTime;
            maxCarSpeed = isJumpCard ? cm * 15 : cm * 4;
        } else {
            maxCarSpeed = cm + cm;
        }
        if (b->boostTime > 80) {
            cs += isJumpCard ? 100 : 10;
            if (cs >= maxCarSpeed) cs = maxCarSpeed;
        } else {
            cs -= 10;
            if (cs <= cm) cs = cm;
        }
    } else if (cs < cm) {
        if (cs <= 0) cs = 0;
        cs += 2.5f;  // no upper clamp in this frame
    } else {
        cs -= isJumpCard ? 20 : 10;
        if (cs <= cm) cs = cm;
    }
}

void GameScene::enemyLoop() {
    const Hero* b = boat_;
    // From the last to the first, so a removal leaves the rest in place.
    for (int i = platformArray.count() - 1; i >= 0; --i) {
        Platform* e = platformArray[static_cast<size_t>(i)];
        if (e->isVisible() && !e->isExploded) {
            if (e->isOvertaking) {
                traceCall("platformBulletLogic");
                platformBulletLogic(e);
            }
            if (!b->isJump && !b->isHitFlash && e->lane == b->lane && enemyRect(e).intersects(b->getRect()))
                judgeRam(e);
        }
        if (!e->isVisible() && !e->isCounted) {
            e->isCounted = true;
            engine::addSaturating(enemiesGone, 1);
            static const int kMarks[3][2] = {{5, 11}, {20, 12}, {200, 18}};
            for (const auto& mark : kMarks)
                if (enemiesGone == mark[0] && Chengjiu::isChengjiu[mark[1]] == 0) Chengjiu::isChengjiu[mark[1]] = 1;
        }
        const float y = e->getPositionY();
        if ((e->isOvertaking && y > 1060) || (!e->isOvertaking && y < -100) || !e->isVisible()) {
            e->removeFromParentAndCleanup(true);
            platformArray.removeAt(static_cast<size_t>(i));
            if (teacheIsOver == 0) teachEnemyState = 4;
        }
    }
}

void GameScene::judgeRam(Platform* e) {
    Hero* b = boat_;
    if (e->isPushed) {
        if (iTools::isSound0)
            engine::AudioEngine::shared().playEffect(engine::randomBelow(2) == 1 ? "Sound/jisha1.ogg"
                                                                                : "Sound/jisha0.ogg");
        b->isScraping = true;
        if (b->sparkSprites[1]) b->sparkSprites[1]->setVisible(true);
        return;
    }
    const float damage = static_cast<float>(e->ramDamage);
    if (b->getPositionY() < e->getPositionY()) {
        // Ahead: pushed up the screen, one lane to the left.
        if (b->isShield == 0) {
            b->setBlood(-damage);
            Vibarate();
            b->isHitFlash = true;
            b->hitFlashFrames = 0;
        } else {
            if (!e->isOvertaking) knockAway(e, true);
            e->isKnockedAway = true;
            Vibarate();
        }
        e->isPushed = true;
        e->lane = std::max(e->lane - 1, 0);
        e->pushRight = false;
        e->pushUp = true;
        e->pushFrames = 30;
    } else {
        // Level or behind: pushed down the screen, one lane to the right.
        if (b->isShield == 0) {
            b->isHitFlash = true;
            b->hitFlashFrames = 0;
            carSpeed = maxCarSpeed * 0.5f;
            b->setBlood(-damage);
        } else if (!e->isOvertaking) {
            knockAway(e, false);
        }
        e->isPushed = true;
        e->pushRight = true;
        e->lane = std::min(e->lane + 1, 4);
        e->pushUp = false;
        e->pushFrames = 30;
    }
}

void GameScene::knockAway(Platform* e, bool fromAhead) {
    const bool even = engine::randomBelow(2) == 0;
    const Vec2 to(even ? 700.0f : -100.0f, 600.0f + static_cast<float>(engine::randomBelow(300)));
    engine::FiniteTimeAction* move = engine::MoveTo::create(1, to);
    if (fromAhead) move = engine::EaseOut::create(move, 2);
    e->runAction(engine::Sequence::create(move, callback(this, &GameScene::callClearqi)));
    if (fromAhead) {
        e->runAction(engine::RotateBy::create(1, even ? 720.0f : -720.0f));
    } else {
        e->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.0f)));
        e->runAction(engine::RotateBy::create(1, even ? 360.0f : -360.0f));
    }
}

void GameScene::updateRestHeight() {
    const float quarter = windowHeight() / 4;
    if (!boat_->isBoost) {
        restHeight -= 5;
        if (restHeight < quarter) restHeight = quarter;
    } else if (fullBoostTime <= 0) {
        restHeight = quarter;
    } else {
        restHeight = quarter + 75;
    }
}

void GameScene::scrollCourse() {
    const float v = carSpeed / 60;
    Hero* b = boat_;
    if (boatPos.y > restHeight) {
        boatPos.y = restHeight;
        traceCall("mapPos");
        mapPos(v);
        const float m = mapSpeed;
        traceCall("moneyPos");
        moneyPos(m);
        traceCall("daojuPos");
        daojuPos(m);
        traceCall("dropPos");
        dropPos(m);
        traceCall("crowPos");
        crowPos(m);
        traceCall("qiziPos");
        qiziPos(m);
        traceCall("bulletPos");
        b->bulletPos(v);
        traceCall("platformPos");
        platformPos(v / 7);
        engine::addSaturating(score, static_cast<int>(m));
        spawnByDistance();
    } else {
        // Still rising to the riding height: no distance spawns this frame.
        traceCall("mapPos");
        mapPos(v);
        const float m = mapSpeed;
        traceCall("platformPos");
        platformPos(v);
        traceCall("moneyPos");
        moneyPos(m);
        traceCall("dropPos");
        dropPos(m);
        traceCall("crowPos");
        crowPos(m);
        traceCall("qiziPos");
        qiziPos(m);
        traceCall("daojuPos");
        daojuPos(m);
        traceCall("bulletPos");
        b->bulletPos(v);
        engine::addSaturating(score, static_cast<int>(m));
    }
}

void GameScene::spawnByDistance() {
    const int H = static_cast<int>(windowHeight());
    if (score - lastMoneyScore >= (isBonusCoin ? H - 150 : 2 * H)) {
        traceCall("createMoney");
        createMoney();
        lastMoneyScore = score;
    }
    if (score - lastQiScore > (teacheIsOver == 0 ? 4 * H : 3 * H)) {
        traceCall("updateQi");
        updateQi();
        lastQiScore = score;
    }
    if (score - lastCrowScore > H - 100) {
        traceCall("updateCrow");
        updateCrow();
        lastCrowScore = score;
    }
}

void GameScene::spawnByScore() {
    const int H = static_cast<int>(windowHeight());
    if (score - lastCarScore >= 6 * H) {
        traceCall("intCar");
        intCar(0);
        lastCarScore = score;
    }
    // One draw every frame, whether or not the hook is due.
    const int gap = 2 * H + engine::randomBelow(480);
    if (score - lastDropsScore >= gap) {
        traceCall("updateDrops");
        updateDrops();
        lastDropsScore = score;
    }
    traceCall("showWall");
    showWall();
}

bool GameScene::stagePhaseRunning() const {
    return isScheduled("newBosss") || isScheduled("newBlend") || isScheduled("chijingbi");
}

void GameScene::stageEnd() {
    // A stage ends once: its phase, then the stage change, hold the next
    // stage's start until they are over.
    if (stagePhaseRunning()) return;
    if (teacheIsOver == 0 && tutorialHoldsStageStart_) stageStartScore = kTutorialStageStart;
    if (score - stageStartScore <= kStageDistance || isBonusCoin) return;
    const bool bossStage = levelID % 3 == 2;
    if (stageEndCount == 0) {
        if (bossStage) {
            stageEndCount = 1;
            return;
        }
        if (teachPanel)
            teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                           engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                           callback(this, &GameScene::callbackjiaoxue)));
        teachBusy = true;
        if (teachLabel) teachLabel->setString("奖励关卡");
    }
    if (++stageEndCount <= kStageEndFrames) return;

    stageEndCount = 0;
    stageStartScore = score;
    tutorialHoldsStageStart_ = false;
    takeOffHud(stageOverlay);
    stageOverlay = engine::LayerColor::create(engine::Color4{255, 255, 255, 0}, 640, 960);
    stageOverlay->setPosition(0, 0);
    if (hud_) hud_->addChild(stageOverlay, 100);
    overlayIn = 0;
    overlayOut = 255;
    overlayHold = 0;
    bonusTick = 0;
    isBossAlive = false;
    isBossBeaten = false;
    bossBlood = bossMaxBlood = bossShowBlood = 100.0f * static_cast<float>(levelID) + 400;
    if (bossStage) {
        takeOffHud(bossWarning);
        bossWarning = Sprite::create("boss_waring.png");
        bossWarning->setPosition(270, 500);
        if (hud_) hud_->addChild(bossWarning, 5);
        traceCall("schedule newBosss");
        schedule("newBosss", [this](float dt) { newBosss(dt); });
    } else {
        traceCall("schedule newBlend");
        schedule("newBlend", [this](float dt) { newBlend(dt); });
        if (teachPanel)
            teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(540, 500)),
                                                           engine::MoveTo::create(0.2f, Vec2(540, 500)),
                                                           callback(this, &GameScene::callbackjiaoxue)));
    }
}

void GameScene::updateEnergy() {
    if (!powerLineRight || !powerLineLeft) return;
    float e = powerLineRight->getPercentage() + kEnergyPerFrame;
    if (isEnergyBoost) e += kEnergyBoostPerFrame;
    if (e >= 100) {
        boat_->isSkillReady = true;
        e = 100;
        isEnergyBoost = false;
    }
    powerLineLeft->setPercentage(e);
    powerLineRight->setPercentage(e);
    if (skillReadyGlow) skillReadyGlow->setVisible(powerLineRight->getPercentage() == 100);
}

void GameScene::checkPopup() {
    if (++popupTick <= 20) return;
    popupTick = 20;
    if (popupIndex != -1 || !popupBoard) return;
    for (int i = 0; i < 19; ++i) {
        if (Chengjiu::isChengjiu[i] != 1 || isxianshiChenjiu[i] != 1) continue;
        popupIndex = i;
        if (popupBackdrop) popupBackdrop->setVisible(true);
        popupBoard->setVisible(true);
        engine::CallFunc* done = callback(this, &GameScene::callchengjiu0);
        if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed("chengjiu0"))
            popupBoard->runAction(engine::Sequence::create(a, done));
        else
            popupBoard->runAction(done);
        return;
    }
}

void GameScene::rollHudCounters() {
    if (shownCoins < levelMoney) {
        engine::addSaturating(shownCoins, 1);
        if (MoneyLabel) MoneyLabel->setString(format("%d", shownCoins));
    }
    if (shownPoints < fenshu) {
        shownPoints = std::min(engine::saturatingAdd(shownPoints, 2), fenshu);
        if (pointsLabel) pointsLabel->setString(format("%d", shownPoints));
    }
    if (shownCombo < mingci && !isComboPulse) {
        isComboPulse = true;
        engine::addSaturating(shownCombo, 1);
        if (mingciLabel) {
            mingciLabel->setString(format("X%d", shownCombo));
            mingciLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.5f),
                                                            engine::ScaleTo::create(0.2f, 1.0f),
                                                            callback(this, &GameScene::callClearQi)));
        } else {
            isComboPulse = false;
        }
        if (comboBar)
            comboBar->runAction(engine::ProgressTo::create(0.2f, 5.0f * static_cast<float>(shownCombo)));
    }
    if (comboGlow && comboBar) comboGlow->setVisible(comboBar->getPercentage() == 100);
    const engine::Size s = boat_->getContentSize();
    const Vec2 p = boat_->getPosition();
    if (jumpSprite) jumpSprite->setPosition(p.x - s.width / 2 + 46, p.y + s.height / 2 - 58);
    if (jumpSplash) jumpSplash->setPosition(p.x - s.width / 2 + 52, p.y + s.height / 2 - 190);
}

// [SECTION] Scrolling
void GameScene::mapPos(float distance) {
    mapSpeed = static_cast<float>(static_cast<double>(distance) * 1.6);
    Sprite* const* t = waterTiles;
    if (!t[0] || !t[1] || !t[2]) return;
    for (int i = 0; i < 3; ++i) t[i]->setPosition(t[i]->getPositionX(), t[i]->getPositionY() - mapSpeed);
    // On equal heights the later tile counts as the highest.
    Sprite* top = t[0]->getPositionY() > t[1]->getPositionY() ? t[0] : t[1];
    if (!(top->getPositionY() > t[2]->getPositionY())) top = t[2];
    const Vec2 at = top->getPosition();
    const float H = windowHeight();
    const float wrapLine = -1.5f * H;
    for (int i = 0; i < 3; ++i)
        if (t[i]->getPositionY() <= wrapLine) t[i]->setPosition(at.x, at.y + H);
}

void GameScene::moneyPos(float distance) { moveDown(moneyArray, distance, this); }
void GameScene::daojuPos(float distance) { moveDown(daojuArray, distance, this); }
void GameScene::qiziPos(float distance) { moveDown(qiziArray, distance, this); }

void GameScene::crowPos(float distance) {
    for (Crow* c : crowArray) c->setPosition(c->getPositionX(), c->getPositionY() - distance);
}

void GameScene::dropPos(float distance) {
    const bool teaching = teacheIsOver == 0;
    for (DropGood* o : dropArray) {
        if (teaching) teachMoverPrompt(o);
        // A rock pile the boat ran into stands still while the water moves.
        if (o->getTag() == DropGood::kRocks && o->isHit) continue;
        o->setPosition(o->getPositionX(), o->getPositionY() - distance);
    }
}
