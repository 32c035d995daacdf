#include "Chengjiu.h"

// ---- Progress (saved in good_rms) ----
// Initial values, written only here; keep them constant initialisers (Shop
// copies them before main for resetProgressToDefaults).
int Chengjiu::isChengjiu[19] = {};
// ---- end Progress ----
