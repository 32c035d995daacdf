/*
 * Writes extreme values into the two save files before a run and judges afterwards what the run
 * made of them. The progress record is a plain array of 4-byte slots checked against a table of
 * ranges; the runner's store is followed key by key, in every frame and once more from start to
 * end. Since a run may begin with bad values, most checks ask whether a value got worse rather
 * than whether it is good. A StoreWatch must be made after the hostile start is written and before
 * the launch, and finish must run before endValue, because it reads the end state.
 */
#include "SoakSaves.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "app/Shop.h"
#include "runner/RunnerState.h"
#include "runner/VaskSceneShop.h"

// Index: Hostile values / The progress record / The runner's keys / The store watch

namespace soak {
namespace {

// ---- [SECTION] Hostile values ------------------------------------------------------------
class Hostile {
public:
    explicit Hostile(unsigned seed) : rng_(seed) {}
    int any() { return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(rng_); }
    bool coin() { return std::bernoulli_distribution(0.5)(rng_); }
    // Mostly the values at the edges of what the game expects.
    int edge() {
        // The index may equal n, one past the table, which stands for a fully random value: 13
        // edges and 1 random choice, so 1 draw in 14.
        static const int kEdges[] = {INT_MIN, -1, 0, 1, 2, 6, 7, 23, 24, 25, 365, 366, INT_MAX};
        const size_t n = std::size(kEdges);
        const size_t i = std::uniform_int_distribution<size_t>(0, n)(rng_);
        return i < n ? kEdges[i] : any();
    }
    // The counter value of kind max, min, minus-one or random-counters.
    bool counter(const std::string& kind, int& out) {
        // For another kind, `out` is left as it was and false is returned; writeHostileStore
        // relies on this to tell the kinds apart.
        if (kind == "max") out = INT_MAX;
        else if (kind == "min") out = INT_MIN;
        else if (kind == "minus-one") out = -1;
        else if (kind == "random-counters") out = any();
        else return false;
        return true;
    }

private:
    std::mt19937 rng_;
};

// Must list every kind that counter and the two writers handle, as a kind not named here is turned
// away before anything is written.
bool isKind(const std::string& kind) {
    for (const char* k : {"max", "min", "minus-one", "random-counters", "random-all", "swapped"})
        if (kind == k) return true;
    return false;
}

// ---- [SECTION] The progress record -------------------------------------------------------
constexpr const char* kRecordFile = "good_rms";
constexpr int kRecordBytes = 4 * Shop::kSlotCount;

// Both ends of the slots and of the values are included. A high of INT_MAX also marks the slots as
// counters, which isCounterRange reads.
struct SlotRange {
    int first, last;
    int low, high;
};
// The ranges follow each other without a gap from slot 0 to 131. The loops index the record with
// them directly, so no range may reach Shop::kSlotCount.
const SlotRange kRanges[] = {
    {0, 2, 0, INT_MAX},     // best score, coins, stage reached
    {3, 10, 0, 1},          // boats bought
    {11, 15, 0, INT_MAX},   // weapon times and stocks
    {16, 16, 0, 1},         // double coins
    {17, 49, 0, INT_MAX},   // levels paid and over, diamonds, boat attributes
    {50, 79, 0, 5},         // upgrade levels
    {80, 89, 0, INT_MAX},   // item stocks
    {90, 108, 0, 2},        // achievements: not, reached, paid
    {109, 109, 0, INT_MAX}, // target score
    {110, 128, 0, 1},       // achievement popups to show
    {129, 129, 0, INT_MAX}, // days played
    {130, 130, 0, 31},      // day of the month counted last
    {131, 131, 0, 1},       // tutorial over
};

std::string recordPath(const std::string& dataDir) { return dataDir + "/" + kRecordFile; }

// False means there is no regular file. A file of the wrong length still gives true: whole slots
// are taken up to kSlotCount and a tail of 1 to 3 bytes is dropped, so the caller must look at
// `size` or the slot count.
bool readRecord(const std::string& path, std::vector<int>& slots, uintmax_t& size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    slots.clear();
    for (size_t i = 0; i + 4 <= bytes.size() && slots.size() < size_t(Shop::kSlotCount); i += 4)
        slots.push_back(static_cast<int>(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 |
                                         uint32_t(bytes[i + 2]) << 16 | uint32_t(bytes[i + 3]) << 24));
    return true;
}

bool isCounterRange(const SlotRange& r) { return r.high == INT_MAX; }

bool writeHostileRecord(const std::string& dataDir, const std::string& kind, Hostile& hostile) {
    // Starts from the record on disk if it is whole, so the slots a kind does not touch keep their
    // values.
    std::vector<int> slots = recordOrDefaults(dataDir);
    for (const SlotRange& r : kRanges) {
        for (int n = r.first; n <= r.last; ++n) {
            int& v = slots[size_t(n)];
            // With `swapped`, counters get 0 or 1 and the narrow slots get edge values. The
            // counter kinds change counters only, leaving the flags, levels and day slots alone.
            if (kind == "random-all") v = hostile.any();
            else if (kind == "swapped") v = isCounterRange(r) ? int(hostile.coin()) : hostile.edge();
            else if (isCounterRange(r)) hostile.counter(kind, v);
        }
    }
    std::ofstream out(recordPath(dataDir), std::ios::binary | std::ios::trunc);
    for (int v : slots) {
        const uint32_t u = static_cast<uint32_t>(v);
        // The same byte order as readRecord, whatever the machine's own.
        const char b[4] = {char(u & 0xff), char(u >> 8 & 0xff), char(u >> 16 & 0xff), char(u >> 24)};
        out.write(b, 4);
    }
    return bool(out);
}

// ---- [SECTION] The runner's keys ---------------------------------------------------------
struct RunnerKey {
    std::string name;
    bool isFlag;
    // What the key reads as when the file does not hold it; both read methods use it, so a missing
    // key and a stored default compare equal.
    int absent;
};

const std::vector<RunnerKey>& runnerKeys() {
    // Built once, on first use. The key of each stage is added in the loop, so the list follows
    // kRunnerStageCount.
    static const std::vector<RunnerKey> keys = [] {
        std::vector<RunnerKey> k = {
            {kKeyIsSoundOn, true, kSoundOnAbsent},       {kKeyIsMusicOn, true, kMusicOnAbsent},
            {kKeyMoneyCount, false, kMoneyAbsent},       {kKeyBolus, false, kBolusAbsent},
            {kKeyDefense, false, kDefenseAbsent},        {kKeyKorvoTips, false, kKorvoTipsAbsent},
            {kKeyTaskIndex, false, kTaskIndexAbsent},    {kKeyIsGuide, true, kGuideAbsent},
            {kKeyIsFirstPlay, true, false},              {kKeyIsFirstRelive, true, kFirstReliveAbsent},
            {kKeyIsPetHava, true, kPetHavaAbsent},       {kKeyIsFirstBox, true, kFirstBoxAbsent},
            {kKeyPreDay, false, kPreDayAbsent},          {kKeyKeepDay, false, kKeepDayAbsent},
        };
        for (int i = 0; i < kRunnerStageCount; ++i) k.push_back({runnerTaskDoneKey(i), true, kTaskDoneAbsent});
        return k;
    }();
    return keys;
}

std::string storePath(const std::string& dataDir) {
    return dataDir + "/" + engine::KeyValueStore::kFileName;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeHostileStore(const std::string& dataDir, const std::string& kind, Hostile& hostile) {
    engine::KeyValueStore::Entries entries;
    const std::string path = storePath(dataDir);
    // The entries already in the file are kept, so keys outside the runner's list survive the
    // rewrite.
    if (std::filesystem::exists(path)) engine::KeyValueStore::parse(readText(path), path, entries);
    for (const RunnerKey& k : runnerKeys()) {
        engine::KeyValueStore::Entry e;
        int value = 0;
        if (kind == "random-all") {
            e.isFlag = hostile.coin();
            e.value = e.isFlag ? int(hostile.coin()) : hostile.edge();
        } else if (kind == "swapped") {
            // The stored type is turned round: a key the game reads as a flag is written as a
            // number, and the other way about.
            e.isFlag = !k.isFlag;
            e.value = e.isFlag ? int(hostile.coin()) : hostile.edge();
        } else if (!k.isFlag && hostile.counter(kind, value)) {
            e.value = value;
        } else {
            // Reached for flags under the counter kinds: such a key keeps the entry it had, or
            // stays absent.
            continue;
        }
        entries[k.name] = e;
    }
    const std::string text = engine::KeyValueStore::serialize(entries);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// The runner's rules for "worse" (see the header), by key.
bool isStock(const std::string& key) { return key == kKeyBolus || key == kKeyDefense; }
// Once one of these keys is true, a change back to false is a fault. The stage keys are recognised
// by their prefix.
bool staysTrue(const std::string& key) {
    return key == kKeyIsPetHava || key.rfind("isTask", 0) == 0;
}
bool staysFalse(const std::string& key) { return key == kKeyIsGuide || key == kKeyIsFirstBox; }
// Only the price of a single purchase is matched, so the check is meant for the change within one
// frame.
bool isShopPrice(long long fall) {
    return fall == VaskSceneShop::kPotionPrice || fall == VaskSceneShop::kBoxPrice ||
           fall == VaskSceneShop::kShieldPrice || fall == VaskSceneShop::kPetPrice;
}
// The range a key is written in, when it has one.
bool writtenRange(const std::string& key, int& low, int& high) {
    if (key == kKeyKeepDay) low = 0, high = 6;
    else if (key == kKeyPreDay) low = 0, high = 365;
    else if (key == kKeyTaskIndex) low = 1, high = kRunnerStageCount;
    else return false;
    return true;
}

}  // namespace

bool writeHostileStarts(const std::string& dataDir, const std::string& kind, unsigned seed) {
    // An unknown kind is refused before the directory is made. One generator serves both files,
    // record first, so the order of the two writes decides which values a seed gives.
    if (!isKind(kind)) return false;
    std::filesystem::create_directories(dataDir);
    Hostile hostile(seed);
    return writeHostileRecord(dataDir, kind, hostile) && writeHostileStore(dataDir, kind, hostile);
}

std::vector<int> recordOrDefaults(const std::string& dataDir) {
    std::vector<int> slots;
    uintmax_t size = 0;
    // A missing or short record is replaced as a whole by Shop's current values, never filled up
    // in part, so callers can count on exactly kSlotCount entries.
    if (!readRecord(recordPath(dataDir), slots, size) || slots.size() != size_t(Shop::kSlotCount)) {
        slots.clear();
        for (int n = 0; n < Shop::kSlotCount; ++n) slots.push_back(Shop::slot(n));
    }
    return slots;
}

std::string checkRecord(const std::string& dataDir, const std::vector<int>& start) {
    std::vector<int> now;
    uintmax_t size = 0;
    // A run that left no record has nothing to be judged, so it passes.
    if (!readRecord(recordPath(dataDir), now, size)) return "";
    // The exact size also ensures that `now` holds every slot the loop below indexes.
    if (size != uintmax_t(kRecordBytes)) return "the record is " + std::to_string(size) + " bytes";
    std::ostringstream bad;
    for (const SlotRange& r : kRanges) {
        // How far a value lies outside its range, 0 when inside. For the range 0 to 5, a start of
        // 7 is 2 outside: ending at 6 passes, ending at 8 is reported. It needs 64 bits, as
        // INT_MIN lies 2147483648 below 0.
        auto outside = [&r](int v) {
            return v < r.low ? int64_t(r.low) - v : v > r.high ? int64_t(v) - r.high : int64_t(0);
        };
        for (int n = r.first; n <= r.last; ++n)
            if (outside(now[size_t(n)]) > outside(start[size_t(n)]))
                bad << " slot " << n << " = " << now[size_t(n)] << " (was " << start[size_t(n)] << ")";
    }
    return bad.str().empty() ? "" : "record out of range:" + bad.str();
}

int sumSlots(const std::vector<int>& slots, int first, int last) {
    // Hostile slots can hold INT_MAX each, so the sum is made in a wider type and then clamped to
    // an int.
    long long s = 0;
    for (int n = first; n <= last && n < int(slots.size()); ++n) s += slots[size_t(n)];
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, s)));
}

// ---- [SECTION] The store watch -----------------------------------------------------------
StoreWatch::StoreWatch(const std::string& dataDir) : path_(storePath(dataDir)) {
    if (std::filesystem::exists(path_)) {
        startText_ = readText(path_);
        engine::KeyValueStore::parse(startText_, path_ + " (start)", start_);
    }
    startValues_ = read(start_);
    // The lowest value each of these may fall to: 0, or the start value if that was already
    // negative. A start of 5 gives the floor 0, a start of -3 the floor -3.
    for (const char* key : {kKeyMoneyCount, kKeyBolus, kKeyDefense})
        floors_[key] = std::min(0, startValues_[key]);
}

StoreWatch::Values StoreWatch::read(engine::KeyValueStore& store) const {
    Values v;
    for (const RunnerKey& k : runnerKeys())
        v[k.name] = k.isFlag ? int(store.getBool(k.name, k.absent != 0)) : store.getInt(k.name, k.absent);
    return v;
}

// Gives a value for every runner key, as the overload above does, which lets compare look keys up
// with at().
StoreWatch::Values StoreWatch::read(const engine::KeyValueStore::Entries& entries) const {
    Values v;
    for (const RunnerKey& k : runnerKeys()) {
        auto it = entries.find(k.name);
        v[k.name] = it == entries.end() ? k.absent : k.isFlag ? int(it->second.value != 0) : it->second.value;
    }
    return v;
}

void StoreWatch::fault(const std::string& text) {
    // Only the first eight are kept, so a fault repeated in every frame does not flood the report.
    if (faults_.size() < 8) faults_.push_back(text);
}

void StoreWatch::compare(const Values& before, const Values& after, bool guideRuns, bool stepwise,
                         const std::string& when) {
    // `stepwise` means the two sets are one frame apart. Prices and single uses can be checked
    // only then, since from start to end several purchases and uses add up.
    for (const auto& [key, now] : after) {
        const int was = before.at(key);
        // Unchanged values are never judged, so a bad value the run began with and left alone is
        // no fault.
        if (now == was) continue;
        const std::string change = when + ": " + key + " " + std::to_string(was) + " -> " + std::to_string(now);
        // Widened first, because the difference between INT_MAX and a negative value does not fit
        // an int.
        const long long fall = (long long)was - now;
        int low = 0, high = 0;
        if (key == kKeyMoneyCount && stepwise && fall > 0 && !isShopPrice(fall)) fault(change + " (not a price)");
        if (isStock(key) && stepwise && fall > 1) fault(change + " (more than one use)");
        auto floor = floors_.find(key);
        if (floor != floors_.end() && fall > 0 && now < floor->second) {
            // The floor itself goes down, so the lower count also passes the comparison from start
            // to end. With the floor at 0, a fall from 0 to -1 during the guide makes it -1; a
            // later fall to -2 outside the guide is a fault.
            if (key == kKeyBolus && guideRuns && stepwise && fall == 1) floor->second = now;  // the guide's potion
            else fault(change + " (below " + std::to_string(floor->second) + ")");
        }
        if (staysTrue(key) && was && !now) fault(change + " (a reward taken back)");
        if (staysFalse(key) && !was && now) fault(change + " (set again)");
        if (key == kKeyTaskIndex && fall > 0) fault(change + " (a stage closed)");
        if (writtenRange(key, low, high) && (now < low || now > high)) fault(change + " (out of range)");
    }
}

void StoreWatch::frame(uint64_t n, engine::KeyValueStore& store, bool guideRuns) {
    Values now = read(store);
    // The first frame is compared with the file's values, so a change made during the launch is
    // judged as well.
    if (!haveLast_) {
        last_ = startValues_;  // the launch opened the file the run started from
        haveLast_ = true;
    }
    compare(last_, now, guideRuns, true, "frame " + std::to_string(n));
    last_ = std::move(now);
}

std::string StoreWatch::finish(engine::KeyValueStore& store) {
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        const std::string text = readText(path_);
        const bool clean = engine::KeyValueStore::parse(text, path_ + " (end)", end_);
        // A file that could not be read whole at the start and still has the same text is not held
        // against the run.
        if (!clean && text != startText_) fault("the file does not read back whole");
    }
    // Every entry of the file must match the store, and the size test that follows then shows that
    // the store has no key the file lacks. That test is skipped when there is no file.
    for (const auto& [key, e] : end_)
        if (!store.contains(key) || store.getInt(key) != e.value) fault("the file's " + key + " is not the store's");
    if (end_.size() != store.size() && std::filesystem::exists(path_, ec))
        fault("the file holds " + std::to_string(end_.size()) + " keys, the store " + std::to_string(store.size()));
    // Covers every key of the starting file, not just the runner's.
    for (const auto& [key, e] : start_)
        if (!end_.count(key)) fault("the key " + key + " was lost");
    // Guide potions need no allowance here, because the calls to frame have already lowered the
    // floor for them.
    compare(startValues_, read(end_), false, false, "start to end");
    std::string out;
    for (const std::string& f : faults_) out += (out.empty() ? "" : "; ") + f;
    return out;
}

// A key outside the runner's list makes at() throw, whereas endValue answers 0 for it.
int StoreWatch::startValue(const char* key) const { return startValues_.at(key); }

int StoreWatch::endValue(const char* key) const {
    // end_ is filled by finish; before that, each runner key would give its absent value.
    auto it = end_.find(key);
    for (const RunnerKey& k : runnerKeys())
        if (k.name == key) return it == end_.end() ? k.absent : k.isFlag ? int(it->second.value != 0) : it->second.value;
    return 0;
}

}  // namespace soak
