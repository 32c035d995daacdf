// BuyGood: the item shop before a race. Shows its title only, for now.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class BuyGood : public engine::Layer {
public:
    static engine::Scene* scene();
    static BuyGood* create();
    bool init();
};
