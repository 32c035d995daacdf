/*
 * Creates obstacles, gives them their starting values and breaks them when setHp brings the points
 * to 0.
 */
#include "race/DropGood.h"

const engine::Size DropGood::dropSize[4] = {{0, 0}, {110, 90}, {90, 90}, {0, 0}};

DropGood* DropGood::DropGoodWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<DropGood>(frameName, "DropGood");
}

DropGood* DropGood::DropGoodWithSpriteFrame(engine::SpriteFrame* frame) {
    return makeWithFrame<DropGood>(frame, "DropGood");
}

void DropGood::setType(int tag) {
    if (tag < 500 || tag > 503) return;
    attack = 50;
    hp = 10;
}

void DropGood::setHp(int amount) {
    // Damage is a negative amount: -50 on 10 points gives -40, which is then set to 0.
    hp += amount;
    if (hp > 0 || isBroken) return;
    hp = 0;
    setVisible(false);
    explode();
    isBroken = true;
}

engine::Rect DropGood::getRect() const {
    const engine::Vec2 p = getPosition();
    int trim;
    switch (getTag()) {
        case kMine: trim = 10; break;
        case kRocks: trim = 56; break;
        default: return engine::Rect(p.x, p.y, 0, 0);
    }
    const engine::Size s = dropSize[getTag() - 500];
    // At (100, 200) a mine gives (45, 165, 110, 80) and a rock pile (55, 211, 90, 34).
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2 + trim, s.width, s.height - trim);
}
