/*
 * Builds an autoreleased overlay, so the caller must retain or parent it.
 */
#include "GameOverLayer.h"

GameOverLayer* GameOverLayer::create() {
    GameOverLayer* layer = new GameOverLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
