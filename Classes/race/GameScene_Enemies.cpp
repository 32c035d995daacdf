// GameScene, enemy boats:
// The spawner (intCar), the per-frame movement (platformPos) and the fire
// hand-over (platformBulletLogic). The boat's own rules live in Platform.
// Decisions:
// - An overtaking boat has no fling after a shielded ram (only oncoming
//   boats get one), so its push slides it like any push; otherwise it would
//   stand still for good, marked as being flung.
// - A boat frame that is missing still gives a boat (an empty sprite), so a
//   broken asset costs the picture, not the race.
// - A spawn restarts both warning marks (their running plays are stopped),
//   so an earlier boat's warning end cannot hide the new warnings early.
#include "race/GameScene.h"

#include <string>

#include "race/Hero.h"
#include "race/Platform.h"
#include "base/Random.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Enemy boats
namespace {
namespace enemyboats {
// Plays the animation `times` times, then the callback (at once when the
// animation is missing).
void playTimes(Node* node, const char* name, unsigned times, engine::FiniteTimeAction* then) {
    engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name);
    if (a && then)
        node->runAction(engine::Sequence::create(engine::Repeat::create(a, times), then));
    else if (a)
        node->runAction(engine::Repeat::create(a, times));
    else if (then)
        node->runAction(then);
}

// Lanes run from 0 to 4, giving x from 110 to 430 in steps of 80; lane 2 is at 270.
float enemyLaneX(int lane) { return 110.0f + 80.0f * static_cast<float>(lane); }
}  // namespace enemyboats
}  // namespace

engine::Rect GameScene::enemyRect(const Platform* enemy) { return enemy->getRect(); }

void GameScene::intCar(int) {
    using namespace enemyboats;
    // A skipped spawn is not made up for: spawnByScore moves lastCarScore on regardless, so the
    // next chance comes a full gap later.
    if (stageEndCount != 0 || levelID == 0) return;
    if (isHalfDrops && engine::randomBelow(2) % 2 == 0) return;
    // One draw in six gives an overtaking boat, the others are oncoming.
    const bool overtaking = engine::randomBelow(6) == 3;
    const int picture = overtaking ? 7 : 6;
    Platform* e = Platform::platformWithSpriteFrameName(format("bramvelx%d.png", picture).c_str());
    addChild(e, 1, 0);
    const int kind = overtaking ? Platform::kOvertakingKind : Platform::kOncomingKind;
    e->initCar(kind);
    e->initBullet();
    if (!overtaking) e->setFlipY(true);

    const float h = e->getContentSize().height;
    struct Part {
        const char* frame;
        Vec2 at;
        const char* animation;
        bool flipX;
    };
    // Kept in a named string because the parts table stores only its character pointer, which must
    // stay valid through the loop below.
    const std::string top = format("bramvel%d.png", picture);
    // Positions are relative to the boat, those at the bow measured from its height. The part
    // without an animation name stays a still picture, and the flame is used twice, mirrored on
    // the right.
    const Part parts[] = {{"shuihuaB_01.png", Vec2(44, -78), "chuandi", false},
                          {"shuihuaA_01.png", Vec2(47, h - 66), "liangbian", false},
                          {"shuihuaC_01.png", Vec2(44, -15), "weibu", false},
                          {top.c_str(), Vec2(46, h - 58), nullptr, false},
                          {"penhuo_01.png", Vec2(11, 5), "penhuo", false},
                          {"penhuo_01.png", Vec2(76, 5), "penhuo", true}};
    for (const Part& part : parts) {
        Sprite* s = frameSprite(part.frame);
        s->setPosition(part.at);
        s->setFlipX(part.flipX);
        e->addChild(s);
        if (part.animation) loopAnimation(s, part.animation);
    }

    if (overtaking) {
        e->initBullet();
        e->isOvertaking = true;
        e->fireCountdown = Platform::kFireFrames;
    } else {
        // enemyLaneChange tilts around this angle and returns to 180, so the two must agree.
        e->setRotation(180);
        e->isOvertaking = false;
    }
    e->lane = engine::randomBelow(5);
    // Overtaking boats start 480 below the screen and oncoming ones 480 above a height of 960,
    // which leaves time for the warnings before they appear.
    e->setPosition(enemyLaneX(e->lane), overtaking ? -480.0f : 1440.0f);
    platformArray.add(e);
    showEnemyWarnings(enemyLaneX(e->lane), overtaking);

    if (Sprite* w = warningSprite) {
        w->stopAllActions();
        w->setScale(1);
        w->runAction(engine::ScaleTo::create(0.5f, 1.8f));
        w->setAnchorPoint(Vec2(0, 0));
        w->setPosition(5, 460);
        w->runAction(engine::MoveBy::create(1.5f, Vec2(50, 100)));
        // The fade lasts 1.5 s in all, as long as the drift, so the popup vanishes just as it
        // stops.
        w->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(1.1f),
                                              engine::FadeOut::create(0.2f)));
    }
}

void GameScene::showEnemyWarnings(float x, bool overtaking) {
    using namespace enemyboats;
    Hero* b = boat_;
    // Both marks are needed; with either missing, neither is shown.
    if (!b || !b->warnTip || !b->warnSign) return;
    b->warnTip->stopAllActions();
    b->warnTip->setPosition(x, 480);
    b->warnTip->setVisible(true);
    playTimes(b->warnTip.get(), "gantan1", 3, nullptr);
    b->warnSign->stopAllActions();
    // The sign sits on the side the boat comes from: low for one from behind, high for an oncoming
    // one. Only this mark carries the end callback; the tip plays the same number of times without
    // one.
    b->warnSign->setPosition(x, overtaking ? 300.0f : 660.0f);
    b->warnSign->setVisible(true);
    playTimes(b->warnSign.get(), "gantan", 3, callback(this, &GameScene::callClearGantan));
}

// Moves each enemy by its own course or by a push, never both in one frame. It reads mapSpeed, so
// mapPos has to run first, as scrollCourse arranges.
void GameScene::platformPos(float dt) {
    const bool shielded = boat_ && boat_->isShield != 0;
    const float half = winSize().height / 2;
    for (int i = platformArray.count() - 1; i >= 0; --i) {
        Platform* e = platformArray[static_cast<size_t>(i)];
        Vec2 p = e->getPosition();
        const bool pushed = e->isPushed;
        if (!pushed) {
            if (e->isOvertaking) {
                // The climb is 2 plus the speed the boat lacks, scaled as mapPos scales the water.
                // With carSpeedMax 600 and carSpeed 300 that is 2 + 300 * 1.6 / 60 = 10 per call;
                // at a boosted 1200 it is 2 - 16 = -14, so the enemy falls back. With the jump
                // card it holds its height.
                if (!isJumpCard)
                    p.y = static_cast<float>(static_cast<double>(p.y) + 2 +
                                             (static_cast<double>(carSpeedMax) - carSpeed) * 1.6 / 60);
            } else {
                // Lane changes wait until the boat is on screen. The change alters p.x only, and p
                // is stored once below.
                if (p.y < 960) enemyLaneChange(e, p);
                p.y -= 2 + mapSpeed;
            }
            e->setPosition(p);
        }
        if (e->isOvertaking) Platform::bulletPos(dt);

        // Above half height the fire countdown is refilled on each call, so it can only run down
        // in the lower half.
        if (p.y < half) {
            e->isArmed = true;
        } else {
            e->fireCountdown = Platform::kFireFrames;
            if (e->isOvertaking && e->gunSprite) e->gunSprite->setVisible(false);
        }

        const float halfWidth = e->getRect().size.width / 2;
        // The position is the boat's centre, so half its width is taken off each edge: edges 60
        // and 480 with a width of 80 allow x from 100 to 440.
        const float rightLimit = static_cast<float>(trackRight) - halfWidth;
        const float leftLimit = static_cast<float>(trackLeft) + halfWidth;

        const bool flung = e->isKnockedAway && !e->isOvertaking;
        // The push set up by judgeRam lasts 30 frames and moves both sideways and up or down. A
        // flung boat is left out because its MoveTo action already sets its position.
        if (pushed && !flung) {
            p.x += e->pushRight ? kPushStepX : -kPushStepX;
            p.y += e->pushUp ? kPushStepY : -kPushStepY;
            if (--e->pushFrames <= 0) e->isPushed = false;
            // Under the shield an oncoming boat rides its fling instead.
            if (!shielded || e->isOvertaking) e->setPosition(p);
        }

        // Tests the p just worked out, even where it was not stored. judgeRam limits the lane
        // number but not the slide, so a boat pushed outwards from an outer lane can cross the
        // edge and take this blow.
        if (p.x > rightLimit || p.x < leftLimit) e->setBlood(-10000);
    }
}

// laneChangeState 0 means undecided, 2 sliding, and 1 settled. Each boat decides once, and half of
// the draws leave it in its lane.
void GameScene::enemyLaneChange(Platform* e, Vec2& p) {
    if (e->laneChangeState == 0) {
        e->laneChangeState = 1;
        if (engine::randomBelow(2) % 2 != 0) {
            const bool right = engine::randomBelow(2) % 2 == 0;
            if (right) {
                // In the outermost lane the state stays 1, so the boat tilts as if to turn but
                // does not slide. Otherwise the lane number changes at once, and ram checks use
                // the new lane before the boat has got there.
                if (e->lane < 4) {
                    ++e->lane;
                    e->laneChangeState = 2;
                }
                e->pushRight = true;
                e->pushFrames = isJumpCard ? kJumpCardSlideRight : kOncomingSlideRight;
            } else {
                if (e->lane > 0) {
                    --e->lane;
                    e->laneChangeState = 2;
                }
                e->pushRight = false;
                e->pushFrames = isJumpCard ? kJumpCardSlideLeft : kOncomingSlideLeft;
            }
            e->runAction(engine::Sequence::create(engine::RotateTo::create(0.2f, right ? 170.0f : 190.0f),
                                                  engine::RotateTo::create(0.1f, 180)));
        }
    }
    // A separate test, so the slide starts in the same call as the decision. pushRight and
    // pushFrames are shared with ram pushes: a ram in mid-slide takes both over, and once the push
    // has run out a single step here ends the slide.
    if (e->laneChangeState == 2) {
        p.x = static_cast<float>(static_cast<double>(p.x) + (e->pushRight ? kLaneSlideStep : -kLaneSlideStep));
        if (--e->pushFrames <= 0) e->laneChangeState = 1;
    }
}

void GameScene::platformBulletLogic(Platform* enemy) {
    // enemyLoop calls this only for visible, unexploded overtaking boats; a null enemy is ignored.
    if (enemy) enemy->bulletLogic();
}
