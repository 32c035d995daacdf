// HeroType: the boat selection screen, and the boat statics the race builds
// the player's boat from.
//
// Owns: the attribute levels per boat (saved in good_rms, order fixed by
// Shop's slot table) and the selected boat (not saved).
// Depends on: the engine's layer. Shows its title only, for now.
// Decisions: values read from the record are not range-checked; every use
// as an index must bound it there.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class HeroType : public engine::Layer {
public:
    static engine::Scene* scene();
    static HeroType* create();
    bool init();

    // ---- Progress (saved in good_rms) ----
    // One row per boat: attack, hull, defence, speed, handling.
    static int dps[6][5];
    // ---- end Progress ----

    // ---- Selection (not saved) ----
    static int heroType;  // selected boat, 0 to 5
    // ---- end Selection ----
};
