// Shop: the writer and the reader of the progress record "good_rms".
//
// Owns: the record's slot table, the one place that fixes the order of the
// 132 progress statics on disk (slot n at byte 4n, little-endian int32, no
// header), and the copy of their initial values used to reset them.
// Depends on: DWRMS (file work), engine::logLine, and the classes owning the
// statics (GameScene, HeroType, Build, Chengjiu, MainMenuScene).
// Decisions:
// - A save goes to a temporary file that is renamed over the record, so a
//   crash or a failed write leaves the previous record whole.
// - The writer returns 1 on success, 0 on any failure, logging one line.
// - The reader takes every slot whose 4 bytes are present; from the first
//   incomplete slot on, statics keep their current values; bytes past the
//   132nd slot are ignored. Short and long files are logged; a missing file
//   is the normal first start and is not.
// - Values are not range-checked (see the reader).
#pragma once

class Shop {
public:
    static constexpr int kSlotCount = 132;

    // The int argument is unused (kept for the callers' signature).
    static int saveToRMS_isBuy(int unused);
    // Always returns 1.
    static int readFromRMS_isBuy(int unused);

    // Every progress static back to its value at process start.
    static void resetProgressToDefaults();
    // The static stored in slot n (0 to kSlotCount - 1); out of range gives a
    // scratch int after a log line.
    static int& slot(int n);
};
