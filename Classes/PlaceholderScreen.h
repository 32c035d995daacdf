// PlaceholderScreen: a screen that shows its title and nothing else, for the
// screens the front end and the garage have not built yet.
#pragma once
#include <string>

#include "scene/Layer.h"
#include "scene/Scene.h"

// Adds the title text at the top centre of the layer.
void addPlaceholderTitle(engine::Layer* layer, const std::string& chinese, const std::string& english);

// A new autoreleased screen layer after its set-up.
template <class L>
L* createScreenLayer() {
    L* layer = new L();
    layer->autorelease();
    layer->init();
    return layer;
}

// Wraps a new layer in a new scene (nullptr when there is no layer).
template <class L>
engine::Scene* wrapInScene(L* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
