/*
 * Makes enemy boats through RKBasicSprite's shared factories and clears their bullets with the
 * same Bullet::emptyList the player's boat uses.
 */
#include "Platform.h"

engine::RefList<Bullet>& Platform::bulletArray = *new engine::RefList<Bullet>();

Platform* Platform::platformWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<Platform>(frameName, "Platform");
}

Platform* Platform::platformWithSpriteFrame(engine::SpriteFrame* frame) {
    return makeWithFrame<Platform>(frame, "Platform");
}

void Platform::emptyBulletArray() { Bullet::emptyList(bulletArray); }
