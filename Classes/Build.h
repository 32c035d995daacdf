// Build: the upgrade screen.
//
// Owns: for now only the upgrade levels bought per boat and category (saved
// in good_rms, order fixed by Shop's slot table).
// Depends on: nothing yet.
// Decisions: values read from the record are not range-checked; every use
// as an index must bound it there.
#pragma once

class Build {
public:
    // ---- Progress (saved in good_rms) ----
    static int isBuyZhuanbei[6][5];  // levels 0 to 5, row per boat
    // ---- end Progress ----
};
