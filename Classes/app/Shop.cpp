#include "app/Shop.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "garage/Build.h"
#include "frontend/Chengjiu.h"
#include "app/DWRMS.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "base/Log.h"

namespace {

const char* const kRecordName = "good_rms";

// [SECTION] Slot table: the record's order
struct SlotRange {
    int first;  // slot number of values[0]
    int* values;
    int count;
};

constexpr SlotRange kSlots[] = {
    {0, &GameScene::maxScore, 1},
    {1, &GameScene::moneys, 1},
    {2, &GameScene::passLevel, 1},
    {3, GameScene::buyCar, 8},
    {11, &GameScene::FireTime, 1},
    {12, &GameScene::defendTime, 1},
    {13, &GameScene::bulletNum, 1},
    {14, &GameScene::fireNum, 1},
    {15, &GameScene::DefenceNun, 1},
    {16, &GameScene::isDouble, 1},
    {17, &GameScene::payLevel, 1},
    {18, &GameScene::overLevel0, 1},
    {19, &GameScene::baoshi, 1},
    {20, HeroType::dps[0], 5},  // tables row by row
    {25, HeroType::dps[1], 5},
    {30, HeroType::dps[2], 5},
    {35, HeroType::dps[3], 5},
    {40, HeroType::dps[4], 5},
    {45, HeroType::dps[5], 5},
    {50, Build::isBuyZhuanbei[0], 5},
    {55, Build::isBuyZhuanbei[1], 5},
    {60, Build::isBuyZhuanbei[2], 5},
    {65, Build::isBuyZhuanbei[3], 5},
    {70, Build::isBuyZhuanbei[4], 5},
    {75, Build::isBuyZhuanbei[5], 5},
    {80, &GameScene::daoju0Count, 1},
    {81, &GameScene::daoju1Connt, 1},
    {82, &GameScene::daoju2Count, 1},
    {83, &GameScene::daoju3Count, 1},
    {84, &GameScene::daoju4Count, 1},
    {85, &GameScene::daoju5Count, 1},
    {86, &GameScene::daoju6Count, 1},
    {87, &GameScene::daoju7Count, 1},
    {88, &GameScene::daoju8Count, 1},
    {89, &GameScene::daoju9Count, 1},
    {90, Chengjiu::isChengjiu, 19},
    {109, &GameScene::mubiaoScore, 1},
    {110, GameScene::isxianshiChenjiu, 19},
    {129, &MainMenuScene::gameDay, 1},
    {130, &MainMenuScene::dangday, 1},
    {131, &GameScene::teacheIsOver, 1},
};

// The slot numbers written above must run on without gap or overlap.
constexpr bool slotsAreContiguous() {
    int next = 0;
    for (const SlotRange& r : kSlots) {
        if (r.first != next || r.count <= 0) return false;
        next += r.count;
    }
    return next == Shop::kSlotCount;
}
static_assert(slotsAreContiguous(), "slot table must cover slots 0-131 in order");

// Calls fn(int& value) for every slot in order while it returns true;
// returns whether every call did.
template <typename Fn>
bool forEachSlot(Fn fn) {
    for (const SlotRange& r : kSlots)
        for (int i = 0; i < r.count; ++i)
            if (!fn(r.values[i])) return false;
    return true;
}

// The owners define the statics with constant initialisers, which are in
// place before any dynamic initialisation such as this one runs.
std::array<int, Shop::kSlotCount> captureInitialValues() {
    std::array<int, Shop::kSlotCount> out{};
    size_t n = 0;
    forEachSlot([&](int& v) {
        out[n++] = v;
        return true;
    });
    return out;
}
const std::array<int, Shop::kSlotCount> kInitialValues = captureInitialValues();

}  // namespace

void Shop::resetProgressToDefaults() {
    size_t n = 0;
    forEachSlot([&](int& v) {
        v = kInitialValues[n++];
        return true;
    });
}

int& Shop::slot(int n) {
    for (const SlotRange& r : kSlots)
        if (n >= r.first && n < r.first + r.count) return r.values[n - r.first];
    static int scratch;
    engine::logLine("good_rms: no slot %d", n);
    scratch = 0;
    return scratch;
}

// [SECTION] Writer and reader

int Shop::saveToRMS_isBuy(int) {
    DWRMS record(kRecordName, false);
    if (!DWRMS::isExist()) {
        engine::logLine("good_rms: not saved: %s", DWRMS::lastError().c_str());
        return 0;
    }
    if (!forEachSlot([](int& v) { return DWRMS::writeInt(v); })) {
        int err = errno;
        DWRMS::close();
        engine::logLine("good_rms: not saved, write failed (%s)", std::strerror(err));
        return 0;
    }
    if (!DWRMS::commit()) {
        engine::logLine("good_rms: not saved: %s", DWRMS::lastError().c_str());
        return 0;
    }
    return 1;
}

int Shop::readFromRMS_isBuy(int) {
    DWRMS record(kRecordName, true);
    if (!DWRMS::isExist()) {
        // No file is a first start; either way the initial values stand.
        if (!DWRMS::lastError().empty())
            engine::logLine("good_rms: not read: %s; the initial values stand", DWRMS::lastError().c_str());
        return 1;
    }
    // Values enter here as stored, without a range check, and stay so in
    // memory (a negative coin count or a level of 9 is kept): every later use
    // of one as an index must be bounded at that use.
    int taken = 0;
    forEachSlot([&](int& v) {
        if (!DWRMS::readInt(v)) return false;
        ++taken;
        return true;
    });
    bool longer = taken == kSlotCount && std::fgetc(DWRMS::curFile) != EOF;
    DWRMS::close();
    if (taken < kSlotCount)
        engine::logLine("good_rms: short record, %d of %d slots read; the rest keep their values", taken,
                        kSlotCount);
    else if (longer)
        engine::logLine("good_rms: record longer than %d bytes; the rest is ignored", kSlotCount * 4);
    return 1;
}
