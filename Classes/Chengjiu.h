// Chengjiu: the achievements screen.
//
// Owns: for now only the achievement-done flags (saved in good_rms, order
// fixed by Shop's slot table).
// Depends on: nothing yet.
// Decisions: values read from the record are not range-checked.
#pragma once

class Chengjiu {
public:
    // ---- Progress (saved in good_rms) ----
    static int isChengjiu[19];  // 1 = achievement done
    // ---- end Progress ----
};
