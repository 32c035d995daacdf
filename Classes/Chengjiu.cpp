#include "Chengjiu.h"

#include "PlaceholderScreen.h"

engine::Scene* Chengjiu::scene() { return wrapInScene(Chengjiu::create()); }

Chengjiu* Chengjiu::create() { return createScreenLayer<Chengjiu>(); }

bool Chengjiu::init() {
    addPlaceholderTitle(this, "成就", "Achievements");
    return true;
}

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Chengjiu::isChengjiu[19] = {};
// ---- end Progress ----
