// GameScene, stage cycle:
// The boss phase (newBosss), the bonus-coin phase (newBlend) and the stage
// change (chijingbi), each a per-frame schedule of the race layer that ends
// by unscheduling itself and scheduling the next; they run after the race's
// own frame update in every tick and share the white stage overlay.
// Decisions:
// - dt is not used: the phases count ticks.
// - A player bullet counts as in the air while it is visible: hidden ones
//   wait in the array for their owner's removal, and stopping the volley for
//   them would cut a volley that has no bullet on screen.
// - Drop waves draw, per obstacle: lane, kind (even: mine), then the rock
//   picture (even: "rock01.png") for a rock pile only.
// - The boss's exit starts once per boss (isBossLeaving); later ticks of the
//   running-down bar do not restart it.
// - The overlay's opacity is clamped to 0..255 when set; the boss phase's
//   falling counter dips below 0 for a tick before it is reset.
// - Pointers to nodes this section removes (the boss, its warning, the
//   overlay at the end of the stage change) are cleared at once.
// - A theme picture that cannot be loaded still gives an (empty) tile, so
//   the scrolling keeps its three tiles; the loader logs the name.
//
// Index: Stage cycle / Boss phase / Bonus-coin phase / Stage change
#include "race/GameScene.h"

#include <algorithm>

#include "race/Hero.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "base/Random.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Stage cycle
namespace {
// Five lanes, 0 to 4, with centres at 110, 190, 270, 350 and 430.
constexpr float kLaneX0 = 110, kLaneStep = 80;
constexpr float kStageFadeSeconds = 0.6f;
constexpr float kCoinFadeSeconds = 0.9f;
// Must not be less than 138. From 255 the overlay starts to fall on hold tick 11 and first reaches
// 0 or less on tick 138; bossEnters needs both that and an exact match with this count, so a
// smaller value would never bring the boss in.
constexpr int kBossEntryHold = 160;
constexpr int kStageChangeHold = 50;
// Ticks of full white before the overlay starts to clear, in the boss phase as well as the bonus
// phase.
constexpr int kBonusHold = 10;

void setOverlayOpacity(engine::LayerColor* overlay, int value) {
    // Without the clamp a value of -1 would wrap to 255 in the cast and flash full white. A null
    // overlay is accepted because the end of the stage change removes it.
    if (overlay) overlay->setOpacity(static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

float laneX(int lane) { return kLaneX0 + kLaneStep * static_cast<float>(lane); }

// Fades the node out and hides it through the race's fade-end callback.
void fadeAndHide(GameScene* race, Node* node, float seconds) {
    node->runAction(engine::Sequence::create(engine::FadeOut::create(seconds),
                                             callback(race, &GameScene::callclearChangjing)));
}

// Starts a fade on the objects still showing and leaves the list itself unchanged; they are hidden
// at the end of the fade, not removed.
template <class T>
void fadeVisible(GameScene* race, const engine::RefList<T>& objects) {
    for (T* o : objects)
        if (o->isVisible()) fadeAndHide(race, o, kStageFadeSeconds);
}

void hideEnemyBullets() {
    // The bullets vanish at once but stay in the array, so code that walks it must still test
    // their visibility.
    for (Bullet* b : Platform::bulletArray) b->setVisible(false);
}

// Callers run this once per visible bullet. Repeating it changes nothing more, and with no bullet
// showing it is not called and the volley goes on.
void stopVolley(Hero* boat) {
    if (!boat) return;
    boat->isFire = false;
    if (boat->gun0) boat->gun0->setOpacity(0);
    if (boat->gun1) boat->gun1->setOpacity(0);
}

// Overwrites any boost time still running instead of adding to it; bonusEnds uses this to cut a
// long boost short.
void requestFullBoost(Hero* boat, int frames) {
    if (!boat) return;
    boat->boostStart = true;
    boat->boostTime = frames;
    boat->isSmallBoost = false;
}
}  // namespace

const char* GameScene::bossAnimationOf(int stage) {
    // Adding 9 before the second remainder keeps a negative stage in 0..8: -1 gives 8. Stage 11
    // gives 2 and therefore "feiji".
    switch (((stage % 9) + 9) % 9) {
        case 2: return "feiji";
        case 5: return "feiji1";
        default: return "feiji2";
    }
}

void GameScene::showBossBar(Sprite* bar, float value) const {
    if (!bar) return;
    // A value of 300 with a maximum of 600 gives half of kBossBarWidth. A maximum of 0 gives an
    // empty bar instead of a division by zero.
    float width = bossMaxBlood > 0 ? value / bossMaxBlood * kBossBarWidth : 0;
    width = std::clamp(width, 0.0f, kBossBarWidth);
    const engine::Rect r = bar->getTextureRect();
    // Only the width changes, so the bar is cropped rather than squeezed, and its left anchor
    // keeps that edge in place.
    bar->setTextureRect(engine::Rect(r.origin.x, r.origin.y, width, r.size.height));
}

// [SECTION] Boss phase
void GameScene::newBosss(float) {
    // Runs once per tick in three stretches: the overlay whitens, holds, then clears for the
    // fight. Nothing here ends the phase; callClearBoss does that once the beaten boss has flown
    // off. Keeping stageStartScore equal to score stops the new stage's distance from building up
    // meanwhile.
    stageStartScore = score;
    // True on the first tick only, as overlayIn rises from then on. Whoever schedules the phase
    // must have set it to 0.
    if (overlayIn == 0) clearWaterForBoss();
    overlayIn += 2;
    if (overlayIn <= 254) {
        // Moving the markers along with score keeps the distance since each last spawn at 0, so no
        // backlog has built up when they are released.
        lastMoneyScore = lastQiScore = lastCarScore = lastDropsScore = lastBossDropScore = score;
        setOverlayOpacity(stageOverlay, overlayIn);
        return;
    }
    // lastBossDropScore is no longer carried along here, so the distance to the boss's first drop
    // wave starts to count.
    lastQiScore = lastCarScore = lastDropsScore = score;
    // Pinned so that the next tick gives 257 and skips the whitening branch again.
    overlayIn = 255;
    setOverlayOpacity(stageOverlay, overlayOut);
    if (++overlayHold > kBonusHold) overlayOut -= 2;
    // The exact match makes the boss enter once, 160 ticks after full white, when the view has
    // already cleared.
    if (overlayOut <= 0 && overlayHold == kBossEntryHold) bossEnters();
    if (isBossAlive) updateBoss();
    if (score - lastBossDropScore > kBossDropDistance) {
        // The marker moves on even when no wave may be dropped, so a boss that becomes active late
        // does not release one immediately for distance covered before.
        lastBossDropScore = score;
        if (isBossAlive && !isBossBeaten) dropWave();
    }
    if (overlayOut <= 0) {
        overlayOut = 0;
        if (stageOverlay) stageOverlay->setVisible(false);
    }
}

// Empties the water while the overlay whitens. Enemies are disarmed and their guns hidden at once,
// while the hulls take 0.6 seconds to fade.
void GameScene::clearWaterForBoss() {
    fadeVisible(this, dropArray);
    for (Platform* e : platformArray) {
        if (!e->isVisible()) continue;
        e->isArmed = false;
        if (e->gunSprite) e->gunSprite->setOpacity(0);
        fadeAndHide(this, e, kStageFadeSeconds);
    }
    hideEnemyBullets();
    for (Bullet* b : Hero::bulletArray) {
        if (!b->isVisible()) continue;
        stopVolley(boat_);
        fadeAndHide(this, b, kStageFadeSeconds);
    }
    fadeVisible(this, qiziArray);
    fadeVisible(this, moneyArray);
    fadeVisible(this, daojuArray);
}

// Slides the bars in and sends the boss up from below the screen. isBossAlive stays false here, so
// newBosss neither eases the bar nor drops waves on account of this call; feijidiaoluo runs when
// the three second flight ends.
void GameScene::bossEnters() {
    const float seconds = 0.5f;
    if (bossBoard) bossBoard->runAction(engine::MoveTo::create(seconds, Vec2(326, 925)));
    if (bossShowBar) bossShowBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 949)));
    if (bossBloodBar) bossBloodBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 949)));
    isBossAlive = false;
    isBossBeaten = false;
    isBossLeaving = false;
    if (bossWarning) {
        bossWarning->stopAllActions();
        bossWarning->removeFromParent();
        bossWarning = nullptr;
    }
    // Overwriting the pointer alone would leave the old boss on the layer with nothing left to
    // remove it.
    if (bossSprite) removeChild(bossSprite, true);  // a boss left from before
    bossSprite = frameSprite("boss01.png");
    bossSprite->setPosition(270, -200);
    addChild(bossSprite, 100);
    loopAnimation(bossSprite, bossAnimationOf(levelID));
    bossSprite->runAction(engine::Sequence::create(engine::MoveTo::create(3, Vec2(270, 750)),
                                                   callback(this, &GameScene::feijidiaoluo)));
}

void GameScene::dropObstacleRow(float y) {
    for (int i = 0; i < 2; ++i) {
        // One obstacle goes to lane 0 or 1 and the other to lane 2, 3 or 4, so they never share a
        // lane and three of the five stay open.
        const int lane = i == 0 ? engine::randomBelow(2) : 2 + engine::randomBelow(3);
        const bool mine = engine::randomBelow(2) == 0;
        const char* picture = "zhadan_01.png";
        if (!mine) picture = engine::randomBelow(2) == 0 ? "rock01.png" : "rock02.png";
        DropGood* o = DropGood::DropGoodWithSpriteFrameName(picture);
        const int tag = mine ? DropGood::kMine : DropGood::kRocks;
        o->setTag(tag);
        o->setType(tag);
        o->lane = lane;
        o->setPosition(laneX(lane), y);
        addChild(o);
        dropArray.add(o);
        if (mine) loopAnimation(o, "djshuilei");
    }
}

// Two obstacle rows 600 apart with a charge item midway. The item's lane is drawn freely, as the
// 300 on either side keeps it clear of the rows.
void GameScene::dropWave() {
    dropObstacleRow(700);
    Daoju* item = Daoju::DaojuWithSpriteFrameName("Boss-gun_01.png");
    item->setTag(Daoju::kWeaponCharge);
    addChild(item, 0);
    item->lane = engine::randomBelow(5);
    item->setPosition(laneX(item->lane), 1000);
    loopAnimation(item, "djchong");
    daojuArray.add(item);
    dropObstacleRow(1300);
}

// A negative delta is damage. Only the real bar is redrawn; bossShowBlood is left behind for
// updateBoss to ease after it, and a defeat is noticed there too.
void GameScene::setBlood(float delta) {
    bossBlood += delta;
    if (bossBlood <= 0) bossBlood = 0;
    showBossBar(bossBloodBar, bossBlood);
}

void GameScene::updateBoss() {
    // Equal values mean nothing to ease. After a defeat this also ends the work once both have
    // reached 0.
    if (bossShowBlood == bossBlood) return;
    const bool beaten = bossBlood <= 0;
    if (beaten) isBossBeaten = true;
    bool leave = false;
    bool positive = true;
    if (bossShowBlood > bossBlood) {
        // Closes a thirtieth of the gap per tick: with 470 HP left and 500 shown, the bar goes to
        // 499. The steps shrink with the gap, so the extra 1 below is what lets a beaten boss's
        // bar reach the end.
        bossShowBlood -= (bossShowBlood - bossBlood) / 30;
        if (bossShowBlood < 5) bossShowBlood -= 1;
        if (beaten) bossShowBlood -= 1;
        if (bossShowBlood <= 0) {
            bossShowBlood = 0;
            positive = false;
            leave = beaten;
        }
    } else {
        bossShowBlood += (bossBlood - bossShowBlood) / 30;
    }
    // Catches a bar that is nearly empty but not yet 0. A beaten boss shown at 3 drops to 2.9, 1.9
    // and then 0.9 in one tick, and leaves.
    if (positive && bossShowBlood <= 1 && beaten) leave = true;
    if (leave && !isBossLeaving && bossSprite) {
        isBossLeaving = true;
        bossSprite->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(270, 950)),
                                                       callback(this, &GameScene::callClearBoss)));
        // Runs alongside the move for the same half second, so the boss shrinks as it flies off.
        bossSprite->runAction(engine::ScaleTo::create(0.5f, 0.6f));
    }
    showBossBar(bossShowBar, bossShowBlood);
}

void GameScene::callClearBoss(Node* node) {
    // The boss itself is excluded because the next line removes it; a node already off this layer
    // is left alone.
    if (node && node != bossSprite && node->getParent() == this) removeChild(node, true);
    if (bossSprite) removeChild(bossSprite, true);
    bossSprite = nullptr;
    unschedule("newBosss");
    // The counters must be reset before newBlend starts: overlayIn at 0 triggers its clearing, and
    // overlayOut at 255 with overlayHold at 0 starts its coins.
    overlayOut = 255;
    overlayHold = 0;
    stageStartScore = score;
    overlayIn = 0;
    const float seconds = 0.5f;
    if (bossBoard) bossBoard->runAction(engine::MoveTo::create(seconds, Vec2(326, 1325)));
    if (bossShowBar) bossShowBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 1349)));
    if (bossBloodBar) bossBloodBar->runAction(engine::MoveTo::create(seconds, Vec2(209, 1349)));
    bonusTick = 0;
    isBossBeaten = false;
    isBossAlive = false;
    isBossLeaving = false;
    if (stageOverlay) stageOverlay->setVisible(true);
    // levelID is still the stage just fought, since changeStage raises it later: level 0 gives 400
    // and level 3 gives 700. Setting all three alike refills both bars and gives updateBoss
    // nothing to ease.
    bossBlood = bossMaxBlood = bossShowBlood = 100.0f * static_cast<float>(levelID) + 400;
    showBossBar(bossShowBar, bossShowBlood);
    showBossBar(bossBloodBar, bossBlood);
    schedule("newBlend", [this](float dt) { newBlend(dt); });
}

// [SECTION] Bonus-coin phase
void GameScene::newBlend(float) {
    // Counts from the first tick, whitening included, so the coins get less than the full length.
    if (++bonusTick > (isJumpCard ? kBonusTicksJumpCard : kBonusTicks)) {
        bonusEnds();
        return;
    }
    stageStartScore = score;
    if (overlayIn == 0) clearWaterForBonus();
    overlayIn += 2;
    if (overlayIn <= 254) {
        lastMoneyScore = lastQiScore = lastCarScore = lastDropsScore = score;
        setOverlayOpacity(stageOverlay, overlayIn);
        return;
    }
    lastQiScore = lastCarScore = lastDropsScore = score;
    overlayIn = 255;
    // Holds for a single tick, the first at full white, because overlayHold is raised just below.
    // The coins thus begin while the overlay still hides the water.
    if (overlayOut == 255 && overlayHold == 0) {
        isBonusCoin = true;
        bonusGridIndex = 0;
    }
    setOverlayOpacity(stageOverlay, overlayOut);
    if (++overlayHold > kBonusHold) overlayOut -= 2;
    if (overlayOut <= 0) {
        overlayOut = 0;
        if (stageOverlay) stageOverlay->setVisible(false);
    }
    // Falling by 2 from 255, overlayOut takes only odd values and meets 225 once, on hold tick 25.
    // An even number here would never match.
    if (overlayOut == 225 && !isJumpCard) requestFullBoost(boat_, 1800);
}

// Unlike the clearing before a boss, obstacles and the player's bullets disappear at once;
// enemies, flags, coins and items still fade.
void GameScene::clearWaterForBonus() {
    for (DropGood* o : dropArray)
        if (o->isVisible()) o->setVisible(false);
    for (Platform* e : platformArray) {
        if (!e->isVisible()) continue;
        e->isArmed = false;
        if (e->isOvertaking && e->gunSprite) e->gunSprite->setOpacity(0);
        fadeAndHide(this, e, kStageFadeSeconds);
    }
    hideEnemyBullets();
    for (Bullet* b : Hero::bulletArray) {
        if (!b->isVisible()) continue;
        b->setVisible(false);
        stopVolley(boat_);
    }
    fadeVisible(this, qiziArray);
    fadeVisible(this, moneyArray);
    fadeVisible(this, daojuArray);
}

// Hands over to the stage change with the counters back at their start values and the overlay
// visible again, since newBlend hid it.
void GameScene::bonusEnds() {
    unschedule("newBlend");
    stageStartScore = score;
    overlayIn = 0;
    if (stageOverlay) stageOverlay->setVisible(true);
    overlayOut = 255;
    overlayHold = 0;
    schedule("chijingbi", [this](float dt) { chijingbi(dt); });
    isBonusCoin = false;
    // Replaces what is left of the 1800 frame boost with 80 frames, about 1.3 seconds at 60 ticks
    // per second.
    if (!isJumpCard) requestFullBoost(boat_, 80);
}

// [SECTION] Stage change
void GameScene::chijingbi(float) {
    // Whitens the screen, swaps the scenery while nothing can be seen, then clears and removes the
    // overlay.
    stageStartScore = score;
    if (overlayIn == 0) {
        hideEnemyBullets();
        // The coins' 0.9 seconds are over well before full white, which takes 127 ticks to
        // approach.
        for (Money* m : moneyArray) fadeAndHide(this, m, kCoinFadeSeconds);
    }
    overlayIn += 2;
    lastQiScore = lastMoneyScore = lastCarScore = lastDropsScore = score;
    if (overlayIn <= 254) {
        setOverlayOpacity(stageOverlay, overlayIn);
    } else {
        overlayIn = 255;
        setOverlayOpacity(stageOverlay, overlayOut);
        if (overlayOut == 255) {
            // Marks the change as done so that it runs once. It also makes the value even: 127
            // steps of 2 then end exactly at 0.
            overlayOut = 254;
            changeStage();
        }
        if (++overlayHold > kStageChangeHold) overlayOut -= 2;
        if (overlayOut <= 0) {
            overlayOut = 0;
            unschedule("chijingbi");
            if (stageOverlay) {
                stageOverlay->stopAllActions();
                stageOverlay->removeFromParent();
                // From here the overlay is gone, so later phases must find a new one in
                // stageOverlay or run without it.
                stageOverlay = nullptr;
            }
        }
    }
    stageStartScore = score;
}

void GameScene::changeStage() {
    for (size_t i = Hero::bulletArray.size(); i-- > 0;) {
        Bullet* b = Hero::bulletArray[i];
        if (!b->isVisible()) continue;
        stopVolley(boat_);
        fadeAndHide(this, b, kStageFadeSeconds);
    }
    // Raised before the theme is chosen and the crows are set up again, so that both belong to the
    // new stage.
    ++levelID;
    const int t = themeOf(levelID);
    if (haiou) {
        if (t == 1) {
            haiou->setScale(0.5f);
            // Grows to full size in 2 seconds while the flight below runs for 5: from a random x
            // between 100 and 439 at the top to one between 100 and 449 below the screen.
            // callhaier follows after a further 8 or 9 seconds.
            haiou->runAction(engine::ScaleTo::create(2, 1, 1));
            const Vec2 from(100.0f + static_cast<float>(engine::randomBelow(340)), 960);
            const Vec2 to(100.0f + static_cast<float>(engine::randomBelow(350)), -200);
            const float wait = 8.0f + static_cast<float>(engine::randomBelow(2));
            haiou->runAction(engine::Sequence::create(engine::CatmullRomTo::create(5, {from, to}),
                                                      engine::DelayTime::create(wait),
                                                      callback(this, &GameScene::callhaier)));
        } else {
            haiou->setPosition(-100, 1020);
            haiou->stopAllActions();
        }
    }
    // Walking backwards keeps the remaining indexes valid while entries are removed.
    for (size_t i = crowArray.size(); i-- > 0;) {
        Crow* c = crowArray[i];
        c->stopAllActions();
        removeChild(c, true);
        crowArray.removeAt(i);
    }
    for (Sprite*& tile : waterTiles) {
        if (!tile) continue;
        tile->stopAllActions();
        removeChild(tile, true);
        tile = nullptr;
    }
    initCrow();
    updateCrow();
    lastCrowScore = score;
    static const char* const kTilePictures[3] = {"water-wave_01.png", "ui_bg.png", "water-wave_guan.png"};
    const engine::Size win = winSize();
    for (int i = 0; i < 3; ++i) {
        // t is used as an index without a check, so themeOf must return 0, 1 or 2.
        Sprite* tile = Sprite::create(kTilePictures[t]);
        tile->setAnchorPoint({0.5f, 0});
        // Bottom anchored and one window height apart, the tiles stack without a gap: 0, 960 and
        // 1920 for a height of 960.
        tile->setPosition(win.width / 2, win.height * static_cast<float>(i));
        addChild(tile, -1);
        waterTiles[i] = tile;
        if (t != 2) continue;
        Sprite* right = Sprite::create("wall01.png");
        right->setAnchorPoint({1, 0.5f});
        right->setPosition(640, win.height / 2);
        // The walls are children of the tile, so they scroll and are removed together with it.
        tile->addChild(right);
        Sprite* left = Sprite::create("wall01.png");
        left->setFlipX(true);
        left->setAnchorPoint({0, 0.5f});
        left->setPosition(0, win.height / 2);
        tile->addChild(left);
    }
}
