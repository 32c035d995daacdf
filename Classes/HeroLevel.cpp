/*
 * Puts a titled layer in a new scene; create() ignores init()'s result, so scene() always has a
 * layer.
 */
#include "HeroLevel.h"

#include "PlaceholderScreen.h"

int HeroLevel::levelType = 0;

engine::Scene* HeroLevel::scene() { return wrapInScene(HeroLevel::create()); }

HeroLevel* HeroLevel::create() {
    auto* layer = new HeroLevel();
    layer->autorelease();
    layer->init();
    return layer;
}

bool HeroLevel::init() {
    addPlaceholderTitle(this, "选关", "Levels");
    return true;
}
