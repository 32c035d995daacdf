// GameScene, controls:
// Lane changes (buttons, the left hit box, tilt), the swipe-up jump, the
// special move and the item button.
// Decisions:
// - Every lane change, the jump and the item button refuse while the
//   controls are off (setControlsEnabled): the HUD buttons stay on screen
//   under a freeze, and a menu item switched on by someone else must still
//   not spend an item or move a frozen boat.
// - A jump whose animation no set holds ends at once (the loader reports
//   the name), so the boat is never left hidden.
// - A cancelled touch puts the left button's pictures back and does nothing.
#include "race/GameScene.h"

#include "race/Hero.h"
#include "core/TouchDispatcher.h"
#include "race/RaceKit.h"
#include "base/Saturate.h"

#include <algorithm>

using namespace racekit;

// [SECTION] Controls

void GameScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
}

engine::Vec2 GameScene::hudPoint(const engine::Touch* touch) const {
    return hud_ ? hud_->convertToNodeSpace(touch->location) : touch->location;
}

engine::Rect GameScene::leftHitBox() const {
    const Vec2 at = leftSprite ? leftSprite->getPosition() : Vec2(75, 82);
    return engine::Rect(at.x - 75, at.y - 75, 151, 151);
}

bool GameScene::leftButtonEnabled() const { return controlsEnabled_ && rightButton && rightButton->isEnabled(); }

void GameScene::setControlsEnabled(bool enabled) {
    controlsEnabled_ = enabled;
    if (itemButton) itemButton->setEnabled(enabled && daoju4Count > 0);
    if (rightButton) rightButton->setEnabled(enabled);
    if (leftButtonItem) leftButtonItem->setEnabled(enabled);
    if (!enabled && leftPressedSprite && leftSprite) {
        leftPressedSprite->setOpacity(0);
        leftSprite->setOpacity(255);
    }
}

void GameScene::laneChangeRight() {
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isMoving || boat->lane >= 4) return;
    const int lane = boat->lane;
    runAction(engine::MoveTo::create(kLaneShiftSeconds, Vec2(25.0f - 25.0f * static_cast<float>(lane), 0)));
    boat->isMoving = true;
    boat->runAction(engine::Sequence::create(
        engine::MoveTo::create(kLaneShiftSeconds,
                               Vec2(110.0f + 80.0f * static_cast<float>(lane + 1), boat->getPositionY())),
        callback(this, &GameScene::callClearAction0)));
}

void GameScene::laneChangeLeft() {
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isMoving || boat->lane <= 0) return;
    const int lane = boat->lane;
    runAction(engine::MoveTo::create(kLaneShiftSeconds, Vec2(75.0f - 25.0f * static_cast<float>(lane), 0)));
    boat->isMoving = true;
    boat->runAction(engine::Sequence::create(
        engine::MoveTo::create(kLaneShiftSeconds,
                               Vec2(110.0f + 80.0f * static_cast<float>(lane - 1), boat->getPositionY())),
        callback(this, &GameScene::callClearAction1)));
}

void GameScene::callClearAction0(Node*) {
    boat_->isMoving = false;
    boat_->lane += 1;
    boatPos.x = boat_->getPositionX();
    if (teacheIsOver == 0) teachLaneChangeEnded();
}

void GameScene::callClearAction1(Node*) {
    boat_->isMoving = false;
    boatPos.x = boat_->getPositionX();
    boat_->lane -= 1;
    if (teacheIsOver == 0) teachLaneChangeEnded();
}

void GameScene::callbackright(Node*) {
    if (!controlsEnabled_) return;
    if (teacheIsOver == 0 && !teachRightGate()) return;
    laneChangeRight();
}

void GameScene::callbackleft(Node*) {
    if (leftPressedSprite) leftPressedSprite->setOpacity(0);
    laneChangeLeft();
}

bool GameScene::touchBegan(engine::Touch* touch) {
    const Vec2 p = hudPoint(touch);
    touchStart = p;
    if (leftButtonEnabled() && leftHitBox().containsPoint(p)) {
        leftPressedSprite->setOpacity(255);
        leftSprite->setOpacity(0);
    }
    if (teacheIsOver == 0) teachTap();
    return true;
}

void GameScene::touchEnded(engine::Touch* touch) {
    const Vec2 p = hudPoint(touch);
    leftPressedSprite->setOpacity(0);
    leftSprite->setOpacity(255);
    if (leftButtonEnabled() && leftHitBox().containsPoint(p)) {
        // The release is used up: however far the finger went, no jump.
        if (teacheIsOver != 0 || teachLeftGate()) laneChangeLeft();
        return;
    }
    tryJump(p);
}

void GameScene::touchCancelled(engine::Touch*) {
    leftPressedSprite->setOpacity(0);
    leftSprite->setOpacity(255);
}

void GameScene::tryJump(Vec2 release) {
    if (teacheIsOver == 0 && !teachSwipeGate()) return;
    Hero* boat = boat_;
    if (!controlsEnabled_ || !boat || boat->isJump) return;
    if (!(release.y - touchStart.y > kSwipeThreshold)) return;
    boat->isJump = true;
    if (teacheIsOver == 0) teachJumpStarted();
    jumpSprite->setVisible(true);
    jumpSplash->setVisible(true);
    boat->setVisible(false);
    auto& sets = engine::AnimationSetLoader::shared();
    if (engine::Animate* jump = sets.animationNamed(format("tiao%d", boat->boatType)))
        jumpSprite->runAction(engine::Sequence::create(jump, callback(this, &GameScene::callClearTiao)));
    else
        callClearTiao(jumpSprite);
    if (engine::Animate* splash = sets.animationNamed("tiaoshui")) jumpSplash->runAction(splash);
}

void GameScene::didAccelerate(const engine::Acceleration& a) {
    Hero* boat = boat_;
    if (!boat) return;
    if (boat->isMoving) {
        // The sample is lost; the mark falls back to the one before it.
        tiltMark = tiltSample;
        return;
    }
    const double x = a.x;
    tiltSample = x;
    if (x > kTiltBand) {
        if (x >= tiltMark) {
            tiltMark = x;
            if (boat->lane < 4) laneChangeRight();
        }
    } else if (x < -kTiltBand) {
        if (x <= tiltMark) {
            tiltMark = x;
            if (boat->lane > 0) laneChangeLeft();
        }
    } else {
        tiltMark = x;
    }
}

void GameScene::callbackSkill(Node*) {
    if (teacheIsOver == 0 && !teachSkillGate()) return;
    Hero* boat = boat_;
    if (!boat || !boat->isSkillReady) return;
    playSound("Sound/skill.ogg");
    powerLineRight->setPercentage(0);
    boat->isSkillOn = 1;
    if (boat->gun0) boat->gun0->setOpacity(225);
    if (boat->boatType == 5 && boat->gun1) boat->gun1->setOpacity(225);
    boat->isFire = true;
    // The stored length is read unchecked: a negative one ends the volley at
    // once, and the tutorial's extra frames stop at the int's limit.
    boat->fireTime = engine::saturatingAdd(std::max(FireTime, 0), teacheIsOver == 0 ? 100 : 0);
    boat->isSkillReady = false;
}

void GameScene::callbackjineng0(Node*) {
    if (!isStarted || !controlsEnabled_) return;
    if (teacheIsOver == 0) teachItemPress();
    if (boostTrail && boostTrail->getOpacity() == 255) return;
    Hero* boat = boat_;
    if (!boat || isJumpCard || boat->isBoost) return;
    if (daoju4Count > 0) {
        // Not written here: the next record write saves the count.
        --daoju4Count;
        boat->boostStart = true;
        boat->boostTime = 520;
        boat->isSmallBoost = false;
        boat->shieldStart = true;
        boat->shieldTime = 505;
    }
    itemCountLabel->setString(format("%d", daoju4Count));
}
