// ScreenFactory: the two steps every screen layer's factories share.
#pragma once
#include "scene/Scene.h"

// Runs a new screen layer's set-up: the layer autoreleased, or nullptr (the
// layer released) when the set-up refuses. The class news itself, so its
// constructor can stay protected.
template <class L>
L* createScreenLayer(L* layer) {
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A new scene holding the layer; the scene without a layer when there is none.
template <class L>
engine::Scene* wrapInScene(L* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
