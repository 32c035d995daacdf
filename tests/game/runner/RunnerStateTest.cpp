// The runner's saved state: absent values, read-add-write and the sound rule.
#include <gtest/gtest.h>

#include <climits>

#include "EngineFixture.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/KeyValueStore.h"
#include "runner/RunnerState.h"

namespace {

// Each helper fetches the shared object afresh, so a test that resets the store in mid-run still
// reads the live one.
class RunnerStateTest : public EngineFixture {
protected:
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    std::vector<std::string> effects() { return engine::AudioEngine::shared().recording()->effectsPlayed(); }
};

// The expected numbers are written out where a new player would notice a change, such as 500 coins
// and stage index 1. The other absent values are checked through their constants.
TEST_F(RunnerStateTest, AnEmptyStoreReadsAsANewPlayer) {
    EXPECT_EQ(store().getInt(kKeyMoneyCount, kMoneyAbsent), 500);
    // Read without a fallback on purpose: this holds only while the store's own default equals the
    // runner's absent value, which lets callers leave the argument out.
    EXPECT_EQ(store().getInt(kKeyBolus), kBolusAbsent);
    EXPECT_EQ(store().getInt(kKeyDefense), kDefenseAbsent);
    EXPECT_EQ(store().getInt(kKeyTaskIndex, kTaskIndexAbsent), 1);
    EXPECT_TRUE(store().getBool(kKeyIsGuide, kGuideAbsent));
    EXPECT_FALSE(store().getBool(kKeyIsPetHava));
    EXPECT_TRUE(store().getBool(kKeyIsFirstBox, kFirstBoxAbsent));
    EXPECT_TRUE(store().getBool(kKeyIsFirstRelive, kFirstReliveAbsent));
    EXPECT_TRUE(store().getBool(kKeyIsSoundOn, kSoundOnAbsent));
    EXPECT_TRUE(store().getBool(kKeyIsMusicOn, kMusicOnAbsent));
    EXPECT_EQ(store().getInt(kKeyPreDay, kPreDayAbsent), 0);
    EXPECT_EQ(store().getInt(kKeyKeepDay, kKeepDayAbsent), 0);
    EXPECT_EQ(store().size(), 0u);  // reading writes nothing
}

// Adding 10 to INT_MAX - 5 would pass the limit by 5, so the sum stops at INT_MAX. INT_MIN + 5
// counts as 0 first and so gives 10.
TEST_F(RunnerStateTest, ReadAddWriteStartsFromTheAbsentValueAndSaturates) {
    struct Case {
        int stored;
        bool present;
        int change;
        int expected;
    };
    const Case cases[] = {
        {0, false, 30, 530},              // a new player's 500 coins plus the change
        {100, true, -40, 60},
        {INT_MAX - 5, true, 10, INT_MAX},
        {INT_MIN + 5, true, 10, 10},      // a damaged store's count goes on from 0
    };
    for (const Case& c : cases) {
        // Without the reset a row marked as not present would read the sum left by the row before
        // it.
        engine::KeyValueStore::shared().reset();
        if (c.present) store().setInt(kKeyMoneyCount, c.stored);
        EXPECT_EQ(runnerAddInt(kKeyMoneyCount, kMoneyAbsent, c.change), c.expected) << c.stored << " + " << c.change;
        // The returned sum alone would not show that it was also written to the store.
        EXPECT_EQ(store().getInt(kKeyMoneyCount, kMoneyAbsent), c.expected);
    }
}

TEST_F(RunnerStateTest, EffectsPlayOnlyWhileSoundIsOn) {
    playRunnerEffect("jump.mp3");  // absent: on
    store().setBool(kKeyIsSoundOn, false);
    playRunnerEffect("jewel.mp3");
    store().setBool(kKeyIsSoundOn, true);
    playRunnerEffect("jewel2.mp3");
    // Comparing the whole list proves the order as well as the silence of the middle effect.
    EXPECT_EQ(effects(), (std::vector<std::string>{"jump.mp3", "jewel2.mp3"}));
}

// The number goes into the key unshifted and unpadded. These keys name saved values, so another
// format would make rewards already recorded read as absent.
TEST_F(RunnerStateTest, TaskRewardKeysCountStagesFromZero) {
    EXPECT_EQ(runnerTaskDoneKey(0), "isTask0Done");
    EXPECT_EQ(runnerTaskDoneKey(23), "isTask23Done");
}

}  // namespace
