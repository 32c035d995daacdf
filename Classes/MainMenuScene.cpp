#include "MainMenuScene.h"

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int MainMenuScene::gameDay = 0;
int MainMenuScene::dangday = 0;
// ---- end Progress ----
