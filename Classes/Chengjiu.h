// Chengjiu: the achievements screen, and the achievement-done flags.
//
// Owns: the achievement-done flags (saved in good_rms, order fixed by
// Shop's slot table); the screen's node tree while it runs.
// Depends on: the engine's layer. Shows its title only, for now.
// Decisions: values read from the record are not range-checked; every use
// as an index must bound it there.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class Chengjiu : public engine::Layer {
public:
    static engine::Scene* scene();
    static Chengjiu* create();
    bool init();

    // ---- Progress (saved in good_rms) ----
    static int isChengjiu[19];  // 1 = achievement done
    // ---- end Progress ----
};
