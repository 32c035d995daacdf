/*
 * Builds the player's boat from the selection and levels held in HeroType, then handles its HP,
 * hit box and explosion. The constructor bounds the saved values first, because they index tables
 * and feed the stats, and then copies the speeds into GameScene for the race to share. Damage and
 * healing both enter through setBlood, which also redraws the HP bar. An explosion runs from
 * explode through callClear to offerRevive.
 */
#include "Hero.h"

#include <algorithm>

#include "GameScene.h"
#include "HeroType.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "iTools.h"

// ---- Statics ----
float Hero::maxBlood = 0;
bool Hero::isOver = false;
const engine::Size Hero::carSize[kBoatTypes] = {{82, 133}, {82, 133}, {82, 133},
                                                {82, 133}, {82, 133}, {82, 133}};
const engine::Vec2 Hero::gunPos[kBoatTypes] = {{46, -25}, {46, -25}, {44, -25}, {45, -25}, {45, -25}, {59, -20}};
// Allocated once and never deleted, so static destruction at exit releases no bullets.
engine::RefList<Bullet>& Hero::bulletArray = *new engine::RefList<Bullet>();
engine::Layer* Hero::batchBullet = nullptr;

void Hero::emptyBulletArray() { Bullet::emptyList(bulletArray); }

// Keeps an index inside the per-boat tables: -1 gives 0, and anything too large gives the last
// boat.
int Hero::boatIndex(int type) { return std::clamp(type, 0, kBoatTypes - 1); }

namespace {
// Saved levels are not range-checked when read, so a bad one is pulled to the nearest limit and
// logged here.
int boundedLevel(int level, int boat, const char* what) {
    if (level >= 0 && level <= Hero::kMaxLevel) return level;
    int bounded = std::clamp(level, 0, Hero::kMaxLevel);
    engine::logLine("Hero: boat %d has %s level %d, using %d", boat, what, level, bounded);
    return bounded;
}
}  // namespace

// ---- Factories ----
Hero* Hero::HeroWithSpriteFrameName(const char* frameName) { return makeWithFrameName<Hero>(frameName, "Hero"); }

Hero* Hero::HeroWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Hero>(frame, "Hero"); }

Hero::Hero() {
    const int selected = HeroType::heroType;
    boatType = boatIndex(selected);
    if (boatType != selected) engine::logLine("Hero: boat type %d out of 0..5, using %d", selected, boatType);
    gunIndex = engine::randomBelow(3);

    const int* row = HeroType::dps[boatType];
    const int attack = boundedLevel(row[0], boatType, "attack");
    const int hull = boundedLevel(row[1], boatType, "hull");
    const int guard = boundedLevel(row[2], boatType, "defence");
    const int speed = boundedLevel(row[3], boatType, "speed");

    // Hull level 2 gives 400 HP. The bounded level is never negative, so maxBlood is at least 200
    // and showOnBar can divide by it.
    maxBlood = static_cast<float>(hull * 100 + 200);
    blood = showBlood = maxBlood;
    attackPower = attack + 5;
    defence = guard;
    // Speed level 2 cruises at 340 and is capped at 680.
    cruiseSpeed = static_cast<float>(speed * 20 + 300);
    speedCap = cruiseSpeed * 2;
    storeRaceSpeeds();

    isOver = false;
    schedule("Hero::updateEffect", [this](float dt) { updateEffect(dt); });
}

void Hero::storeRaceSpeeds() {
    GameScene::carSpeed = GameScene::carSpeedMax = cruiseSpeed;
    GameScene::maxCarSpeed = speedCap;
}

// ---- HP and bars ----
void Hero::setBlood(float change) {
    if (change < 0) {
        // Defence absorbs part of a hit, but a hit never heals: with defence 2, -10 becomes -8,
        // while -1 would become +1 and is set to -0.2.
        change += static_cast<float>(defence);
        if (change >= 0) change = -0.2f;
        isHurt = true;
        // A hit flash may have left the boat hidden, so a hit on a boat with no HP left ends the
        // flash and shows it.
        if (blood <= 0 && isHitFlash) {
            setVisible(true);
            isHitFlash = false;
            hitFlashFrames = 0;
        }
    }
    blood += change;
    if (blood >= maxBlood) blood = maxBlood;
    if (blood <= 0) blood = 0;
    showOnBar(hpBar.get(), blood);
}

void Hero::showOnBar(engine::Sprite* bar, float value) {
    if (!bar) return;
    // Only the width of the texture rectangle changes, so half the HP shows half of kBarWidth.
    const double width = static_cast<double>(value) / static_cast<double>(maxBlood) * kBarWidth;
    const engine::Rect r = bar->getTextureRect();
    bar->setTextureRect(engine::Rect(r.origin.x, r.origin.y, static_cast<float>(width), r.size.height));
}

// ---- Box ----
engine::Rect Hero::getRect() const {
    // The size comes from the table, not the current frame, and is centred on the position: a boat
    // at (100, 200) has its box origin at (59, 133.5).
    const engine::Size s = carSize[boatIndex(HeroType::heroType)];
    const engine::Vec2 p = getPosition();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

// ---- Explosion ----
void Hero::explode() {
    if (iTools::isSound0) engine::AudioEngine::shared().playEffect("Sound/baozha1.ogg");
    // A second explosion replaces a running one, whose end then never comes.
    if (explosionSprite) explosionSprite->removeFromParentAndCleanup(true);
    explosionSprite = engine::Sprite::createWithSpriteFrameName("boom1_06.png");
    // A child's position is relative to its parent's origin, so half the content size centres the
    // explosion on the boat.
    const engine::Size s = getContentSize();
    explosionSprite->setPosition(s.width / 2, s.height / 2);
    addChild(explosionSprite.get());

    // Runs after the animation, or at once when the animation is missing, so callClear is reached
    // either way.
    auto* done = engine::CallFunc::create([this](engine::Node* n) { callClear(n); });
    engine::Animate* boom = engine::AnimationSetLoader::shared().animationNamed("baozha");
    if (boom)
        explosionSprite->runAction(engine::Sequence::create(boom, done));
    else
        explosionSprite->runAction(done);
}

void Hero::callClear(engine::Node*) {
    if (explosionSprite) {
        explosionSprite->removeFromParentAndCleanup(true);
        explosionSprite = nullptr;
    }
    // Freezes the remaining children; the boat's own schedule is not paused here.
    for (engine::Node* child : getChildren()) child->pauseSchedulerAndActions();
    offerRevive();
}

void Hero::offerRevive() {
    auto* race = dynamic_cast<GameScene*>(getParent());
    if (!race) return;  // a boat outside a race layer has no revive to offer
    if (race->reviveCount > 2) race->reviveCount = 2;
    // The race layer's revive offer (gamefuhuo) is called here once it exists.
}
