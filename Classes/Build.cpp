#include "Build.h"

#include "GameScene.h"
#include "PlaceholderScreen.h"

engine::Scene* Build::scene() { return wrapInScene(Build::create()); }

Build* Build::create() { return createScreenLayer<Build>(); }

bool Build::init() {
    GameScene::isDIanhua = 0;
    addPlaceholderTitle(this, "改装", "Upgrade");
    return true;
}

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Build::isBuyZhuanbei[6][5] = {};
// ---- end Progress ----
