// GameScene, tutorial:
// The guided first race, one step machine over teachStep (1 to 22, then 100,
// 101, 102). Its transitions sit in the hooks the race calls while
// teacheIsOver is 0: the control gates, the taps, the lane-change ends, the
// lane-prompt timer, the movers, the course rows, the coin spawner and the
// boat's timer ends. Each lesson lays its own objects; prompts slide in on
// the HUD panel and most freeze the race (callPause) until confirmed.
// Decisions:
// - Every panel move replaces the one still running, so two moves never
//   fight over the panel and it always ends where the latest one sends it.
// - The swipe is refused while the jump prompt's panel still moves: a jump
//   started then would freeze mid-air under the paused race and refuse every
//   later swipe, leaving the race paused for good.
// - The movers' tests use the object's y after this frame's move (the hook
//   is called before it): mapSpeed, or nothing for a rock pile the boat ran
//   into; the coin test uses the y before the move.
// - Tutorial obstacles all show the warning popup (one shared sprite, so
//   the last one laid is what is seen).
// - The hand is made once, at the left-button prompt; hiding or showing it
//   before that does nothing.
// - The special-move press at step 100 moves on only with a full energy
//   bar, so a press before it fills cannot strand the tutorial at step 101.
// - Step 20 waits for the shield to end, but a dash item pressed at the
//   step-19 prompt runs the race with a shield of its own, which can end
//   before the tap. A shield end at step 19 is remembered, and when the tap
//   finds no shield running it moves on at once, as if the end had just
//   come; the item's boost and shield are left as they are. The other
//   timer steps cannot find their end past: step 21's boost and step 101's
//   volley start only with the press the paused step waits for (a boost
//   still running at step 21 ends it instead, which moves on too).
//
// Index: Tutorial / Controls / Lesson objects
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "app/Shop.h"
#include "base/Saturate.h"
#include "base/Random.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Tutorial
namespace {
float lessonLaneX(int lane) { return 110.0f + 80.0f * static_cast<float>(lane); }

// The eleven obstacles of the obstacle lesson, row 0 nearest, cell = lane.
constexpr int kObstacleLesson[4][5] = {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 0}, {0, 1, 0, 1, 0}};
}  // namespace

void GameScene::teachSlideIn(const char* text) {
    if (!teachPanel) return;
    teachPanel->stopAllActions();
    teachPanel->setPosition(-540, 500);
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, Vec2(10, 500)),
                                                   engine::MoveTo::create(0.2f, Vec2(0, 500)),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    teachBusy = true;
    if (teachLabel) teachLabel->setString(text);
}

void GameScene::teachSlideOut(Vec2 to) {
    if (!teachPanel) return;
    teachPanel->stopAllActions();
    teachPanel->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, to), engine::MoveTo::create(0.2f, to),
                                                   callback(this, &GameScene::callbackjiaoxue)));
    teachBusy = true;
}

void GameScene::teachHideHand() {
    if (handSprite) handSprite->setVisible(false);
}

void GameScene::teachShowHand(Vec2 at) {
    if (!handSprite) return;
    handSprite->setPosition(at);
    handSprite->setVisible(true);
}

void GameScene::teachConfirm() {
    ++teachStep;
    lastQiScore = score;
    callPlay();
    teachSlideOut();
}

void GameScene::teachWarn() {
    if (!warningSprite) return;
    warningSprite->stopAllActions();
    popUp(warningSprite, Vec2(5, 460));
}

// [SECTION] Controls
bool GameScene::teachRightGate() {
    if (teachPhase < 0 && teachPhase != -2) return false;
    teachHideHand();
    callPlay();
    teachPhase = 0;
    teachSlideOut(Vec2(640, 500));
    return true;
}

bool GameScene::teachLeftGate() {
    if (teachPhase < 0 && teachPhase != -120) return false;
    teachHideHand();
    callPlay();
    teachSlideOut();
    lanePromptMode = 2;
    return true;
}

bool GameScene::teachSwipeGate() { return teachPhase == 2 && !teachBusy; }

bool GameScene::teachSkillGate() {
    if (teachStep != 100 || !boat_ || !boat_->isSkillReady) return false;
    teachHideHand();
    callPlay();
    teachStep = 101;
    teachSlideOut();
    return true;
}

void GameScene::teachItemPress() {
    teachHideHand();
    callPlay();
    teachSlideOut();
}

void GameScene::teachTap() {
    if (teachStep == 102) {
        teachEnd();
        return;
    }
    if (teachBusy) return;
    switch (teachStep) {
        case 4:
        case 7:
        case 10:
        case 13:
        case 16:
            teachConfirm();
            break;
        case 19:
            teachConfirm();
            if (teachShieldEndSeen && !isShieldRunning()) teachShieldEnded();
            break;
        case 14:
            if (teachEnemyState != 1) return;
            teachEnemyState = 3;
            lastQiScore = score;
            callPlay();
            teachSlideOut();
            break;
        default:
            break;
    }
}

void GameScene::teachLaneChangeEnded() {
    if (teachStep != 2 || teachBusy || isLaneLesson || !boat_ || boat_->lane == 2) return;
    isLaneLesson = true;
    lastQiScore = score;
    lanePromptMode = 1;
    teachSlideOut();
}

void GameScene::teachJumpStarted() {
    if (teachStep != 2 || teachBusy || teachPhase != 2) return;
    teachPhase = 3;
    callPlay();
    lastMoneyScore = lastQiScore = score;
    teachHideHand();
    teachSlideOut();
}

// The lane-button prompts, timed from the frame's start.
void GameScene::teachLanePrompts() {
    if (lanePromptMode == 1 && teachPhase < -120) {
        if (++teachPhase != -120 || teachStep != 2 || !isLaneLesson) return;
        callPause();
        if (rightButton) rightButton->setEnabled(true);
        teachSlideIn("点击按钮控制飙舟向左边移动");
        if (!handSprite && hud_) {
            handSprite = frameSprite("jiaoxue (1).png");
            hud_->addChild(handSprite, 101);
            loopAnimation(handSprite, "shou");
        }
        teachShowHand(Vec2(80, 50));
    } else if (lanePromptMode == 2 && teachPhase < 0) {
        if (++teachPhase != -2 || teachStep != 2 || !isLaneLesson) return;
        callPause();
        if (rightButton) rightButton->setEnabled(true);
        teachSlideIn("点击按钮控制飙舟向右边移动");
        teachShowHand(Vec2(500, 50));
    }
}

// The movers' prompts, one object at a time before it moves.
void GameScene::teachMoverPrompt(Node* object) {
    if (!object) return;
    const float y = object->getPositionY();
    const float newY = y - mapSpeed;
    if (auto* drop = dynamic_cast<DropGood*>(object)) {
        const float dropY = drop->getTag() == DropGood::kRocks && drop->isHit ? y : newY;
        if (teachStep == 2 && isLaneLesson && teachPhase == 1 && dropY < 700) {
            teachPhase = 2;
            callPause();
            teachSlideIn("向上动跳过阻碍");
            if (handSprite) {
                teachShowHand(Vec2(270, 480));
                handSprite->stopAllActions();
                handSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                    engine::MoveBy::create(1, Vec2(0, 120)), engine::Place::create(Vec2(270, 480)))));
            }
        } else if (teachStep == 12 && !teachBusy && dropY < 920) {
            callPause();
            teachStep = 13;
            teachSlideIn("躲避障碍物");
        }
        return;
    }
    if (teachBusy) return;
    if (dynamic_cast<Money*>(object)) {
        if (teachStep == 3 && y < 930) {
            callPause();
            teachStep = 4;
            teachSlideIn("发现宝藏啦");
        }
    } else if (dynamic_cast<Qizi*>(object)) {
        if (teachStep == 6 && newY < 850) {
            teachStep = 7;
            callPause();
            teachSlideIn("穿过旗帜获得加速");
        }
    } else if (dynamic_cast<Daoju*>(object)) {
        if (teachStep == 9 && newY < 920) {
            callPause();
            teachStep = 10;
            teachSlideIn("积分可以让你达到目标");
        } else if (teachStep == 15 && newY < 930) {
            teachStep = 16;
            callPause();
            teachSlideIn("血量不足，快补充吧");
        } else if (teachStep == 18 && newY < 930) {
            teachStep = 19;
            callPause();
            teachSlideIn("试试无敌吧");
        }
    }
}

// [SECTION] Lesson objects
void GameScene::teachObstacle(int lane, float y, int kind) {
    if (kind == 0) {
        kind = engine::randomBelow(3) + 1;
        if (kind == 3) kind = 2;
    }
    DropGood* d = addCourseObstacle(kind, lane);
    teachWarn();
    placeCourseObstacle(d, kind, Vec2(lessonLaneX(lane), y));
}

bool GameScene::teachObstacleRows(int rows, float firstY, bool mayCut) {
    for (int r = 0; r < rows; ++r)
        for (int lane = 0; lane < 5; ++lane) {
            if (mayCut && isHalfDrops && engine::randomBelow(2) == 0) return false;
            teachObstacle(lane, firstY + 750.0f * static_cast<float>(r), 0);
        }
    return true;
}

void GameScene::teachItem(int lane, float y, const char* frame, int tag, const char* animation) {
    Daoju* item = Daoju::DaojuWithSpriteFrameName(frame);
    addChild(item, 0);
    item->setTag(tag);
    item->setPosition(lessonLaneX(lane), y);
    item->lane = lane;
    loopAnimation(item, animation);
    daojuArray.add(item);
}

void GameScene::teachGate(int lane, float y) {
    // Laid like a course gate, then lifted to the lesson's height.
    const int before = qiziArray.count();
    layGate(lane, 0);
    for (int i = before; i < qiziArray.count(); ++i) {
        Qizi* pole = qiziArray.at(static_cast<size_t>(i));
        pole->setPositionY(y);
    }
}

void GameScene::teachEnemy() {
    // Built like the spawner's oncoming boat, in the middle lane.
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx6.png");
    if (!e) return;
    addChild(e, 1, 0);
    e->initCar(Platform::kOncomingKind);
    e->initBullet();
    e->setFlipY(true);
    const float h = e->getContentSize().height;
    struct Child {
        const char* frame;
        Vec2 at;
        const char* animation;
        bool flipX;
    };
    const Child children[] = {{"shuihuaB_01.png", Vec2(44, -78), "chuandi", false},
                              {"shuihuaA_01.png", Vec2(47, h - 66), "liangbian", false},
                              {"shuihuaC_01.png", Vec2(44, -15), "weibu", false},
                              {"bramvel6.png", Vec2(46, h - 58), nullptr, false},
                              {"penhuo_01.png", Vec2(11, 5), "penhuo", false},
                              {"penhuo_01.png", Vec2(76, 5), "penhuo", true}};
    for (const Child& c : children) {
        Sprite* s = frameSprite(c.frame);
        s->setPosition(c.at);
        s->setFlipX(c.flipX);
        e->addChild(s);
        if (c.animation) loopAnimation(s, c.animation);
    }
    e->setRotation(180);
    e->isOvertaking = false;
    e->lane = 2;
    e->setPosition(lessonLaneX(2), 1440);
    platformArray.add(e);
    showEnemyWarnings(lessonLaneX(2), false);
    teachWarn();
}

// What a course-row call lays while the tutorial runs.
void GameScene::teachCourseRow() {
    const float H = winSize().height;
    switch (teachStep) {
        case 2:
            if (!isLaneLesson || teachPhase != 0) return;
            teachPhase = 1;
            for (int lane = 0; lane < 5; ++lane) teachObstacle(lane, H + 100, 0);
            break;
        case 5:
            teachStep = 6;
            for (int row = 0; row < 4; ++row) teachGate(1, 1060.0f + 750.0f * static_cast<float>(row));
            break;
        case 8:
            teachStep = 9;
            for (int lane = 0; lane < 5; ++lane) {
                if (engine::randomBelow(2) == 0)
                    teachItem(lane, 1060, "combo+2_01.png", Daoju::kComboTwo, "djcom2");
                else
                    teachItem(lane, 1060, "combo+5_01.png", Daoju::kComboFive, "djcom5");
            }
            break;
        case 11:
            teachStep = 12;
            for (int row = 0; row < 4; ++row)
                for (int lane = 0; lane < 5; ++lane)
                    if (kObstacleLesson[row][lane] == 1)
                        teachObstacle(lane, H + 100 + 750.0f * static_cast<float>(row), 0);
            break;
        case 14:
            if (teachEnemyState == 0) {
                if (isHalfDrops && engine::randomBelow(2) == 0) return;
                teachEnemy();
                teachEnemyState = 1;
                callPause();
                teachSlideIn("躲避敌人");
            } else if (teachEnemyState == 4) {
                teachStep = 15;
                for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "yaoping_01.png", Daoju::kHeal, "djyou");
            }
            break;
        case 17:
            teachStep = 18;
            for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "hudun_01.png", Daoju::kShield, "djhd");
            teachObstacleRows(5, H + 750, false);
            break;
        default:
            break;
    }
}

// The coin spawner's branch: the coin block after the jump, nothing else.
void GameScene::teachCoinBlock() {
    if (teachStep != 2 || !isLaneLesson || teachPhase != 3) return;
    teachPhase = 4;
    teachStep = 3;
    lastQiScore = score;
    for (int r = 0; r < 17; ++r)
        for (int lane = 0; lane < 5; ++lane) {
            Money* coin = Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png");
            addChild(coin, 5);
            coin->setTag(Money::kCoin);
            coin->setPosition(lessonLaneX(lane), 960.0f + 45.0f * static_cast<float>(r));
            coin->lane = lane;
            loopAnimation(coin, "djjin");
            moneyArray.add(coin);
        }
}

bool GameScene::isShieldRunning() const { return boat_ && (boat_->isShield || boat_->shieldStart); }

// The boat's timer ends.
void GameScene::teachShieldEnded() {
    if (teachStep == 19) teachShieldEndSeen = true;
    if (teachStep != 20) return;
    engine::addSaturating(daoju4Count, 1);
    if (itemCountLabel) itemCountLabel->setString(format("%d", daoju4Count));
    teachStep = 21;
    callPause();
    if (itemButton) itemButton->setEnabled(true);
    teachSlideIn("使用技能");
    if (handSprite) {
        teachShowHand(Vec2(500, 400));
        handSprite->stopAllActions();
        loopAnimation(handSprite, "shou");
    }
    teachObstacleRows(22, winSize().height + 750, true);
}

void GameScene::teachBoostEnded() {
    if (teachStep != 21) return;
    callPause();
    teachStep = 22;
    teachSlideIn("攻击敌人");
    teachShowHand(Vec2(275, 35));
    if (skillButton) skillButton->setEnabled(true);
    teachStep = 100;
    if (skillReadyGlow) skillReadyGlow->resumeSchedulerAndActions();
    const float H = winSize().height;
    for (int r = 0; r < 4; ++r)
        for (int lane = 0; lane < 5; ++lane) teachObstacle(lane, H + 750 + 750.0f * static_cast<float>(r), 2);
}

void GameScene::teachVolleyEnded() {
    if (teachStep != 101) return;
    teachStep = 102;
    if (teachPanel) teachPanel->setPosition(-540, 500);
    callPause();
    teachSlideIn("精彩旅程现在开启");
}

void GameScene::teachEnd() {
    teacheIsOver = 1;
    Shop::saveToRMS_isBuy(0);
    lastQiScore = score;
    for (int lane = 0; lane < 5; ++lane) teachItem(lane, 1060, "yaoping_01.png", Daoju::kHeal, "djyou");
    callPlay();
    if (pauseMenu) {
        pauseMenu->setEnabled(true);
        pauseMenu->setTouchEnabled(true);
    }
    teachSlideOut(Vec2(540, 480));
}
