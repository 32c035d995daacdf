// GameScene, course and obstacles:
// The obstacle check against the boat (dropLogic); the course rows that lay
// the obstacles are updateQi's, in "Gates and scenery".
// Decisions:
// - A race without its boat (bird0 absent) still culls and warns, but no
//   obstacle can hit.
// - The on-screen warning adds its actions to whatever the popup is running
//   (several obstacles of one row entering together make one longer flight).
#include "race/GameScene.h"

#include "race/Hero.h"
#include "race/DropGood.h"
#include "base/Random.h"
#include "race/RaceKit.h"

using namespace racekit;

// [SECTION] Course and obstacles

namespace courseobstacles {
// Obstacles scroll downwards; one below this height has left the screen and is removed.
constexpr float kCullY = -100;
constexpr float kScreenTop = 960;

// The three effects run side by side: growth for 0.5 s, drift for 1.5 s, and a fade that is over
// after 0.8 s, so the last part of the drift is unseen.
void warnOnScreen(Sprite* popup) {
    if (!popup) return;
    popup->setScale(1.0f);
    popup->runAction(engine::ScaleTo::create(0.5f, 1.8f));
    popup->setAnchorPoint(Vec2(0, 0));
    popup->setPosition(5, 450);
    popup->runAction(engine::MoveBy::create(1.5f, Vec2(50, 100)));
    popup->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(0.4f),
                                              engine::FadeOut::create(0.2f)));
}
}  // namespace courseobstacles

void GameScene::dropLogic(bool) {
    using namespace courseobstacles;
    Hero* boat = bird0;
    // Walking from the last index down means a removal shifts only entries already handled.
    // Testing before the decrement keeps the unsigned index from wrapping, also for an empty
    // array.
    for (size_t idx = dropArray.size(); idx-- > 0;) {
        DropGood* o = dropArray[idx];
        // Invisible obstacles go too, which is how a mine hidden by a hit leaves the array on the
        // next call.
        if (o->getPositionY() < kCullY || !o->isVisible()) {
            removeChild(o, true);
            dropArray.removeAt(idx);
            continue;
        }
        if (o->getPositionY() < kScreenTop && !o->isWarned) {
            o->isWarned = true;
            warnOnScreen(warningSprite);
        }
        // The cheap tests come before the rectangles. Lanes must be equal, so an overlap with a
        // boat in a neighbouring lane does not count, and a jumping or flashing boat passes
        // through.
        if (!boat || o->isHit || o->lane != boat->lane || boat->isJump || boat->isHitFlash) continue;
        if (!o->getRect().intersects(boat->getRect())) continue;

        // Set before the effects so that a fading or flying obstacle cannot hit again in later
        // frames; dropPos also stops scrolling a rock pile once this is set.
        o->isHit = true;
        playSound("Sound/stone.ogg");
        // setBlood takes a change, hence the minus sign. Raising isHitFlash also makes the
        // remaining obstacles of this pass skip the boat. A boostTime of 1 puts updateSpeed into
        // its braking branch.
        auto hurtBoat = [boat, o]() {
            boat->isHitFlash = true;
            boat->hitFlashFrames = 0;
            boat->setBlood(-static_cast<float>(o->getAttack()));
            Vibarate();
            if (boat->isBoost) boat->boostTime = 1;
        };
        if (o->getTag() == DropGood::kRocks) {
            // A shielded boat throws the rocks off one side, to x 700 or -160 and a height from
            // 600 to 899, spinning one full turn.
            if (boat->isShield) {
                Vibarate();
                const bool right = engine::randomBelow(2) == 0;
                const float y = 600.0f + static_cast<float>(engine::randomBelow(300));
                o->runAction(engine::Sequence::create(
                    engine::EaseOut::create(engine::MoveTo::create(1.0f, Vec2(right ? 700.0f : -160.0f, y)), 2.0f),
                    engine::CallFunc::create([this](Node* n) { callClearqi(n); })));
                o->runAction(engine::RotateBy::create(1.0f, right ? 360.0f : -360.0f));
            } else {
                hurtBoat();
                // The boat stops dead; without a boost, updateSpeed then builds the speed up again
                // by 2.5 a frame.
                carSpeed = 0;
                o->runAction(engine::Sequence::create(engine::FadeOut::create(0.5f),
                                                      engine::CallFunc::create([this](Node* n) { callClearqi(n); })));
            }
        } else if (o->getTag() == DropGood::kMine) {
            // Tutorial mines do not count. The equality tests make each mark fire once as the
            // count passes 5, 10 and 100, and mines met under the shield count as well.
            if (teacheIsOver != 0) {
                ++dropCount;
                if (dropCount == 5) markAchievement(3);
                if (dropCount == 10) markAchievement(4);
                if (dropCount == 100) markAchievement(17);
            }
            o->setVisible(false);
            o->explode();
            if (!boat->isShield) hurtBoat();
        }
    }
}

// Kind 1 always has the same picture, other kinds draw one of two rocks. The tag, 500 plus the
// kind, is what dropLogic branches on. The obstacle is not in dropArray yet, so it neither scrolls
// nor hits until placeCourseObstacle adds it.
DropGood* GameScene::addCourseObstacle(int kind, int lane) {
    const char* frame = kind == 1 ? "zhadan_01.png" : (engine::randomBelow(2) == 0 ? "rock01.png" : "rock02.png");
    DropGood* d = DropGood::DropGoodWithSpriteFrameName(frame);
    addChild(d, 0);
    d->setTag(500 + kind);
    d->setType(500 + kind);
    d->lane = lane;
    return d;
}

void GameScene::placeCourseObstacle(DropGood* d, int kind, Vec2 at) {
    d->setPosition(at);
    // Only kind 1 is animated; rocks keep their still frame.
    if (kind == 1) loopAnimation(d, "djshuilei");
    dropArray.add(d);
}
