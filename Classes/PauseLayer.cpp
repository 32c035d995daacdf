/*
 * Hands back an autoreleased overlay for the caller to parent or retain.
 */
#include "PauseLayer.h"

PauseLayer* PauseLayer::create() {
    PauseLayer* layer = new PauseLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
