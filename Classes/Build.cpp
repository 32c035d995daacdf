#include "Build.h"

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Build::isBuyZhuanbei[6][5] = {};
// ---- end Progress ----
