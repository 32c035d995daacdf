// RunnerState: the runner game's saved state, one named constant per key of
// the engine's key-value store, the value each key reads while absent, and
// the three helpers every runner screen uses on it.
//
// Owns nothing: the store (engine/core/KeyValueStore.h) keeps the values.
// Depends on: the key-value store, the audio engine.
// Decisions:
// - Every read passes the key's absent value explicitly, so a key reads the
//   same whichever screen reads it.
// - Counters change by read, add, write at the moment of the change; the add
//   saturates at the int range, so no counter can wrap round.
// - A stock or count (coins, potions, shields, boxes) below 0, which only a
//   damaged store holds, reads as 0 wherever it is shown or used: the digit
//   sheets have no minus sign, so -5 would show as "5". The stored value is
//   left as it is until the game writes the key, and that write counts on
//   from 0.
// - "miralet" is a name in the shop's list of item keys only; it holds
//   nothing and is never read or written.
#pragma once
#include <string>

// [SECTION] Keys
constexpr const char* kKeyIsSoundOn = "isSoundOn";        // flag
constexpr const char* kKeyIsMusicOn = "isMusicOn";        // flag
constexpr const char* kKeyMoneyCount = "moneyCount";      // int, coins held
constexpr const char* kKeyBolus = "bolus";                // int, potions held
constexpr const char* kKeyDefense = "defense";            // int, shields held
constexpr const char* kKeyKorvoTips = "korvo_tips";       // int, treasure-box stock
constexpr const char* kKeyMiralet = "miralet";            // name only
constexpr const char* kKeyTaskIndex = "taskIndex";        // int, highest open stage (1-based)
constexpr const char* kKeyTaskDoneFormat = "isTask%dDone"; // flag, %d = 0-based stage index
constexpr const char* kKeyIsGuide = "isGuide";            // flag
constexpr const char* kKeyIsFirstPlay = "isFirstPlay";    // flag, written only
constexpr const char* kKeyIsFirstRelive = "isFirstRelive"; // flag
constexpr const char* kKeyIsPetHava = "isPetHava";        // flag, the pet is bought
constexpr const char* kKeyIsFirstBox = "isFirstBox";      // flag
constexpr const char* kKeyPreDay = "preDay";              // int, day of the year last signed
constexpr const char* kKeyKeepDay = "keepDay";            // int, streak position 0..6

// [SECTION] Values while absent
constexpr bool kSoundOnAbsent = true;
constexpr bool kMusicOnAbsent = true;
constexpr int kMoneyAbsent = 500;
constexpr int kBolusAbsent = 0;
constexpr int kDefenseAbsent = 0;
constexpr int kKorvoTipsAbsent = 0;
constexpr int kTaskIndexAbsent = 1;
constexpr bool kTaskDoneAbsent = false;
constexpr bool kGuideAbsent = true;
constexpr bool kFirstReliveAbsent = true;
constexpr bool kPetHavaAbsent = false;
constexpr bool kFirstBoxAbsent = true;
constexpr int kPreDayAbsent = 0;
constexpr int kKeepDayAbsent = 0;

// The number of runner stages (0-based indices 0..kRunnerStageCount - 1).
constexpr int kRunnerStageCount = 24;

// Plays a runner sound effect only while "isSoundOn" (absent: true) reads true.
void playRunnerEffect(const char* file);

// A stock or count as the game uses it: the key (absent: `absent`), below 0
// read as 0.
int runnerCount(const char* key, int absent);
// The same as the counters show it, in decimal digits.
std::string runnerCountText(const char* key, int absent);

// Reads the count (runnerCount), adds `change` saturating at the int range,
// writes the result back at once and returns it.
int runnerAddInt(const char* key, int absent, int change);

// The key "isTask%dDone" of a 0-based stage index.
std::string runnerTaskDoneKey(int stageIndex);
