// MainMenuScene: the main menu, and its days-played counter.
//
// Owns: for now only the days-played counter and the day of the month it
// last counted (saved in good_rms, order fixed by Shop's slot table).
// Depends on: the engine's layer. Shows its title only, for now.
// Decisions: values read from the record are not range-checked.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class MainMenuScene : public engine::Layer {
public:
    static engine::Scene* scene();
    static MainMenuScene* create();
    bool init();

    // ---- Progress (saved in good_rms) ----
    static int gameDay;  // days on which the main menu was opened
    static int dangday;  // day of the month (1 to 31) last counted
    // ---- end Progress ----
};
