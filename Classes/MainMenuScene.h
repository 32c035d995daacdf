// MainMenuScene: the main menu, and its days-played counter.
//
// Owns: for now only the days-played counter and the day of the month it
// last counted (saved in good_rms, order fixed by Shop's slot table).
// Depends on: nothing yet.
// Decisions: values read from the record are not range-checked.
#pragma once

class MainMenuScene {
public:
    // ---- Progress (saved in good_rms) ----
    static int gameDay;  // days on which the main menu was opened
    static int dangday;  // day of the month (1 to 31) last counted
    // ---- end Progress ----
};
