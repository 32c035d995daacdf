// SoakSaves: the soak's view of the two save files of a data directory, the
// boat game's progress record ("good_rms") and the runner's key-value store
// ("keyvalues.txt"): hostile starts written before a run, and the checks
// that a run left them sane.
//
// Owns: the slot ranges of the record and the rules of the runner's keys.
// Depends on: the record's slot table (Shop), the engine's key-value store
// (its file reader and writer), the runner's keys (RunnerState) and shop
// prices (VaskSceneShop).
// Decisions:
// - Start kinds (one name for both files): "max", "min", "minus-one" put
//   every counter at the int's maximum, minimum or -1; "random-counters"
//   random counters; "random-all" every slot or key random (a store key of
//   a random type too); "swapped" flags holding counter values and counters
//   holding flag values (in the store: flag keys written as ints, int keys
//   as flags). Whatever a kind does not touch keeps the value that was there
//   (the first start's when nothing was), so a player past the tutorial gets
//   hostile counters in a real race or stage.
// - The record after a run: exactly 132 slots, each in its range (counters
//   not negative, flags 0 or 1, levels 0 to 5...) or, when it started
//   outside, no further outside than it started: a hostile start is the
//   game's to keep or mend, not to make worse.
// - The store after a run reads back whole: the file has no fault (unless
//   the run never rewrote a file that was already damaged), it holds what
//   the store held in memory at the end, and no key of the start is gone
//   (nothing in the game deletes a key).
// - "Worse" for the runner's keys, from the runner's rules of play. Checked
//   every frame on the store in memory, and once from the start to the file:
//   * coins ("moneyCount") fall only by spending: a fall within one frame
//     is exactly one shop price (potion, box, shield or pet);
//   * potions and shields ("bolus", "defense") fall only by use: by 1 in a
//     frame at most, and never below 0 (or their start, when that was
//     below), except that the guided first run's potion press may take
//     "bolus" one below;
//   * "taskIndex" (the highest open stage) only rises, and only up to 24;
//   * paid star rewards ("isTask%dDone") and the pet stay true, and "isGuide"
//     and "isFirstBox" once false stay false;
//   * "keepDay" and "preDay" are written only inside 0..6 and 0..365.
//   A key read as its type reads it (an int read of a flag is 0 or 1).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/KeyValueStore.h"

namespace soak {

// False for an unknown kind or a write that failed.
bool writeHostileStarts(const std::string& dataDir, const std::string& kind, unsigned seed);

// [SECTION] The progress record
// The record's slots, or the first start's values when there is no whole record.
std::vector<int> recordOrDefaults(const std::string& dataDir);
// "" when the record (if any) is sane against the slots it started from.
std::string checkRecord(const std::string& dataDir, const std::vector<int>& start);
// The sum of slots first..last, clamped to the int range (for the run's stats).
int sumSlots(const std::vector<int>& slots, int first, int last);

// [SECTION] The runner's store
class StoreWatch {
public:
    // Reads the store's file as the run starts from it.
    explicit StoreWatch(const std::string& dataDir);
    // Checks the store in memory against the last frame's values; `guideRuns`
    // when the runner's guided first run was on in the frame that ended.
    void frame(uint64_t n, engine::KeyValueStore& store, bool guideRuns);
    // Reads the file back against the store in memory and the start; "" when
    // sane, else the first faults found (the frame ones first).
    std::string finish(engine::KeyValueStore& store);
    // The value of a runner key as the start file and the end file read it.
    int startValue(const char* key) const;
    int endValue(const char* key) const;

private:
    using Values = std::map<std::string, int>;
    Values read(engine::KeyValueStore& store) const;
    Values read(const engine::KeyValueStore::Entries& entries) const;
    void compare(const Values& before, const Values& after, bool guideRuns, bool stepwise, const std::string& when);
    void fault(const std::string& text);

    std::string path_;
    std::string startText_;
    engine::KeyValueStore::Entries start_, end_;
    Values startValues_, last_;
    std::map<std::string, int> floors_;  // the lowest each stock may go
    std::vector<std::string> faults_;
    bool haveLast_ = false;
};

}  // namespace soak
