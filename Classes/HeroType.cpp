#include "HeroType.h"

#include "GameScene.h"
#include "PlaceholderScreen.h"

engine::Scene* HeroType::scene() { return wrapInScene(HeroType::create()); }

HeroType* HeroType::create() { return createScreenLayer<HeroType>(); }

bool HeroType::init() {
    GameScene::isDIanhua = 0;
    addPlaceholderTitle(this, "选择快艇", "Choose your boat");
    return true;
}

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int HeroType::dps[6][5] = {
    {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}, {5, 5, 5, 5, 5}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6},
};
// ---- end Progress ----

// ---- Selection (not saved) ----
int HeroType::heroType = 0;
// ---- end Selection ----
