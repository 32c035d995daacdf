// The main menu driven as a player meets it: started by the app shell, its
// buttons tapped, its settings panel opened and closed, its switches and
// days-played counter checked on screen, in the statics and on disk.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include "EngineFixture.h"
#include "frontend/AboutScene.h"
#include "frontend/Chengjiu.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "frontend/HelpScene.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "base/Random.h"
#include "ScriptedActivity.h"
#include "app/Activity.h"
#include "common/AppShell.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "app/iTools.h"
#include "frontend/logoScene.h"
#include "scene/Scene.h"

namespace {

using engine::AudioEngine;
using engine::Director;
using Kind = engine::RecordingAudioBackend::Kind;

constexpr const char* kClick = "Sound/MouseClick.ogg";
// The values are child indexes: item() looks a button up by its place in the button menu, so this
// order must match the order in which the menu adds its buttons.
enum Button { kPlay, kHelp, kSettings, kExit, kAbout, kAchievements, kMore };

// Fixture for the menu's tests. launch() starts the app and hands back the menu; the other helpers
// reach into that menu, so they need a non-null pointer from launch(), launchSettled() or
// menuOnScreen().
class MainMenuTest : public EngineFixture {
protected:
    std::filesystem::path dataDir;
    // Borrowed: Activity takes ownership in launch(). It is null before that, and must not be used
    // once the test has called Activity::setCurrent(nullptr).
    ScriptedActivity* host = nullptr;
    AppShell app;

    // The base set-up runs first. The progress statics outlive a test, so they are reset here, and
    // the fixed date keeps the days-played counter independent of the real calendar.
    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("mainmenu");
        Shop::resetProgressToDefaults();
        AudioEngine::shared().setBackend(nullptr);
        setToday(12);
    }
    // The date source and the current activity are static, so they are dropped here before the
    // base tears down; otherwise they would carry over into the next test.
    void TearDown() override {
        MainMenuScene::setDateSource(nullptr);
        Activity::setCurrent(nullptr);
        EngineFixture::TearDown();
    }

    // Year and month stay fixed and only the day varies, so a test expresses a month change
    // through a smaller day number alone, as in 28 followed by 2.
    static void setToday(int day) {
        MainMenuScene::setDateSource([day] { return MainMenuScene::LocalDate{2026, 3, day}; });
    }
    // Starts the app with the activity's sound answer; the main menu runs.
    MainMenuScene* launch(bool soundOn = true) {
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The launch check is an EXPECT, since a gtest ASSERT cannot be used in a function that
        // returns a value.
        auto scripted = std::make_unique<ScriptedActivity>(soundOn);
        host = scripted.get();
        Activity::setCurrent(std::move(scripted));
        EXPECT_TRUE(app.launch());
        return menuOnScreen();
    }
    // Gives null when no scene runs, the scene is empty, or its first child is another screen.
    // Tests therefore use it both to fetch the menu and to show that the menu is not up. After a
    // scene change it must be called again, as the old pointer belongs to the replaced scene.
    static MainMenuScene* menuOnScreen() {
        engine::Scene* s = Director::shared().getRunningScene();
        if (!s || s->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<MainMenuScene*>(s->getChildren()[0]);
    }
    // Lets the button group shrink to its place and the title land.
    MainMenuScene* launchSettled(bool soundOn = true) {
        // 60 frames are one second, past the 0.8 s of the title's drop, which is the longer of the
        // two opening moves.
        MainMenuScene* m = launch(soundOn);
        tick(60);
        return m;
    }
    // The cast is unchecked, so the child at this index has to be a MenuItem.
    static engine::MenuItem* item(MainMenuScene* m, Button b) {
        return static_cast<engine::MenuItem*>(m->buttons()->getChildren()[b]);
    }
    // Child 0 of the switches menu is sound and child 1 is music; swapping them there would make
    // both switch tests press the wrong one.
    static engine::MenuItem* soundSwitch(MainMenuScene* m) {
        return static_cast<engine::MenuItem*>(m->switches->getChildren()[0]);
    }
    static engine::MenuItem* musicSwitch(MainMenuScene* m) {
        return static_cast<engine::MenuItem*>(m->switches->getChildren()[1]);
    }
    // Opens the panel with the settings button and lets it slide up.
    void openPanel(MainMenuScene* m) {
        // The panel opens at once, but its contents need frames to slide from y -250 to -50; 30
        // frames cover that.
        harness::pressMenuItem(item(m, kSettings));
        tick(30);
    }
    // Dereferences the recording backend without a check, so it must be in place; the tests call
    // this only after launch().
    engine::RecordingAudioBackend& audio() { return *AudioEngine::shared().recording(); }
    // Counts over the whole recording, not since the last call. A test either starts from zero or
    // compares with a count taken earlier.
    int clicks() {
        int n = 0;
        for (const auto& f : audio().effectsPlayed()) n += f == kClick;
        return n;
    }
    // Tells only that the file exists. To prove a second save, the file has to be removed first.
    bool recordWritten() const { return std::filesystem::exists(dataDir / "good_rms"); }
    // The settings panel's background frame, in panel coordinates.
    static engine::Vec2 panelBackAt(MainMenuScene* m) { return m->settingPanel->getChildren()[0]->getPosition(); }
};

// Relative moves add their steps, so slid positions are near, not equal.
::testing::AssertionResult near(engine::Vec2 got, engine::Vec2 want) {
    // The tolerance is 0.01 on each axis separately, enough for rounding in summed float steps but
    // far below one point of real displacement.
    if (std::abs(got.x - want.x) < 0.01f && std::abs(got.y - want.y) < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is not " << want;
}

// ---- Set-up ------------------------------------------------------------------

TEST_F(MainMenuTest, SetUpClearsTheRaceFlagsAndLaysOutTheScreen) {
    // Both flags start non-zero, so reading 0 after the launch proves that the menu cleared them.
    GameScene::isDIanhua = 1;
    GameScene::intoGame = 1;
    MainMenuScene* m = launch();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GameScene::isDIanhua, 0);
    EXPECT_EQ(GameScene::intoGame, 0);
    EXPECT_FALSE(m->panelOpen);
    EXPECT_NE(m->getChildByTag(MainMenuScene::kBackdropTag), nullptr);

    engine::Menu* menu = m->buttons();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), MainMenuScene::kMenuZ);
    // Listed in Button order, because the loop below uses the enum value as index into both this
    // table and the menu's children.
    const engine::Vec2 at[] = {{271, 117}, {55, 48}, {55, 144}, {60, 903}, {485, 48}, {485, 160}, {490, 300}};
    ASSERT_EQ(menu->getChildrenCount(), 7);
    for (int b = kPlay; b <= kMore; ++b) EXPECT_EQ(menu->getChildren()[b]->getPosition(), at[b]) << "button " << b;
    EXPECT_EQ(item(m, kPlay), m->playItem);

    // The group holds scale 2 for 0.2 s, then shrinks about the top-right corner.
    tick(12);
    EXPECT_FLOAT_EQ(menu->getScale(), 2.0f);
    tick(30);
    EXPECT_FLOAT_EQ(menu->getScale(), 1.0f);
    EXPECT_EQ(harness::worldCentre(item(m, kPlay)), engine::Vec2(271, 117));

    // The title drops for 0.8 s, then pulses; the play button then rocks.
    tick(6);
    // 12 + 30 + 6 = 48 frames have run, which is 0.8 s at 60 frames a second, so the title has
    // just landed and the rocking has not yet moved the button from its starting angle.
    EXPECT_EQ(m->title->getPosition(), engine::Vec2(270, 680));
    EXPECT_FLOAT_EQ(m->playItem->getRotation(), -2.5f);
    tick(30);
    EXPECT_FLOAT_EQ(m->title->getScale(), 0.8f);
    EXPECT_GT(m->playItem->getRotation(), -2.5f);

    EXPECT_EQ(audio().lastMusic(), MainMenuScene::kMusic);
    EXPECT_TRUE(AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
    // The launch has already counted a day, yet no record exists: counting changes the statics
    // only.
    EXPECT_FALSE(recordWritten());
}

// ---- Days-played counter -------------------------------------------------------

TEST_F(MainMenuTest, EachSetUpCountsANewDayOnceAndWritesNothing) {
    struct Case { int gameDay, dangday, today, wantDay, wantDang; const char* what; };
    const Case cases[] = {
        {0, 0, 12, 1, 12, "first start ever"},
        {3, 12, 12, 3, 12, "again the same day"},
        {3, 12, 20, 4, 20, "a later day of the month, eight days on"},
        {3, 28, 2, 4, 2, "a day of a later month with a smaller number"},
        {3, 57, 5, 4, 5, "a damaged stored day"},
        {INT_MAX, 3, 4, INT_MAX, 4, "the counter at its top"},
    };
    runEmptyScene();
    for (const Case& c : cases) {
        // The stored day is only compared for difference. From 12 to 20 adds one, not eight; from
        // 28 to 2 also adds one; 12 to 12 adds none. At INT_MAX the counter stays put instead of
        // overflowing, while the stored day still moves on to 4.
        MainMenuScene::gameDay = c.gameDay;
        MainMenuScene::dangday = c.dangday;
        setToday(c.today);
        // Creating the layer is enough to count the day; it is never put on screen.
        ASSERT_NE(MainMenuScene::create(), nullptr);
        EXPECT_EQ(MainMenuScene::gameDay, c.wantDay) << c.what;
        EXPECT_EQ(MainMenuScene::dangday, c.wantDang) << c.what;
    }
    EXPECT_FALSE(recordWritten());
}

TEST_F(MainMenuTest, ReturningTheSameDayLeavesTheCounterAndASwitchSavesIt) {
    MainMenuScene* m = launchSettled();
    EXPECT_EQ(MainMenuScene::gameDay, 1);
    // A second menu is built on the same day, so its set-up runs the count again and must leave it
    // at 1.
    Director::shared().replaceScene(MainMenuScene::scene());
    tick(60);
    m = menuOnScreen();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MainMenuScene::gameDay, 1);
    EXPECT_EQ(MainMenuScene::dangday, 12);

    openPanel(m);
    harness::pressMenuItem(soundSwitch(m));
    // The statics are reset before reading, so the values checked below come from the record that
    // the switch wrote.
    Shop::resetProgressToDefaults();
    Shop::readFromRMS_isBuy(0);
    EXPECT_EQ(MainMenuScene::gameDay, 1);
    EXPECT_EQ(MainMenuScene::dangday, 12);
}

// ---- Settings panel ------------------------------------------------------------

TEST_F(MainMenuTest, SettingsOpensThePanelAndTheMainButtonsOnlyCloseIt) {
    MainMenuScene* m = launchSettled();
    EXPECT_FALSE(m->settingPanel->isVisible());
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -250)));
    // Baseline for the later checks, which require that neither opening the panel nor closing it
    // through a button adds a click.
    int clicksBefore = clicks();

    harness::pressMenuItem(item(m, kSettings));
    EXPECT_EQ(clicks(), clicksBefore);  // no click for the settings button
    EXPECT_TRUE(m->panelOpen);
    EXPECT_TRUE(m->settingPanel->isVisible());
    EXPECT_FALSE(m->buttons()->isEnabled());
    tick(30);
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -50)));
    EXPECT_TRUE(near(m->soundMark->getPosition(), {42, 176}));
    EXPECT_TRUE(near(m->musicMark->getPosition(), {42, 96}));

    // A tap on play closes the panel and does nothing else.
    HeroType::heroType = 4;
    // Play's own action would raise this count and set the boat to 0. The boat was set to 4
    // beforehand, so either change would show.
    unsigned playFired = item(m, kPlay)->activationCount();
    harness::tapNode(item(m, kPlay));
    EXPECT_EQ(item(m, kPlay)->activationCount(), playFired);
    EXPECT_FALSE(m->panelOpen);
    EXPECT_TRUE(m->buttons()->isEnabled());
    EXPECT_TRUE(m->settingPanel->isVisible());  // its contents slide down behind the buttons
    tick(30);
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -250)));
    EXPECT_EQ(menuOnScreen(), m);
    EXPECT_EQ(HeroType::heroType, 4);
    EXPECT_EQ(clicks(), clicksBefore);
}

TEST_F(MainMenuTest, BackKeyClosesAnOpenPanelAndOtherwiseDoesNothing) {
    MainMenuScene* m = launchSettled();
    // With the panel closed, Back must not start a slide: the moves are relative, so a stray one
    // would take the contents from -250 down to -450.
    harness::backKey();
    tick(30);
    EXPECT_EQ(menuOnScreen(), m);
    EXPECT_FALSE(m->panelOpen);
    EXPECT_FALSE(m->settingPanel->isVisible());
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -250)));
    EXPECT_TRUE(m->buttons()->isEnabled());
    EXPECT_EQ(host->exitGameCalls(), 0);

    openPanel(m);
    harness::backKey();
    // The state flips on the key press itself, before the contents have slid away.
    EXPECT_FALSE(m->panelOpen);
    EXPECT_TRUE(m->buttons()->isEnabled());
    tick(30);
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -250)));
    EXPECT_EQ(menuOnScreen(), m);

    // Open again at once after a close: the slides add up to the open place.
    harness::pressMenuItem(item(m, kSettings));
    // Ten frames up, then five down, so the slides overlap. Each must still run its full distance:
    // -250 + 200 - 200 + 200 = -50. Stopping a slide halfway would leave the panel off its place.
    tick(10);
    harness::backKey();
    tick(5);
    harness::pressMenuItem(item(m, kSettings));
    tick(60);
    EXPECT_TRUE(near(panelBackAt(m), engine::Vec2(0, -50)));
}

// ---- Switches ------------------------------------------------------------------

TEST_F(MainMenuTest, WithMusicOffNothingPlaysAndTheMusicSwitchStartsItAndSaves) {
    // Launching with the sound answer false turns both switches off; a visible mark means off.
    MainMenuScene* m = launchSettled(false);
    EXPECT_EQ(audio().count(Kind::PlayMusic), 0);
    openPanel(m);
    EXPECT_TRUE(m->musicMark->isVisible());
    EXPECT_TRUE(m->soundMark->isVisible());

    harness::pressMenuItem(musicSwitch(m));
    EXPECT_TRUE(m->panelOpen);  // a switch does not close the panel
    EXPECT_EQ(iTools::isMusic2, 1);
    EXPECT_FALSE(m->musicMark->isVisible());
    ASSERT_EQ(audio().count(Kind::PlayMusic), 1);
    EXPECT_EQ(audio().lastMusic(), MainMenuScene::kMusic);
    EXPECT_TRUE(audio().calls().back().loop);
    EXPECT_TRUE(recordWritten());
    EXPECT_EQ(clicks(), 0);

    // Removed so that the existence check at the end proves that switching off saves as well.
    std::filesystem::remove(dataDir / "good_rms");
    harness::pressMenuItem(musicSwitch(m));
    EXPECT_EQ(iTools::isMusic2, 0);
    EXPECT_TRUE(m->musicMark->isVisible());
    EXPECT_EQ(audio().calls().back().kind, Kind::StopMusic);
    EXPECT_TRUE(audio().calls().back().release);
    EXPECT_FALSE(AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_TRUE(recordWritten());
}

TEST_F(MainMenuTest, SoundSwitchTogglesTheClickAndSaves) {
    MainMenuScene* m = launchSettled();
    openPanel(m);
    EXPECT_FALSE(m->soundMark->isVisible());
    harness::pressMenuItem(soundSwitch(m));
    EXPECT_EQ(iTools::isSound0, 0);
    EXPECT_TRUE(m->soundMark->isVisible());
    EXPECT_TRUE(recordWritten());
    EXPECT_EQ(iTools::isMusic2, 1);  // the other switch is untouched

    // The panel has to close first, because while it is open a tap on a main button only closes
    // it.
    harness::backKey();
    tick(30);
    harness::pressMenuItem(item(m, kMore));
    EXPECT_EQ(clicks(), 0);

    openPanel(m);
    harness::pressMenuItem(soundSwitch(m));
    EXPECT_EQ(iTools::isSound0, 1);
    EXPECT_FALSE(m->soundMark->isVisible());
    harness::backKey();
    tick(30);
    harness::pressMenuItem(item(m, kMore));
    // The one click comes from the last press of the more button; the switch that turned sound
    // back on and the settings button add none.
    EXPECT_EQ(clicks(), 1);
}

// ---- Leaving -------------------------------------------------------------------

TEST_F(MainMenuTest, PlayResetsTheBoatAndOpensTheBoatSelectionAtOnce) {
    MainMenuScene* m = launchSettled();
    HeroType::heroType = 5;
    harness::pressMenuItem(item(m, kPlay));
    EXPECT_EQ(HeroType::heroType, 0);
    EXPECT_EQ(clicks(), 1);
    // One frame is enough, as this change of scene has no fade.
    tick();
    engine::Scene* s = Director::shared().getRunningScene();
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->getChildrenCount(), 0);
    EXPECT_NE(dynamic_cast<HeroType*>(s->getChildren()[0]), nullptr);
    EXPECT_FALSE(Director::shared().isInTransition());
}

// The screen on top once a fade of 0.5 s has run.
template <class Screen>
bool opensAfterHalfASecondFade(engine::MenuItem* button) {
    // Fails if no transition is running two frames after the press, or if one is still running 30
    // frames later. Once it is over, the first child of the running scene must be the expected
    // screen.
    harness::pressMenuItem(button);
    harness::tickFrames(2);
    if (!Director::shared().isInTransition()) return false;
    harness::tickFrames(30);
    engine::Scene* s = Director::shared().getRunningScene();
    return !Director::shared().isInTransition() && s && s->getChildrenCount() > 0 &&
           dynamic_cast<Screen*>(s->getChildren()[0]) != nullptr;
}

TEST_F(MainMenuTest, HelpAboutAndAchievementsOpenThroughAFade) {
    // Each instantiation of the template has the same function type, so one table can hold the
    // checks for three different screen classes.
    struct Case { Button button; bool (*opens)(engine::MenuItem*); const char* what; };
    const Case cases[] = {
        {kHelp, &opensAfterHalfASecondFade<HelpScene>, "help"},
        {kAbout, &opensAfterHalfASecondFade<AboutScene>, "about"},
        {kAchievements, &opensAfterHalfASecondFade<Chengjiu>, "achievements"},
    };
    // Needed for the app's start-up only. Its menu is discarded, since each case puts up a fresh
    // one after the previous case has left for another screen.
    launch();
    int n = 0;
    for (const Case& c : cases) {
        Director::shared().replaceScene(MainMenuScene::scene());
        tick(60);
        MainMenuScene* m = menuOnScreen();
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_TRUE(c.opens(item(m, c.button))) << c.what;
        // The recording runs on across the cases, so the expected total grows by one a case: 1, 2,
        // 3.
        EXPECT_EQ(clicks(), ++n) << c.what;
    }
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(MainMenuTest, ExitAndMoreGamesGoToTheActivityAndNeedNoAnswer) {
    MainMenuScene* m = launchSettled();
    harness::pressMenuItem(item(m, kExit));
    harness::pressMenuItem(item(m, kMore));
    EXPECT_EQ(host->exitGameCalls(), 1);
    EXPECT_EQ(host->moreGameCalls(), 1);
    EXPECT_EQ(clicks(), 2);

    // With the methods missing the request is still counted, and the menu has to carry on as if
    // nothing happened.
    host->setMenuMethodsMissing(true);
    harness::pressMenuItem(item(m, kExit));
    harness::pressMenuItem(item(m, kMore));
    tick(30);
    EXPECT_EQ(host->exitGameCalls(), 2);
    EXPECT_EQ(menuOnScreen(), m);

    EXPECT_FALSE(engine::Director::shared().isEndRequested()) << "a host's exit is the host's to do";

    // The desktop stand-in logs what it was asked, and its exit ends the app.
    Activity::setCurrent(nullptr);
    // Cleared so that the log holds just the two requests below. The more button goes first, with
    // a check in between, to show that the end request comes from exit alone.
    logLines.clear();
    harness::pressMenuItem(item(m, kMore));
    EXPECT_FALSE(engine::Director::shared().isEndRequested());
    harness::pressMenuItem(item(m, kExit));
    EXPECT_EQ(logLines, (std::vector<std::string>{"moreGame", "exitGame"}));
    EXPECT_TRUE(engine::Director::shared().isEndRequested());
}

// ---- Bubbles -------------------------------------------------------------------

TEST_F(MainMenuTest, BubblesMoveEvery180FramesToRandomPlacesAboveTheTop) {
    // Not launchSettled(): the frames are counted exactly from the launch, and 60 extra would
    // shift the move at frame 180.
    MainMenuScene* m = launch();
    const float x[] = {10, 160, 310, 460};
    for (int i = 0; i < MainMenuScene::kBubbleCount; ++i) {
        ASSERT_NE(m->bubbles[i], nullptr);
        EXPECT_EQ(m->bubbles[i]->getZOrder(), MainMenuScene::kBubbleZ);
        EXPECT_EQ(m->bubbles[i]->getPosition(), engine::Vec2(x[i], 960));
    }
    tick(179);
    EXPECT_EQ(m->frameCount, 179);
    EXPECT_EQ(m->bubbles[3]->getPosition(), engine::Vec2(460, 960));

    // A copy of the game's generator, taken just before the move, so it yields the same numbers
    // without disturbing the original. This holds only while the menu draws one below(120) per
    // emitter, in index order, with no other draw before them in that frame. A draw of 30 puts
    // emitter 1 at x 160 + 30 = 190.
    engine::Random48 expected = engine::gameRandom();
    tick();
    for (int i = 0; i < MainMenuScene::kBubbleCount; ++i)
        EXPECT_EQ(m->bubbles[i]->getPosition(), engine::Vec2(x[i] + static_cast<float>(expected.below(120)), 1060))
            << "emitter " << i;
    EXPECT_GT(m->bubbles[0]->getParticleCount(), 0);
}

// ---- Logo splash ---------------------------------------------------------------

TEST_F(MainMenuTest, LogoSplashShowsTwoPicturesASecondEachThenTheMenu) {
    launch();  // the start-up loading, as before any first scene
    Director::shared().replaceScene(logoScene::scene());
    tick();
    auto* splash = dynamic_cast<logoScene*>(Director::shared().getRunningScene()->getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    // Holds a reference so the first picture survives its removal. Without it the later parent
    // check could read a freed sprite, and a new sprite at the same address could pass for the old
    // one.
    engine::RefPtr<engine::Sprite> first(splash->logo);
    // 59 frames are one short of a second, so the picture must still be the first; the next frame
    // swaps it.
    tick(59);
    EXPECT_EQ(splash->logo, first.get());
    tick();
    EXPECT_NE(splash->logo, first.get());
    EXPECT_EQ(splash->logo->getParent(), splash);
    EXPECT_EQ(first->getParent(), nullptr);
    tick(59);
    // Null here because the running scene's first child is still the splash; two frames later the
    // menu has taken over.
    EXPECT_EQ(menuOnScreen(), nullptr);
    tick(2);
    EXPECT_NE(menuOnScreen(), nullptr);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

}  // namespace
