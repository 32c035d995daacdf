// Start-up, switches and background/foreground of the app object, driven
// as the platform drives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "ScriptedActivity.h"
#include "app/Activity.h"
#include "common/AppShell.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/KeyValueStore.h"
#include "scene/Scene.h"
#include "app/iTools.h"

using engine::AudioEngine;
using engine::Director;
using Kind = engine::RecordingAudioBackend::Kind;

// Runs each test on default progress and an own data directory, because the progress sits in
// statics and the record in a file, and both would otherwise carry over from test to test.
class AppShellTest : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("appshell");
        Shop::resetProgressToDefaults();
        iTools::isEnglish = 0;
    }
    void TearDown() override {
        // The current activity is process-wide, so the scripted one is dropped here and the next
        // test starts without it.
        Activity::setCurrent(nullptr);
        EngineFixture::TearDown();
    }
    // `answer` is what the scripted activity says about sound; nullopt stands for a Java method
    // that cannot be found. A failed ASSERT in here leaves only this helper, so the calling test
    // still runs on.
    void launchWith(std::optional<bool> answer) {
        Activity::setCurrent(std::make_unique<ScriptedActivity>(answer));
        ASSERT_TRUE(app.launch());
    }
    // Being a member, it is built before SetUp and destroyed after TearDown, so its destructor
    // runs when the log sink is already gone.
    AppShell app;
};

TEST_F(AppShellTest, FirstStartKeepsDefaultsOpensTheMainMenuAndWritesNothing) {
    launchWith(true);
    EXPECT_EQ(GameScene::moneys, 2000);
    EXPECT_EQ(HeroType::dps[5][4], 6);
    EXPECT_EQ(GameScene::isxianshiChenjiu[18], 1);
    Director& d = Director::shared();
    EXPECT_EQ(d.getWinSize(), engine::Size(540, 960));
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    // Sixty ticks are one second at the interval checked above, enough for a file missing in the
    // menu's first frames to show up in missing().
    tick(60);
    ASSERT_NE(d.getRunningScene(), nullptr);
    ASSERT_EQ(d.getRunningScene()->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(d.getRunningScene()->getChildren()[0]), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::shared().isListLoaded("bramvelshop.plist"));
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
    // Looking for a record that is not there must not create one.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "good_rms"));
}

TEST_F(AppShellTest, StartReadsTheRecordBeforeTheFirstScene) {
    GameScene::moneys = 12345;
    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    // Without this reset the static would still hold 12345 and the test would pass even if launch
    // never read the file.
    Shop::resetProgressToDefaults();
    launchWith(true);
    EXPECT_EQ(GameScene::moneys, 12345);
}

TEST_F(AppShellTest, SoundSwitchesFollowTheActivitysAnswer) {
    struct Case { std::optional<bool> answer; unsigned char expected; bool logsError; };
    for (Case c : {Case{true, 1, false}, Case{false, 0, false}, Case{std::nullopt, 0, true}}) {
        Director::shared().reset();
        logLines.clear();
        // Both switches start at the opposite of the expected value (0 when 1 is expected), so
        // only a write by launch can satisfy the checks.
        iTools::isSound0 = iTools::isMusic2 = static_cast<unsigned char>(1 - c.expected);
        launchWith(c.answer);
        EXPECT_EQ(iTools::isSound0, c.expected);
        EXPECT_EQ(iTools::isMusic2, c.expected);
        // The second text contains the first: when an error is due the second check is the
        // stricter one, when none is due the first is.
        EXPECT_EQ(logged(" 150: error to get methodInfo"), c.logsError);
        EXPECT_EQ(logged("AppShell.cpp 150: error to get methodInfo"), c.logsError);
    }
}

TEST_F(AppShellTest, EnglishSwitchFollowsTheDeviceLanguage) {
    struct Case { engine::Language language; unsigned char before, after; };
    // Chinese and English start from the opposite value and must flip it; any other language must
    // leave the switch as it was, hence one case from 0 and one from 1.
    for (Case c : {Case{engine::Language::Chinese, 1, 0}, Case{engine::Language::English, 0, 1},
                   Case{engine::Language::Other, 0, 0}, Case{engine::Language::Other, 1, 1}}) {
        Director::shared().reset();
        Director::shared().setLanguage(c.language);
        iTools::isEnglish = c.before;
        launchWith(true);
        EXPECT_EQ(iTools::isEnglish, c.after);
    }
}

TEST_F(AppShellTest, BackgroundStopsTheLoopAndPausesMusicForegroundRestartsBoth) {
    launchWith(true);
    AudioEngine::shared().playBackgroundMusic("Sound/menu.mp3", true);
    int frames = 0;
    // The callback counts frames that reach the scene, which launch has already made the running
    // one without a tick.
    Director::shared().getRunningScene()->schedule("count", [&](float) { ++frames; });
    app.enterBackground();
    tick(10);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(AudioEngine::shared().isBackgroundMusicPlaying());
    app.enterForeground();
    tick(10);
    // Exactly 10, not 20: the ticks spent in the background are not made up for later.
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(AudioEngine::shared().isBackgroundMusicPlaying());
    auto* rec = AudioEngine::shared().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count(Kind::PauseMusic), 1);
    EXPECT_EQ(rec->count(Kind::ResumeMusic), 1);
}

// The answer false switches music off at launch, so coming back must send no resume to the back
// end, while the frame loop still has to restart.
TEST_F(AppShellTest, ForegroundWithMusicOffHasNothingToResume) {
    launchWith(false);
    app.enterBackground();
    app.enterForeground();
    auto* rec = AudioEngine::shared().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count(Kind::ResumeMusic), 0);
    EXPECT_TRUE(Director::shared().isAnimating());
}

TEST_F(AppShellTest, VibrationGoesToTheActivityAndAMissingMethodIsSilent) {
    auto scripted = std::make_unique<ScriptedActivity>(true);
    // The raw pointer is taken before the move and stays valid only as long as this activity is
    // the current one.
    ScriptedActivity* host = scripted.get();
    Activity::setCurrent(std::move(scripted));
    GameScene::Vibarate();
    host->setVibrateMissing(true);
    logLines.clear();
    GameScene::Vibarate();
    // The call with the method missing is counted too, which shows that it was tried; unlike the
    // sound question at launch, its failure logs nothing.
    EXPECT_EQ(host->vibrateCalls(), 2);
    EXPECT_TRUE(logLines.empty());
}

// Uses no fixture, so it installs a fresh recording back end itself. The inner block makes the
// destructor run before the checks, and the app is never launched: ending the audio does not
// depend on that.
TEST(AppShellLifetime, DestructorEndsTheAudioEngine) {
    AudioEngine::shared().setBackend(nullptr);
    {
        AppShell app;
        AudioEngine::shared().playBackgroundMusic("Sound/menu.mp3", true);
    }
    auto* rec = AudioEngine::shared().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count(Kind::End), 1);
    EXPECT_FALSE(AudioEngine::shared().isBackgroundMusicPlaying());
}

// ---- The runner start, and the key-value store across the app's life ----------

namespace {
// Returns the whole file byte for byte, or an empty string if it cannot be opened.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST_F(AppShellTest, RunnerStartSetsItsSizeRunsItsSceneAndLeavesTheRecordAlone) {
    GameScene::moneys = 12345;
    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    Shop::resetProgressToDefaults();
    Activity::setCurrent(std::make_unique<ScriptedActivity>(true));
    // The cache is shared by the whole process, so a list loaded by an earlier test would spoil
    // the last check.
    engine::SpriteFrameCache::shared().clear();
    engine::Scene* first = nullptr;
    // The shell gets its first scene from this function; keeping the pointer lets the test check
    // that this very scene runs.
    AppShell runner([&first] { return first = engine::Scene::create(); });
    ASSERT_TRUE(runner.launch());
    tick();
    Director& d = Director::shared();
    EXPECT_EQ(d.getWinSize(), engine::Size(800, 480));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d.getRunningScene(), first);
    EXPECT_EQ(GameScene::moneys, 2000) << "the runner does not read the boat game's record";
    EXPECT_FALSE(engine::SpriteFrameCache::shared().isListLoaded("bramvelshop.plist"));
}

TEST_F(AppShellTest, RunnerStartRefusedWhenItsSceneCannotBeMade) {
    AppShell runner([] { return static_cast<engine::Scene*>(nullptr); });
    EXPECT_FALSE(runner.launch());
    EXPECT_TRUE(logged("first scene"));
}

TEST_F(AppShellTest, StoreOpensAtLaunchAndIsWrittenOnBackgroundAndAtTheEnd) {
    const std::filesystem::path file = dataDir / engine::KeyValueStore::kFileName;
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // launch opens the store. Reading 640 instead of the fallback 500 then proves that the file
    // was used.
    std::ofstream(file) << "keyvalues 1\nint moneyCount 640\n";
    Activity::setCurrent(std::make_unique<ScriptedActivity>(true));
    {
        AppShell runner([] { return engine::Scene::create(); });
        ASSERT_TRUE(runner.launch());
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        EXPECT_EQ(store.getInt("moneyCount", 500), 640);
        store.setInt("moneyCount", 700);
        runner.enterBackground();  // no frame ends while in the background
        EXPECT_EQ(fileText(file), "keyvalues 1\nint moneyCount 700\n");
        runner.enterForeground();
        // No tick and no further switch to the background follows, so only the shell's destructor
        // can write this value.
        store.setBool("isGuide", false);
    }
    EXPECT_EQ(fileText(file), "keyvalues 1\nbool isGuide false\nint moneyCount 700\n");
}
