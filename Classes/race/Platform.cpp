/*
 * Runs an enemy boat from its stats through its shots to its destruction. initCar comes before
 * initBullet, which takes the shot picture and muzzle place from the kind. bulletLogic may add a
 * shot to the shared bulletArray and then tests the whole list, using the calling boat's own lane
 * and attack for the hits; bulletPos moves the bullets in a separate step. Damage enters through
 * setBlood, which leads to explode and from there to the gold brick.
 */
#include "race/Platform.h"

#include <algorithm>
#include <climits>

#include "race/Daoju.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "app/iTools.h"
#include "scene/Layer.h"
#include "garage/ScreenKit.h"

engine::RefList<Bullet>& Platform::bulletArray = *new engine::RefList<Bullet>();

const int Platform::kBlood[kKinds] = {20, 20, 20, 20, 20, 20};
const int Platform::kAttack[kKinds] = {50, 50, 50, 50, 50, 50};
const int Platform::kRamDamage[kKinds] = {70, 70, 70, 70, 70, 70};
// initBullet draws an index from 0 to 2, so it does not pick the last two pictures.
const char* const Platform::gun_image0[5] = {"gunfire (1).png", "gunfire (2).png", "gunfire (3).png", "BB02.png",
                                             "gun3.png"};
const char* const Platform::bullet_image0[kKinds] = {"zidan01.png", "zidan04.png", "zidan03.png",
                                                     "zidan04.png", "zidan05.png", "zidan06.png"};

Platform* Platform::platformWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<Platform>(frameName, "Platform");
}

Platform* Platform::platformWithSpriteFrame(engine::SpriteFrame* frame) {
    return makeWithFrame<Platform>(frame, "Platform");
}

void Platform::emptyBulletArray() { Bullet::emptyList(bulletArray); }

// Bounds again because kind is a public field: a kind of 9 written directly reads column 5, while
// initCar would turn it into 0.
int Platform::kindIndex() const { return std::clamp(kind, 0, kKinds - 1); }

void Platform::initCar(int kindValue) {
    if (kindValue < 0 || kindValue >= kKinds) {
        engine::logLine("enemy boat: kind %d is out of range, kind 0's stats are used", kindValue);
        kindValue = 0;
    }
    kind = kindValue;
    blood = kBlood[kind];
    attack = kAttack[kind];
    ramDamage = kRamDamage[kind];
    gunIndex = 0;
    bulletIndex = 0;
}

// The boat needs its frame first, since the muzzle height comes from the content size. A later
// call changes gunIndex but leaves the existing flash with its old picture.
void Platform::initBullet() {
    bulletIndex = kindIndex();
    gunIndex = engine::randomBelow(3);
    if (gunState == 2) return;
    gunState = 1;
    gunSprite = engine::Sprite::createWithSpriteFrameName(gun_image0[gunIndex]);
    const engine::Vec2 at = Hero::gunPos[kindIndex()];
    // The table measures y down from the top edge, so it is flipped: height 100 and y 30 give 70.
    gunSprite->setPosition(at.x, getContentSize().height - at.y);
    addChild(gunSprite.get());
    gunSprite->runAction(engine::RepeatForever::create(engine::Blink::create(0.1f, 1)));
    gunState = 2;
    // The blink is already running, so zero opacity keeps the flash unseen until bulletLogic
    // raises it to 255.
    gunSprite->setOpacity(0);
}

engine::Rect Platform::getRect() const {
    const engine::Size s = Hero::carSize[kindIndex()];
    const engine::Vec2 p = getPosition();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

void Platform::setBlood(int delta) {
    const long long sum = static_cast<long long>(blood) + delta;
    blood = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    // The flag is set before explode and is never cleared here, so further hits only lower the
    // points. With 20 points, a delta of -50 gives -30 and explodes; explode then resets the
    // points to 0.
    if (blood < 1 && !isExploded) {
        isExploded = true;
        explode();
    }
}

void Platform::explode() {
    blood = 0;
    ScreenKit::playSound("Sound/baozha0.ogg");
    // Dropping the reference alone would leave an earlier explosion sprite attached as a child.
    if (explosionSprite) explosionSprite->removeFromParentAndCleanup(true);
    explosionSprite = engine::Sprite::createWithSpriteFrameName("boom1_06.png");
    const engine::Size s = getContentSize();
    explosionSprite->setPosition(s.width / 2, s.height / 2);
    addChild(explosionSprite.get());
    auto* done = engine::CallFunc::create([this](engine::Node* n) { callClearsiwang(n); });
    if (engine::Animate* boom = engine::AnimationSetLoader::shared().animationNamed("baozha"))
        explosionSprite->runAction(engine::Sequence::create(boom, done));
    else
        explosionSprite->runAction(done);
    dropGoldBrick();
}

void Platform::dropGoldBrick() {
    GameScene* race = GameScene::raceOf(this);
    if (!race) {
        engine::logLine("enemy boat: exploded outside a race, no gold brick is dropped");
        return;
    }
    Daoju* brick = Daoju::DaojuWithSpriteFrameName("jinzhuan_01.png");
    // The brick becomes the race's child, not the boat's, so it flies in race coordinates and
    // stays when the boat goes.
    race->addChild(brick, 0, Daoju::kGoldBrick);
    brick->setPosition(getPosition());
    // Landing x is one of 110, 190, 270, 350 or 430; a draw of 3 gives 350.
    const engine::Vec2 to(110.0f + 80.0f * static_cast<float>(engine::randomBelow(5)), 900.0f);
    brick->runAction(engine::Sequence::create(engine::MoveTo::create(1, to),
                                              engine::CallFunc::create([](engine::Node* n) { calljinbi(n); })));
    // Runs beside the flight: two half-second scalings end at normal size just as the one-second
    // move ends.
    brick->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.5f), engine::ScaleTo::create(0.5f, 1.0f)));
}

void Platform::callClearsiwang(engine::Node*) { setVisible(false); }

void Platform::calljinbi(engine::Node* node) {
    auto* brick = dynamic_cast<Daoju*>(node);
    GameScene* race = GameScene::raceOf(brick);
    if (!race) {
        engine::logLine("enemy boat: a gold brick landed outside a race and is not collectable");
        return;
    }
    race->createDaojujinbi(brick);
}

void Platform::bulletLogic() {
    // The order of these exits matters: a boat at or below y 0 does nothing, and an unarmed one
    // above it shows its flash but neither fires nor tests bullets.
    if (getPositionY() <= 0) return;
    if (gunSprite) gunSprite->setOpacity(255);
    if (!isArmed) return;
    // The countdown starts at 0, so the first armed call fires at once and later shots follow
    // every 20 armed calls.
    if (--fireCountdown <= 0) {
        fireCountdown = kFireFrames;
        fire();
    }
    Hero* player = GameScene::bird0;
    // From the last to the first, so a removal leaves the rest in place.
    for (size_t i = bulletArray.size(); i-- > 0;) {
        Bullet* b = bulletArray[i];
        if (b->isVisible() && player) {
            const engine::Size s = b->getContentSize();
            const engine::Vec2 p = b->getPosition();
            const engine::Rect box(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
            // Overlap alone is not enough; the player must also be in this boat's lane.
            if (lane == player->lane && box.intersects(player->getRect())) {
                // Hiding marks the bullet for removal just below, so a shield uses it up without
                // damage or burst.
                b->setVisible(false);
                if (player->isShield == 0) {
                    player->setBlood(static_cast<float>(-attack));
                    b->explode(b);
                }
            }
        }
        if (!b->isVisible() || b->getPositionY() > 960) {
            // The list's reference keeps the bullet alive while it leaves its parent, so the list
            // entry goes last.
            b->removeFromParentAndCleanup(true);
            bulletArray.removeAt(i);
        }
    }
}

void Platform::fire() {
    engine::Layer* layer = Hero::batchBullet;
    if (!layer) {
        engine::logLine("enemy boat: no bullet layer, the shot is not fired");
        return;
    }
    Bullet* b = Bullet::BulletWithSpriteFrameName(bullet_image0[std::clamp(bulletIndex, 0, kKinds - 1)]);
    layer->addChild(b, 0);
    const engine::Size s = getContentSize();
    // Without a flash, the same table and flip as in initBullet give the muzzle point.
    const engine::Vec2 at = gunSprite ? gunSprite->getPosition()
                                      : engine::Vec2(Hero::gunPos[kindIndex()].x, s.height - Hero::gunPos[kindIndex()].y);
    const float side = engine::randomBelow(2) % 2 == 1 ? -3.0f : 3.0f;
    const engine::Vec2 p = getPosition();
    // Turns the muzzle point from boat coordinates into the boat's parent's, taking the position
    // as the centre. A 60 by 100 boat at (300, 400) with muzzle (30, 70) and side 3 fires from
    // (303, 425).
    b->setPosition(p.x - s.width / 2 + at.x + side, p.y - s.height / 2 + at.y + 5);
    b->setVisible(true);
    bulletArray.add(b);
}

void Platform::bulletPos(float) {
    // One call moves the whole list, so it belongs once in a frame, not once per boat.
    for (Bullet* b : bulletArray) b->setPositionY(b->getPositionY() + kBulletStep);
}
