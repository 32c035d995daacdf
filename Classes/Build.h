// Build: the upgrade screen, and the upgrade levels bought per boat.
//
// Owns: the upgrade levels (saved in good_rms, order fixed by Shop's slot
// table); the screen's node tree while it runs.
// Depends on: the engine's layer. Shows its title only, for now.
// Decisions: values read from the record are not range-checked; every use
// as an index must bound it there.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class Build : public engine::Layer {
public:
    static engine::Scene* scene();
    static Build* create();
    bool init();

    // ---- Progress (saved in good_rms) ----
    static int isBuyZhuanbei[6][5];  // levels 0 to 5, row per boat
    // ---- end Progress ----
};
