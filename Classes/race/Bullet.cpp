#include "race/Bullet.h"

Bullet* Bullet::BulletWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<Bullet>(frameName, "Bullet");
}

Bullet* Bullet::BulletWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Bullet>(frame, "Bullet"); }

void Bullet::emptyList(engine::RefList<Bullet>& list) {
    // The list keeps each bullet alive until it is cleared, so removing it
    // from its parent first never touches a released bullet.
    for (Bullet* b : list.snapshot()) b->removeFromParentAndCleanup(true);
    list.clear();
}

// [SECTION] Player bullets
engine::Rect Bullet::getRect() const {
    const engine::Vec2 p = getPosition();
    return engine::Rect(p.x - kBoxSize / 2, p.y - kBoxSize / 2, kBoxSize, kBoxSize);
}
