// Start-up, switches and background/foreground of the app object, driven
// as the platform drives it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "EngineFixture.h"
#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "common/Activity.h"
#include "common/AppShell.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "app/iTools.h"

using engine::AudioEngine;
using engine::Director;
using Kind = engine::RecordingAudioBackend::Kind;

class AppShellTest : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("appshell");
        Shop::resetProgressToDefaults();
        AudioEngine::shared().setBackend(nullptr);
        Director::shared().setLanguage(engine::Language::Chinese);
        iTools::isEnglish = 0;
    }
    void TearDown() override {
        Activity::setCurrent(nullptr);
        EngineFixture::TearDown();
    }
    void launchWith(std::optional<bool> answer) {
        Activity::setCurrent(std::make_unique<ScriptedActivity>(answer));
        ASSERT_TRUE(app.launch());
    }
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
    tick(60);
    ASSERT_NE(d.getRunningScene(), nullptr);
    ASSERT_EQ(d.getRunningScene()->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(d.getRunningScene()->getChildren()[0]), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::shared().isListLoaded("bramvelshop.plist"));
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "good_rms"));
}

TEST_F(AppShellTest, StartReadsTheRecordBeforeTheFirstScene) {
    GameScene::moneys = 12345;
    ASSERT_EQ(Shop::saveToRMS_isBuy(0), 1);
    Shop::resetProgressToDefaults();
    launchWith(true);
    EXPECT_EQ(GameScene::moneys, 12345);
}

TEST_F(AppShellTest, SoundSwitchesFollowTheActivitysAnswer) {
    struct Case { std::optional<bool> answer; unsigned char expected; bool logsError; };
    for (Case c : {Case{true, 1, false}, Case{false, 0, false}, Case{std::nullopt, 0, true}}) {
        Director::shared().reset();
        logLines.clear();
        iTools::isSound0 = iTools::isMusic2 = static_cast<unsigned char>(1 - c.expected);
        launchWith(c.answer);
        EXPECT_EQ(iTools::isSound0, c.expected);
        EXPECT_EQ(iTools::isMusic2, c.expected);
        EXPECT_EQ(logged(" 150: error to get methodInfo"), c.logsError);
        EXPECT_EQ(logged("AppShell.cpp 150: error to get methodInfo"), c.logsError);
    }
}

TEST_F(AppShellTest, EnglishSwitchFollowsTheDeviceLanguage) {
    struct Case { engine::Language language; unsigned char before, after; };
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
    Director::shared().getRunningScene()->schedule("count", [&](float) { ++frames; });
    app.enterBackground();
    tick(10);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(AudioEngine::shared().isBackgroundMusicPlaying());
    app.enterForeground();
    tick(10);
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(AudioEngine::shared().isBackgroundMusicPlaying());
    auto* rec = AudioEngine::shared().recording();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count(Kind::PauseMusic), 1);
    EXPECT_EQ(rec->count(Kind::ResumeMusic), 1);
}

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
    ScriptedActivity* host = scripted.get();
    Activity::setCurrent(std::move(scripted));
    GameScene::Vibarate();
    host->setVibrateMissing(true);
    logLines.clear();
    GameScene::Vibarate();
    EXPECT_EQ(host->vibrateCalls(), 2);
    EXPECT_TRUE(logLines.empty());
}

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
