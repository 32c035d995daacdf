// The level select and the level briefing driven as a player would: the
// level shown from the record, the ring of arrows and swipes, the lock, the
// race start with its emptied and refilled caches, the ways back, and
// record values that are no level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/GameScene.h"
#include "Harness.h"
#include "frontend/HeroLevel.h"
#include "garage/HeroType.h"
#include "RaceFixture.h"
#include "app/StartAssets.h"
#include "core/Transitions.h"
#include "frontend/levleHelp.h"
#include "scene/LabelTTF.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace {

using Kind = engine::RecordingAudioBackend::Kind;
using engine::Vec2;

// The three sounds tell the outcomes apart: the click for a step or a way back, the error for a
// refused play, the last for a race that starts. Tests compare the whole list of effects, so an
// extra or repeated sound fails them too.
constexpr const char* kClick = "Sound/MouseClick.ogg";
constexpr const char* kErr = "Sound/err.ogg";
constexpr const char* kPlay = "Sound/carsure2.ogg";
// The centre of the picture's touch area, which spans x 120 to 420 and y 410 to 630. The point
// below it, at y 300, falls outside that area but is still high enough for a swipe to count.
const Vec2 kOnPicture(270, 520);
const Vec2 kOffPicture(270, 300);  // below the picture, above y 180

// Joins the names into one string so that a failed comparison with "" prints which files were not
// found, not just that some were.
std::string missingNames() {
    std::string out;
    for (const std::string& n : engine::FileUtils::shared().missing()) out += n + "; ";
    return out;
}

// A fresh player at the menus: start-up assets loaded, the level shown
// back at 0, no record.
class LevelScreens : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        loadStartAssets();
        // The level shown is static and outlives its screen, so a level left by an earlier test
        // would change what the next visit opens on.
        HeroLevel::levelType = 0;
        iTools::isEnglish = 0;
    }
    void TearDown() override {
        // An empty scene takes the place of the screen under test, and one frame runs, before the
        // base fixture takes its own state down.
        engine::Director::shared().runWithScene(engine::Scene::create());
        tick();
        iTools::isEnglish = 0;
        RaceFixture::TearDown();
    }

    // Runs the scene for one frame, then clears the recorded audio, so that later checks see only
    // what the test itself causes. Gives null if the front layer is not an L.
    template <class L>
    L* open(engine::Scene* (*factory)()) {
        engine::Director::shared().runWithScene(factory());
        tick();
        audio().clear();
        return screen<L>();
    }
    HeroLevel* openSelect() { return open<HeroLevel>(HeroLevel::scene); }
    levleHelp* openBriefing() { return open<levleHelp>(levleHelp::scene); }

    // While a transition plays, the running scene is the transition itself, so getting the same
    // layer pointer back after a press also shows that the screen was not replaced.
    template <class L>
    static L* screen() {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<L*>(running->getChildren().front());
    }

    // Counting all pictures catches one left visible after a step, which a look at the current
    // level's picture alone would miss.
    static int visiblePictures(HeroLevel* h) {
        int n = 0;
        for (engine::Sprite* s : h->levelSprites) n += s->isVisible() ? 1 : 0;
        return n;
    }
    // The level the screen shows, checked against everything that shows it.
    static void expectShows(HeroLevel* h, int level, bool locked) {
        // The level indexes both the sprites and the table, so it must be 0 to 11. The texts are
        // compared with the Chinese columns, so this check fits only while English is off.
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(HeroLevel::levelType, level);
        EXPECT_TRUE(h->levelSprites[level]->isVisible());
        EXPECT_EQ(visiblePictures(h), 1);
        EXPECT_EQ(h->levelSprites[level]->frameName(), HeroLevel::levelTable[level].picture);
        EXPECT_EQ(h->nameLabel->getString(), HeroLevel::levelTable[level].nameCn);
        EXPECT_EQ(h->infoLabel->getString(), HeroLevel::levelTable[level].infoCn);
        EXPECT_EQ(h->lockMark->isVisible(), locked);
    }
    // Only a press and a release, with no movement between them. Where the press lands decides
    // between playing and stepping; the release point gives the distance and the height.
    void swipe(Vec2 from, Vec2 to) {
        harness::touchDown(from);
        harness::touchUp(to);
    }
    // Plays the transition out and returns the scene that then runs.
    engine::Scene* finishTransition(int frames) {
        // Pins the exact length: the transition must still run one frame before the end and be
        // over on the next. At 60 frames a second, 30 frames is a half-second slide and 60 the
        // one-second tile wave.
        tick(frames - 1);
        EXPECT_TRUE(engine::Director::shared().isInTransition());
        tick(1);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
        return engine::Director::shared().getRunningScene();
    }
    // The race has begun: the 1 s tile wave, then the race scene, stage 0.
    void expectRaceStarted() {
        auto* wave = dynamic_cast<engine::TransitionFadeTiles*>(engine::Director::shared().getRunningScene());
        // A failed ASSERT here leaves only this helper, not the calling test, so callers make this
        // their last step or must cope with what follows.
        ASSERT_NE(wave, nullptr);
        finishTransition(60);
        ASSERT_NE(GameScene::gameLayer, nullptr);
        EXPECT_EQ(GameScene::levelID, 0);
    }
};

// ---- Level select: what a visit opens on --------------------------------
TEST_F(LevelScreens, NoRecordOpensOnLevelOneOpenAndEveryOtherLevelIsLockedAndRefuses) {
    HeroLevel* h = openSelect();
    ASSERT_NE(h, nullptr);
    expectShows(h, 0, false);
    EXPECT_EQ(h->nameLabel->getPosition(), Vec2(270, 870));
    EXPECT_EQ(h->infoLabel->getPosition(), Vec2(270, 100));
    EXPECT_EQ(h->infoLabel->getDimensions(), engine::Size(160, 100));
    EXPECT_EQ(h->lockMark->frameName(), "carbg (5).png");
    EXPECT_EQ(GameScene::isDIanhua, 0);
    // Starts at 1 because level 0 is open even without a record. Each round presses right once, so
    // the screen stands on level k when play is tried.
    for (int k = 1; k < HeroLevel::kLevelCount; ++k) {
        ASSERT_TRUE(harness::pressMenuItem(h->rightItem));
        expectShows(h, k, true);
        // Drops the arrow's click so that the error sound must be the only effect of the refused
        // play.
        audio().clear();
        ASSERT_TRUE(harness::pressMenuItem(h->playItem));
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kErr});
        EXPECT_EQ(screen<HeroLevel>(), h);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
    }
    EXPECT_EQ(missingNames(), "");
}

TEST_F(LevelScreens, EntryLowersTheLevelShownToTheHighestOpenOneAndOverLevelForcesLevelThree) {
    // The inputs are the record, the over-level flag and the level left from an earlier visit; the
    // outcome is the level shown and whether it is locked.
    struct Case {
        const char* name;
        int passLevel, overLevel0, before, shown;
        bool locked;
    };
    // Normally the old level is cut to the highest open one: record 4 with 9 last shown gives 4.
    // The flag overrides this and gives level index 2 whatever was shown before, locked if the
    // record is below 2. A record of 99 counts as 11, the last index, and the out-of-range old
    // level 40 also ends at 11.
    const std::vector<Case> cases = {
        {"last shown still open", 5, 0, 3, 3, false},
        {"last shown above the highest open", 4, 0, 9, 4, false},
        {"over level with nothing open", 0, 1, 0, 2, true},
        {"over level with it open", 7, 1, 9, 2, false},
        {"record above the last level", 99, 0, 11, 11, false},
        {"negative record counts as 0", -3, 0, 6, 0, false},
        {"level shown out of range", 11, 0, 40, 11, false},
        {"level shown negative", 11, 0, -5, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All three values are static, so every case sets each of them before the screen is built;
        // a value from the previous row would otherwise carry over.
        GameScene::passLevel = k.passLevel;
        GameScene::overLevel0 = k.overLevel0;
        HeroLevel::levelType = k.before;
        HeroLevel* h = openSelect();
        ASSERT_NE(h, nullptr);
        expectShows(h, k.shown, k.locked);
    }
    EXPECT_TRUE(logged("highest open level -3"));
    EXPECT_TRUE(logged("level shown 40 is no level"));
}

TEST_F(LevelScreens, LeavingAndComingBackShowsTheLastLevelAgain) {
    // The record must be at least 4 here. With a lower one the second visit would cut the level
    // shown, and the test could not tell remembering from lowering.
    GameScene::passLevel = 6;
    HeroLevel* h = openSelect();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(harness::pressMenuItem(h->rightItem));
    ASSERT_TRUE(harness::pressMenuItem(h->backItem));
    finishTransition(30);
    expectShows(openSelect(), 4, false);
}

TEST_F(LevelScreens, EnglishSwitchPicksTheEnglishListsAndTexts) {
    // Set before opening, because the choice of lists and texts is checked straight after the
    // screen is built.
    iTools::isEnglish = 1;
    HeroLevel* h = openSelect();
    EXPECT_TRUE(engine::SpriteFrameCache::shared().isListLoaded("fengmiane.plist"));
    EXPECT_EQ(h->nameLabel->getString(), "Level 1");
    // Left from level 0 wraps to index 11, whose name counts from 1 and so reads Level 12. The
    // labels are compared directly because the shared check expects Chinese.
    ASSERT_TRUE(harness::pressMenuItem(h->leftItem));
    EXPECT_EQ(h->nameLabel->getString(), "Level 12");
    EXPECT_EQ(h->infoLabel->getString(), "Finals");
    EXPECT_EQ(missingNames(), "");
}

// ---- Level select: the ring ---------------------------------------------
TEST_F(LevelScreens, ArrowsStepRoundTheRingWithTheClick) {
    // Opens all twelve levels, so no stop on the ring shows the lock.
    GameScene::passLevel = 11;
    HeroLevel* h = openSelect();
    // An arrow without a sprite as its first child also passes; only when there is such a sprite
    // must it be mirrored.
    EXPECT_TRUE(h->rightItem->getChildren().empty() ||
                dynamic_cast<engine::Sprite*>(h->rightItem->getChildren().front()) == nullptr ||
                dynamic_cast<engine::Sprite*>(h->rightItem->getChildren().front())->isFlipX());
    ASSERT_TRUE(harness::pressMenuItem(h->leftItem));
    expectShows(h, 11, false);
    ASSERT_TRUE(harness::pressMenuItem(h->rightItem));
    expectShows(h, 0, false);
    ASSERT_TRUE(harness::pressMenuItem(h->rightItem));
    expectShows(h, 1, false);
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{kClick, kClick, kClick}));
}

TEST_F(LevelScreens, SwipesOffThePictureStepOnlyPastTwentyPointsAndAboveTheFloor) {
    struct Case {
        const char* name;
        Vec2 from, to;
        int shown;
    };
    // Both limits are strict: 21 points step and 20 do not, and a release at y 181 counts while y
    // 180 does not. The two height cases move 60 points sideways, well past the distance limit, so
    // height alone decides them.
    const std::vector<Case> cases = {
        {"right 21 steps forward", kOffPicture, kOffPicture + Vec2(21, 0), 1},
        {"right exactly 20 does nothing", kOffPicture, kOffPicture + Vec2(20, 0), 0},
        {"left 21 steps back round the ring", kOffPicture, kOffPicture + Vec2(-21, 0), 11},
        {"left exactly 20 does nothing", kOffPicture, kOffPicture + Vec2(-20, 0), 0},
        {"ending at y 180 does nothing", kOffPicture, Vec2(330, 180), 0},
        {"ending at y 181 steps", kOffPicture, Vec2(330, 181), 1},
        {"a tap off the picture does nothing", kOffPicture, kOffPicture, 0},
        {"above the picture", Vec2(100, 800), Vec2(200, 900), 1},
    };
    GameScene::passLevel = 11;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A step changes the static level, for example to 11 after the left swipe, so each case
        // starts again from 0.
        HeroLevel::levelType = 0;
        HeroLevel* h = openSelect();
        swipe(k.from, k.to);
        expectShows(h, k.shown, false);
        // Level 0 can stand for no step here because no case that steps ends on 0. A step makes
        // one sound, and a refused swipe none.
        EXPECT_EQ(audio().effectsPlayed().size(), k.shown == 0 ? 0u : 1u);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
    }
}

TEST_F(LevelScreens, PressOnThePictureDimsItAndAnyReleaseRestoresIt) {
    HeroLevel* h = openSelect();
    EXPECT_EQ(h->pictureRect.origin, Vec2(120, 410));
    EXPECT_EQ(h->pictureRect.size, engine::Size(300, 220));
    harness::touchDown(kOffPicture);
    EXPECT_EQ(h->levelSprites[0]->getOpacity(), 255);
    harness::touchUp(kOffPicture);
    HeroLevel::levelType = 0;
    // With no record, level 1 is locked, so letting go of the picture gives the error sound and
    // keeps this screen up. On level 0 the same release would start a race.
    ASSERT_TRUE(harness::pressMenuItem(h->rightItem));  // a locked level: play refuses
    harness::touchDown(kOnPicture);
    EXPECT_EQ(h->levelSprites[1]->getOpacity(), 128);
    audio().clear();
    // Released far outside the picture, yet it still counts as play, since the press began on it.
    // The opacity must come back even though play is refused.
    harness::touchUp(Vec2(500, 900));
    EXPECT_EQ(h->levelSprites[1]->getOpacity(), 255);
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kErr});
}

TEST_F(LevelScreens, SwipeStartingOnThePictureStartsTheRaceInsteadOfStepping) {
    HeroLevel* h = openSelect();
    // The same 100 points would step to the next level if the press were off the picture. Here the
    // start point wins and the level stays 0.
    swipe(kOnPicture, kOnPicture + Vec2(100, 0));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kPlay});
    EXPECT_EQ(HeroLevel::levelType, 0);
    (void)h;
    expectRaceStarted();
}

// ---- Level select: play and back ----------------------------------------
TEST_F(LevelScreens, PlayStopsTheMusicRefillsTheCachesAndStartsTheRaceAtStageZero) {
    GameScene::passLevel = 5;
    HeroLevel::levelType = 3;
    HeroLevel* h = openSelect();
    // Starts music by hand so there is something to stop; the clear that follows removes this call
    // from the record, leaving only the music calls made by the press.
    engine::AudioEngine::shared().playBackgroundMusic(GameScene::kMusicTracks[2], true);
    audio().clear();
    ASSERT_TRUE(harness::pressMenuItem(h->playItem));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kPlay});
    // Read right after the press, before the wave has played out, so the race's music must already
    // have been asked for. It has to come after the stop, or the stop would silence the race.
    const std::vector<Kind> kinds = audio().kinds();
    auto stop = std::find(kinds.begin(), kinds.end(), Kind::StopMusic);
    auto race = std::find(kinds.begin(), kinds.end(), Kind::PlayMusic);
    ASSERT_NE(stop, kinds.end());
    ASSERT_NE(race, kinds.end());
    EXPECT_LT(stop - kinds.begin(), race - kinds.begin());
    // The kinds and the full calls share their order, so the index found in one picks the same
    // entry in the other. The old track must be released as well as stopped.
    EXPECT_TRUE(audio().calls()[stop - kinds.begin()].release);
    expectRaceStarted();
    // The menus' lists are back for the screens after the race; this
    // screen's own are gone with the emptying.
    auto& frames = engine::SpriteFrameCache::shared();
    for (const char* list : {"fengmian.plist", "zhujiao.plist", "bramvelshop.plist", "level1.plist"})
        EXPECT_TRUE(frames.isListLoaded(list)) << list;
    EXPECT_FALSE(frames.isListLoaded("guan.plist"));
    // Runs 4 seconds of the race, then opens the boat selection. Names that could not be found
    // after the caches were emptied and refilled would show up in the missing list.
    tick(240);
    engine::Director::shared().runWithScene(HeroType::scene());
    tick(60);
    EXPECT_EQ(missingNames(), "");
}

TEST_F(LevelScreens, PlayWithMusicOffLeavesTheMusicAlone) {
    // With music off, play must neither stop the track already started nor start the race's own,
    // but the race itself still begins.
    iTools::isMusic2 = 0;
    HeroLevel* h = openSelect();
    engine::AudioEngine::shared().playBackgroundMusic(GameScene::kMusicTracks[2], true);
    audio().clear();
    ASSERT_TRUE(harness::pressMenuItem(h->playItem));
    EXPECT_EQ(audio().count(Kind::StopMusic), 0);
    EXPECT_EQ(audio().count(Kind::PlayMusic), 0);
    expectRaceStarted();
}

TEST_F(LevelScreens, RaceThatCannotBeBuiltLeavesTheLevelSelectRunning) {
    // The fault is set before the press because play builds the race there. When that fails, the
    // level select must stay in place with no transition begun.
    MainScene::buildFaults.noScene = true;
    HeroLevel* h = openSelect();
    ASSERT_TRUE(harness::pressMenuItem(h->playItem));
    EXPECT_EQ(screen<HeroLevel>(), h);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    EXPECT_TRUE(logged("race scene could not be built"));
}

TEST_F(LevelScreens, BackButtonAndBackKeySlideTheBoatSelectionInFromTheLeft) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "key" : "button");
        // Opened afresh for each way back, since the first round ends on the boat selection.
        HeroLevel* h = openSelect();
        if (key)
            harness::backKey();
        else
            ASSERT_TRUE(harness::pressMenuItem(h->backItem));
        auto* slide = dynamic_cast<engine::TransitionSlideIn*>(engine::Director::shared().getRunningScene());
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->from(), engine::TransitionSlideIn::From::Left);
        engine::Scene* next = finishTransition(30);
        ASSERT_FALSE(next->getChildren().empty());
        EXPECT_NE(dynamic_cast<HeroType*>(next->getChildren().front()), nullptr);
        // Checked after the slide has finished, so the arriving boat selection must not have added
        // a sound of its own.
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
    }
}

// ---- Level briefing -----------------------------------------------------
TEST_F(LevelScreens, BriefingOnLevelOneShowsItsBlinkingMarkerAndGoalWithoutLock) {
    levleHelp* b = openBriefing();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->marker, nullptr);
    EXPECT_EQ(b->marker->frameName(), "ditu (1).png");
    // The anchor is the top left corner, so the position below is that of the marker's corner, not
    // its centre.
    EXPECT_EQ(b->marker->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(b->marker->getPosition(), Vec2(135, 393));
    EXPECT_EQ(b->goalLabel->getString(), HeroLevel::levelTable[0].goalCn);
    EXPECT_EQ(b->goalLabel->getDimensions(), engine::Size(500, 960));
    EXPECT_EQ(b->goalLabel->getFontSize(), 16);
    EXPECT_FALSE(b->lockMark->isVisible());
    // Five blinks a second, for ever: ten changes of visibility a second.
    int changes = 0;
    bool was = b->marker->isVisible();
    // Two seconds at ten changes a second give 20, one change every 6 frames. The window holds
    // whole blink periods, so the count does not depend on the phase it starts in.
    for (int f = 0; f < 120; ++f) {
        tick();
        if (b->marker->isVisible() != was) ++changes;
        was = b->marker->isVisible();
    }
    EXPECT_EQ(changes, 20);
    EXPECT_EQ(missingNames(), "");
}

TEST_F(LevelScreens, BriefingOfALockedLevelShowsTheLockAndPlayStillStartsTheRace) {
    // Level 8 is above the empty record and so locked. The level select would refuse it with the
    // error sound, but the briefing shows the lock and still lets play through.
    HeroLevel::levelType = 8;
    levleHelp* b = openBriefing();
    EXPECT_TRUE(b->lockMark->isVisible());
    EXPECT_EQ(b->lockMark->getPosition(), Vec2(270, 560));
    EXPECT_EQ(b->marker->frameName(), "ditu (9).png");
    EXPECT_EQ(b->marker->getPosition(), Vec2(180, 282));
    ASSERT_TRUE(harness::pressMenuItem(b->playItem));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kPlay});
    expectRaceStarted();
}

TEST_F(LevelScreens, BriefingIgnoresTheBackKeyAndTouchesAndItsBackButtonReturnsToTheLevelSelect) {
    HeroLevel::levelType = 2;
    // The record matches the level, so the level select reached by the back button keeps it. With
    // a record of 0 the entry would lower the level shown from 2 to 0.
    GameScene::passLevel = 2;
    levleHelp* b = openBriefing();
    harness::backKey();
    harness::tap(kOnPicture);
    swipe(kOffPicture, kOffPicture + Vec2(100, 0));
    EXPECT_EQ(screen<levleHelp>(), b);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    EXPECT_TRUE(audio().effectsPlayed().empty());
    ASSERT_TRUE(harness::pressMenuItem(b->backItem));
    auto* slide = dynamic_cast<engine::TransitionSlideIn*>(engine::Director::shared().getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->from(), engine::TransitionSlideIn::From::Left);
    engine::Scene* next = finishTransition(30);
    ASSERT_FALSE(next->getChildren().empty());
    auto* h = dynamic_cast<HeroLevel*>(next->getChildren().front());
    ASSERT_NE(h, nullptr);
    expectShows(h, 2, false);
    // One click in total, from the back button: the Back key, the tap and the swipe before it
    // stayed silent, and so did the arrival at the level select.
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
}

TEST_F(LevelScreens, BriefingOfNoLevelHasNoMarkerAndNoGoal) {
    // The nearest values outside the valid range of 0 to 11, one on each side. The briefing must
    // still open for both, with a null marker and an empty goal.
    for (int level : {12, -1}) {
        SCOPED_TRACE(level);
        HeroLevel::levelType = level;
        levleHelp* b = openBriefing();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->marker, nullptr);
        EXPECT_EQ(b->goalLabel->getString(), "");
        // With no record, 12 lies above the highest open level and shows the lock, while -1 lies
        // below it and does not.
        EXPECT_EQ(b->lockMark->isVisible(), level > 0);
    }
    EXPECT_TRUE(logged("level 12 is no level"));
}

}  // namespace
