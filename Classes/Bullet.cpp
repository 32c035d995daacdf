#include "Bullet.h"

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
