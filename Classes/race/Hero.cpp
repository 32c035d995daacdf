// Index: Statics / Factories / HP and bars / Box / Explosion / Effects / Player fire
#include "race/Hero.h"

#include <algorithm>
#include <cmath>

#include "race/DropGood.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/LogOnce.h"
#include "base/Random.h"
#include "app/iTools.h"
#include "scene/Layer.h"
#include "garage/ScreenKit.h"

// [SECTION] Statics
float Hero::maxBlood = 0;
// Set when the drained bar triggers the explosion, so stepBars explodes the boat once; the
// constructor clears it for the next boat.
bool Hero::isOver = false;
const engine::Size Hero::carSize[kBoatTypes] = {{82, 133}, {82, 133}, {82, 133},
                                                {82, 133}, {82, 133}, {82, 133}};
// The y value is subtracted from the sprite's height in initBullet, so -25 puts a gun 25 above the
// boat's top edge.
const engine::Vec2 Hero::gunPos[kBoatTypes] = {{46, -25}, {46, -25}, {44, -25}, {45, -25}, {45, -25}, {59, -20}};
// The list is allocated once and never deleted, so it has no destructor run at program exit. As a
// static it is shared by whatever boats exist.
engine::RefList<Bullet>& Hero::bulletArray = *new engine::RefList<Bullet>();
// A plain pointer that owns nothing: the boat's bulletLayer_ member is what its destructor
// compares it with before clearing it.
engine::Layer* Hero::batchBullet = nullptr;

void Hero::emptyBulletArray() { Bullet::emptyList(bulletArray); }

// Keeps table lookups in range: -1 becomes 0 and 9 becomes the last boat.
int Hero::boatIndex(int type) { return std::clamp(type, 0, kBoatTypes - 1); }

namespace {
int boundedLevel(int level, int boat, const char* what) {
    if (level >= 0 && level <= Hero::kMaxLevel) return level;
    int bounded = std::clamp(level, 0, Hero::kMaxLevel);
    engine::logLine("Hero: boat %d has %s level %d, using %d", boat, what, level, bounded);
    return bounded;
}
}  // namespace

// [SECTION] Factories
Hero* Hero::HeroWithSpriteFrameName(const char* frameName) { return makeWithFrameName<Hero>(frameName, "Hero"); }

Hero* Hero::HeroWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Hero>(frame, "Hero"); }

// The flash's fade callbacks capture this boat, so they are stopped before it goes. The shared
// layer pointer is cleared only if it still names this boat's layer, because a newer boat may
// already have put its own there.
Hero::~Hero() {
    if (hurtFlash) hurtFlash->stopAllActions();
    if (bulletLayer_ && batchBullet == bulletLayer_.get()) batchBullet = nullptr;
}

Hero::Hero() {
    const int selected = HeroType::heroType;
    boatType = boatIndex(selected);
    if (boatType != selected) engine::logLine("Hero: boat type %d out of 0..5, using %d", selected, boatType);
    gunIndex = engine::randomBelow(3);

    // Columns are attack, hull, defence and speed. Level 1 in each gives attack 6, 300 HP, defence
    // 1, cruise speed 320 and a cap of 640.
    const int* row = HeroType::dps[boatType];
    const int attack = boundedLevel(row[0], boatType, "attack");
    const int hull = boundedLevel(row[1], boatType, "hull");
    const int guard = boundedLevel(row[2], boatType, "defence");
    const int speed = boundedLevel(row[3], boatType, "speed");

    // The smallest value is 200, at hull level 0, so showOnBar can divide by it without a zero
    // check.
    maxBlood = static_cast<float>(hull * 100 + 200);
    blood = showBlood = maxBlood;
    attackPower = attack + 5;
    defence = guard;
    cruiseSpeed = static_cast<float>(speed * 20 + 300);
    speedCap = cruiseSpeed * 2;
    storeRaceSpeeds();

    isOver = false;
    schedule("Hero::updateEffect", [this](float dt) { updateEffect(dt); });
}

// Copies this boat's speeds into the race's static values; carSpeed restarts at cruise speed as
// well.
void Hero::storeRaceSpeeds() {
    GameScene::carSpeed = GameScene::carSpeedMax = cruiseSpeed;
    GameScene::maxCarSpeed = speedCap;
}

// [SECTION] HP and bars
void Hero::setBlood(float change) {
    // Negative change is damage, and defence absorbs part of it: -5 against defence 3 costs 2 HP.
    // A hit that is absorbed completely costs 0.2 instead of turning into a heal. Positive change
    // skips this block.
    if (change < 0) {
        change += static_cast<float>(defence);
        if (change >= 0) change = -0.2f;
        isHurt = true;
        // blood is still the value before this hit. A boat already at zero stops blinking here and
        // is made visible, so it is not left in a hidden phase of the blink.
        if (blood <= 0 && isHitFlash) {
            setVisible(true);
            isHitFlash = false;
            hitFlashFrames = 0;
        }
    }
    blood += change;
    if (blood >= maxBlood) blood = maxBlood;
    if (blood <= 0) blood = 0;
    // The main bar jumps to the new value at once; the eased bar follows in stepBars.
    showOnBar(hpBar.get(), blood);
}

// Crops the bar's texture to the share of HP left and keeps its origin, so 150 of 300 HP shows
// half of kBarWidth.
void Hero::showOnBar(engine::Sprite* bar, float value) {
    if (!bar) return;
    const double width = static_cast<double>(value) / static_cast<double>(maxBlood) * kBarWidth;
    const engine::Rect r = bar->getTextureRect();
    bar->setTextureRect(engine::Rect(r.origin.x, r.origin.y, static_cast<float>(width), r.size.height));
}

// [SECTION] Box
engine::Rect Hero::getRect() const {
    // The box comes from the table, not from the current sprite frame, and is centred on the
    // position: a boat at (200, 300) covers x 159 to 241 and y 233.5 to 366.5.
    const engine::Size s = carSize[boatIndex(HeroType::heroType)];
    const engine::Vec2 p = getPosition();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

// [SECTION] Explosion
void Hero::explode() {
    ScreenKit::playSound("Sound/baozha1.ogg");
    // A second explosion replaces a running one, whose end then never comes.
    if (explosionSprite) explosionSprite->removeFromParentAndCleanup(true);
    explosionSprite = engine::Sprite::createWithSpriteFrameName("boom1_06.png");
    const engine::Size s = getContentSize();
    explosionSprite->setPosition(s.width / 2, s.height / 2);
    addChild(explosionSprite.get());

    auto* done = engine::CallFunc::create([this](engine::Node* n) { callClear(n); });
    // Without the animation the callback still runs, so the revive offer does not depend on the
    // artwork being loaded.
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
    // freezeRaceForDeath left the boat running for its explosion; its remaining children stop
    // here, before the offer appears.
    for (engine::Node* child : getChildren()) child->pauseSchedulerAndActions();
    offerRevive();
}

void Hero::offerRevive() {
    GameScene* race = raceLayer();
    if (!race) return;  // a boat outside a race layer has no revive to offer
    if (race->reviveCount > 2) race->reviveCount = 2;
    race->gamefuhuo();
}

// [SECTION] Effects
GameScene* Hero::raceLayer() const { return GameScene::raceOf(this); }

// The order matters: an effect started in this frame also loses its first timer frame now, and a
// death found by stepBars already holds the timers back in the same frame.
void Hero::updateEffect(float) {
    GameScene* race = raceLayer();
    stepBlink();
    // A dying boat's race is frozen, and a frozen race stops its timers: no
    // request starts, nothing runs out and no volley sounds under the revive
    // offer; a revive lets them go on where they stopped.
    if (!isDying) stepStarts(race);
    stepBars(race);
    stepHurtFlash();
    if (!isDying) stepTimers(race);
}

void Hero::stepBlink() {
    if (!isHitFlash) return;
    // Works in cycles of 26 frames, 13 hidden and 13 shown. Counting from 0, the boat is hidden at
    // 0 to 12, 26 to 38 and 52 to 64; the blink ends at 70, which falls in a shown phase, so the
    // boat stays visible.
    if (hitFlashFrames % 26 <= 12) {
        setVisible(false);
        ++hitFlashFrames;
        return;
    }
    setVisible(true);
    if (hitFlashFrames > 69) {
        isHitFlash = false;
        hitFlashFrames = 1;
    } else {
        ++hitFlashFrames;
    }
}

void Hero::stepStarts(GameScene* race) {
    // A request waits until its counter exceeds the limit, so it starts on frame limit + 1. Boost
    // and shield durations must already be set by whoever made the request; only the heal gets its
    // duration here.
    if (boostStart && ++boostDelay > kBoostStartAfter) {
        boostDelay = 0;
        boostStart = false;
        isBoost = 1;
        startBoost(race);
    }
    if (shieldStart && ++shieldDelay > kShieldStartAfter) {
        shieldDelay = 0;
        shieldStart = false;
        isShield = 1;
        if (shieldSprite) shieldSprite->setVisible(true);
    }
    if (healStart && ++healDelay > kShieldStartAfter) {
        healDelay = 0;
        healStart = false;
        isHeal = 1;
        healTime = kHealFrames;
        if (healSprite) healSprite->setVisible(true);
    }
}

void Hero::startBoost(GameScene* race) {
    if (!race) return;
    for (engine::Sprite* flame : race->exhaustFlames)
        if (flame) flame->setOpacity(255);
    for (engine::Sprite* flash : race->sideFlashes)
        if (flash) flash->setVisible(true);
    // A small boost lights just the flames and side flashes. The trail, glow, screen effect and
    // fullBoostTime belong to the full boost.
    if (isSmallBoost) return;
    if (race->boostTrail) race->boostTrail->setOpacity(255);
    if (race->boostGlow) race->boostGlow->setOpacity(255);
    race->fullBoostTime = boostTime;
    if (engine::Sprite* screen = race->screenEffect) {
        // Clears a fade-out left by an earlier boost, which would otherwise pull against the new
        // fade-in.
        screen->stopAllActions();
        screen->runAction(engine::FadeIn::create(0.5f));
        if (engine::Animate* lines = engine::AnimationSetLoader::shared().animationNamed("chejia"))
            screen->runAction(engine::RepeatForever::create(lines));
    }
}

void Hero::stepBars(GameScene* race) {
    // Nothing to do once the eased bar has caught up. Death is noticed below because blood reaches
    // 0 while showBlood is still above it.
    if (showBlood == blood) return;
    if (blood <= 0 && !isDying) freezeRaceForDeath(race);
    if (blood >= showBlood) {
        // Each frame closes a thirtieth of the gap: from 300 towards 240 the first step is 2. Such
        // steps only shrink, so the extra 1 per frame near empty, or at zero HP, is what brings
        // the bar down to 0.
        showBlood += (blood - showBlood) / 30;
    } else {
        showBlood -= (showBlood - blood) / 30;
        if (showBlood < 5) showBlood -= 1;
        if (blood <= 0) showBlood -= 1;
        if (showBlood <= 0) showBlood = 0;
    }
    // The explosion waits until the eased bar has visibly drained, some frames after the race was
    // frozen.
    if (showBlood <= 1 && blood <= 0 && !isOver) {
        isOver = true;
        GameScene::isOver = true;
        explode();
    }
    showOnBar(hpBarEased.get(), showBlood);
    showOnBar(hpBar.get(), blood);
}

// isDying is set before the check for a race, so the freeze is attempted once and the effect
// timers stop even without one.
void Hero::freezeRaceForDeath(GameScene* race) {
    isDying = true;
    // A return to the foreground must not open the pause overlay over the
    // explosion: its continue would wake the race around a destroyed boat.
    GameScene::isDIanhua = 0;
    if (!race) return;
    if (race->skillButton) race->skillButton->setEnabled(false);
    if (race->pauseMenu) race->pauseMenu->setEnabled(false);
    race->setControlsEnabled(false);  // nothing spent or steered under the revive offer
    race->setTouchEnabled(false);
    race->pauseSchedulerAndActions();
    race->setAccelerometerEnabled(false);
    for (engine::Node* child : race->getChildren()) child->pauseSchedulerAndActions();
    // Must come after the loop, which pauses the boat with the race's other children. Its update
    // has to go on, since it drains the bar and starts the explosion.
    resumeSchedulerAndActions();
    // Pausing a node does not reach its children, so the animated parts of enemies and flag poles
    // are paused separately.
    for (Platform* enemy : race->platformArray)
        for (engine::Node* child : enemy->getChildren()) child->pauseSchedulerAndActions();
    for (Qizi* pole : race->qiziArray)
        for (engine::Node* child : pole->getChildren()) child->pauseSchedulerAndActions();
    engine::Node* glows[] = {race->skillReadyGlow, race->sideFlashes[0], race->sideFlashes[1], race->comboGlow};
    for (engine::Node* glow : glows)
        if (glow) glow->pauseSchedulerAndActions();
}

void Hero::stepHurtFlash() {
    if (!isHurt || !hurtFlash) return;
    // Renewed every frame while the flag is set: the flash stays bright until
    // the first fade has ended and cleared it.
    hurtFlash->setOpacity(255);
    hurtFlash->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.15f), engine::CallFunc::create([this](engine::Node* n) { callClearColor(n); })));
}

// Durations count update calls, not seconds; dt is not used.
void Hero::stepTimers(GameScene* race) {
    const bool tutorial = GameScene::teacheIsOver == 0;
    if (isHeal) {
        --healTime;
        // The heal's timer runs on at zero HP, but it cannot lift a boat from there.
        if (blood > 0) setBlood(kHealPerFrame);
        if (healTime <= 0) {
            isHeal = 0;
            if (healSprite) healSprite->setVisible(false);
        }
    }
    if (isShield) {
        --shieldTime;
        if (shieldTime <= 0) {
            isShield = 0;
            if (shieldSprite) shieldSprite->setVisible(false);
            if (tutorial && race) race->teachShieldEnded();
        }
    }
    if (isBoost) {
        --boostTime;
        if (boostTime <= 0) endBoost(race);
    }
    if (isSkillOn) {
        --fireTime;
        // With fireTime at 180 the sound plays at 120, 60 and 0, the last one as the volley ends.
        if (fireTime % 60 == 0) ScreenKit::playSound("Sound/fire.ogg");
        if (fireTime <= 0) {
            isSkillOn = 0;
            isFire = false;
            if (gun0) gun0->setOpacity(0);
            if (gun1) gun1->setOpacity(0);
            if (tutorial && race) race->teachVolleyEnded();
        }
    }
}

// Clearing isJumpCard before requesting the second boost keeps the hand-over from repeating when
// that boost ends. The effects put out below are lit again by startBoost once the request has
// waited its delay.
void Hero::endBoost(GameScene* race) {
    isBoost = 0;
    if (!race) return;
    race->fullBoostTime = 0;
    if (race->isJumpCard) {
        // The jump card's mode ends with its first boost, which hands over
        // to one more shield and full boost.
        race->isJumpCard = false;
        shieldStart = true;
        shieldTime = kJumpCardShieldFrames;
        boostStart = true;
        boostTime = kJumpCardBoostFrames;
        isSmallBoost = false;
    }
    // Full glow opacity marks a full boost, as a small one does not light it. The test has to come
    // before the glow is set to 0 below.
    if (race->boostGlow && race->boostGlow->getOpacity() == 255 && race->screenEffect)
        race->screenEffect->runAction(engine::FadeOut::create(0.5f));
    if (GameScene::teacheIsOver == 0) race->teachBoostEnded();
    for (engine::Sprite* flash : race->sideFlashes)
        if (flash) flash->setVisible(false);
    for (engine::Sprite* flame : race->exhaustFlames)
        if (flame) flame->setOpacity(0);
    if (race->boostTrail) race->boostTrail->setOpacity(0);
    if (race->boostGlow) race->boostGlow->setOpacity(0);
}

// [SECTION] Player fire
const char* const Hero::gunImage[5] = {"gunfire (1).png", "gunfire (2).png", "gunfire (3).png", "BB02.png",
                                       "gun3.png"};
const char* const Hero::bulletImage[kBoatTypes] = {"zidan01.png", "zidan04.png", "zidan03.png",
                                                   "zidan04.png", "zidan05.png", "zidan06.png"};

// Call after the boat has been added to its parent. Bullets go on a layer beside the boat, not
// under it, so those in flight do not follow its steering.
void Hero::initBullet() {
    auto* layer = engine::Layer::create();
    layer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layer->setPosition(0, 0);
    if (engine::Node* parent = getParent())
        parent->addChild(layer, 5);
    else
        engine::logLine("Hero: initBullet on a boat outside a race layer, its bullet layer is not shown");
    bulletLayer_ = layer;
    batchBullet = layer;

    const float h = getContentSize().height;
    // Boats 0 to 2 have their own offset; 3 to 5 share the last entry, whose height matches the
    // second gun at h + 20.
    const engine::Vec2 p = boatType <= 2 ? gunPos[boatType] : gunPos[5];
    const char* gunFrame = gunImage[std::clamp(gunIndex, 0, 2)];
    engine::Sprite* guns[2] = {engine::Sprite::createWithSpriteFrameName(gunFrame),
                               engine::Sprite::createWithSpriteFrameName(gunFrame)};
    guns[0]->setPosition(p.x, h - p.y);
    guns[1]->setPosition(30, h + 20);
    for (engine::Sprite* gun : guns) {
        addChild(gun);
        // The endless blink toggles visibility, so the guns are concealed through opacity, which
        // the blink leaves alone.
        gun->runAction(engine::RepeatForever::create(engine::Blink::create(0.1f, 1)));
        gun->setOpacity(0);
    }
    gun0 = guns[0];
    gun1 = guns[1];
}

void Hero::bulletLogic() {
    if (!isFire) return;
    --fireCount;
    // After the race is over the countdown is held at its start, so no new volley comes, while
    // bullets already out are still judged and removed.
    if (GameScene::isOver) {
        fireCount = kVolleyFrames;
    } else if (fireCount <= 0) {
        fireCount = kVolleyFrames;
        fireVolley(boatIndex(HeroType::heroType));
    }
    for (size_t i = bulletArray.size(); i-- > 0;) {
        if (i >= bulletArray.size()) continue;  // a hit's consequences shortened the list
        // Holds the bullet through the hit and through its removal from both the layer and the
        // list.
        engine::RefPtr<Bullet> b = bulletArray[i];
        if (b->isVisible()) judgeBullet(b.get());
        // judgeBullet hides a bullet that hit, so it fails this test and is removed in the same
        // pass, as is one that flew above kCullY.
        if (b->isVisible() && b->getPosition().y <= kCullY) continue;
        b->removeFromParentAndCleanup(true);
        bulletArray.remove(b.get());
    }
}

// A bullet hits one target at most, tried in the order boss, enemy boats, obstacles. True means it
// was used up and hidden.
bool Hero::judgeBullet(Bullet* b) {
    GameScene* race = raceLayer();
    if (!race) return false;
    const engine::Rect r = b->getRect();
    const float damage = static_cast<float>(attackPower);
    if (race->isBossAlive && race->bossSprite) {
        const engine::Vec2 at = race->bossSprite->getPosition();
        // The boss box is not centred: with the boss at (270, 800) it spans x 70 to 570 and y 700
        // to 900.
        if (engine::Rect(at.x - 200, at.y - 100, 500, 200).intersects(r)) {
            race->setBlood(-damage);
            b->setVisible(false);
            return true;
        }
    }
    for (size_t k = 0; k < race->platformArray.size(); ++k) {
        Platform* e = race->platformArray[k];
        if (!e->isVisible() || !e->getRect().intersects(r)) continue;
        // Damage may take the enemy out of the array, so this reference keeps it alive for the
        // call. Returning right after also means the index is not used on a changed array.
        engine::RefPtr<Platform> keep = e;
        e->setBlood(-attackPower);
        b->setVisible(false);
        return true;
    }
    for (size_t k = 0; k < race->dropArray.size(); ++k) {
        DropGood* o = race->dropArray[k];
        if (!o->isVisible() || !o->getRect().intersects(r)) continue;
        engine::RefPtr<DropGood> keep = o;
        b->setVisible(false);
        o->setHp(-attackPower);
        return true;
    }
    return false;
}

void Hero::fireVolley(int pattern) {
    // A reference, so each step call changes u in the middle of a pattern. Angles are degrees
    // clockwise from straight up.
    int& u = fireAngle;
    switch (pattern) {
        case 0:
            fireBullet(gun0.get(), 0);
            stepAngle20();
            break;
        case 1:
            fireBullet(gun0.get(), 15);
            fireBullet(gun0.get(), 345);
            // This pair mirrors about straight up: u = 10 gives 55 and 305, which is -55.
            fireBullet(gun0.get(), u + 45);
            fireBullet(gun0.get(), 315 - u);
            fireBullet(gun0.get(), 0, false);
            stepAngle5();
            break;
        case 2:
            for (int i = 0; i < 4; ++i) fireBullet(gun0.get(), u + 90 * i);
            stepAngle20();
            break;
        case 3:
            // Each volley steps three times. From u = 0 it fires at 0, then 50, then 305, and
            // leaves u at 15; the third volley wraps back to 0.
            fireBullet(gun0.get(), u);
            fireBullet(gun1.get(), -u);
            stepAngle5();
            fireBullet(gun0.get(), u + 45);
            fireBullet(gun1.get(), u + 45);
            stepAngle5();
            fireBullet(gun0.get(), 315 - u);
            fireBullet(gun1.get(), 315 - u);
            stepAngle5();
            break;
        default:  // boats 4 and 5
            // The step inside the loop twists the cross: from u = 0 the four pairs leave at 0,
            // 110, 220 and 330.
            for (int i = 0; i < 4; ++i) {
                fireBullet(gun0.get(), u + 90 * i);
                fireBullet(gun1.get(), u + 90 * i);
                stepAngle20();
            }
            break;
    }
}

void Hero::stepAngle20() {
    // Runs 0, 20 up to 340, then 0 again.
    fireAngle += 20;
    if (fireAngle > 359) fireAngle = 0;
}

void Hero::stepAngle5() {
    // Runs 0, 5 up to 40, then 0 again, so u + 45 stays between 45 and 85.
    fireAngle += 5;
    if (fireAngle > 44) fireAngle = 0;
}

void Hero::fireBullet(engine::Sprite* gun, int angle, bool withAngle) {
    if (!gun || !batchBullet) {
        if (engine::firstTimeSaid("race hero\nvolley without guns"))
            engine::logLine("Hero: a volley without guns or bullet layer (initBullet not run) fires nothing");
        return;
    }
    Bullet* b = Bullet::BulletWithSpriteFrameName(bulletImage[boatIndex(boatType)]);
    batchBullet->addChild(b, 0);
    const engine::Vec2 g = gun->getPosition();
    const engine::Vec2 at = getPosition();
    const engine::Size s = getContentSize();
    const float d = engine::randomBelow(2) == 0 ? -3.0f : 3.0f;
    // The gun's position is relative to the boat's lower left corner, so half the boat's size is
    // taken off to reach the layer's coordinates. With an 82 wide sprite at x 270 and a gun at 46,
    // the bullet starts at 275, shifted 3 to either side.
    b->setPosition(g.x + d + at.x - s.width / 2, g.y + 5 + at.y - s.height / 2);
    if (withAngle) {
        // The tag carries the flight direction to bulletPos; the rotation only turns the picture.
        // Without an angle both stay as the bullet was created.
        b->setTag(angle);
        b->setRotation(static_cast<float>(angle));
    }
    b->setVisible(true);
    bulletArray.add(b);
}

void Hero::bulletPos(float) {
    constexpr double kDegree = 3.14159265358979323846 / 180;
    for (size_t i = bulletArray.size(); i-- > 0;) {
        Bullet* b = bulletArray[i];
        // Sine drives x and cosine y, so tag 0 flies straight up, 90 to the right and 345 up and
        // slightly left. The step is fixed per call, whatever time has passed.
        const double a = b->getTag() * kDegree;
        const engine::Vec2 p = b->getPosition();
        b->setPosition(p.x + static_cast<float>(kBulletStep * std::sin(a)),
                       p.y + static_cast<float>(kBulletStep * std::cos(a)));
    }
}
