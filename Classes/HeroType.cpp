#include "HeroType.h"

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
