// HeroLevel: the level select, one of twelve levels at a time.
//
// For: stepping through the levels as a ring (arrows, sideways swipes),
// starting a race on an open level, going back to the boat selection.
// Owns: the level shown (not saved; kept between visits); plain pointers
// into its own node tree.
// Depends on: the engine's layer. Title only for now.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class HeroLevel : public engine::Layer {
public:
    static engine::Scene* scene();
    static HeroLevel* create();
    bool init();

    static int levelType;  // level shown, 0..11

protected:
    HeroLevel() = default;
};
