/*
 * Puts a titled layer in a new scene and marks the race as not running when it opens.
 */
#include "BuyGood.h"

#include "GameScene.h"
#include "PlaceholderScreen.h"

engine::Scene* BuyGood::scene() { return wrapInScene(BuyGood::create()); }

BuyGood* BuyGood::create() { return createScreenLayer<BuyGood>(); }

bool BuyGood::init() {
    GameScene::isDIanhua = 0;
    addPlaceholderTitle(this, "道具商店", "Item shop");
    return true;
}
