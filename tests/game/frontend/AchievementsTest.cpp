// The achievements screen driven as the player meets it: the rows' looks
// from the flags, the list's drag and glide, the thumb, the ways out and the
// hidden leftovers (next button, confirmation panel).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/Chengjiu.h"
#include "frontend/ChengjiuLayer.h"
#include "EngineFixture.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "frontend/HeroLevel.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/ClipNode.h"
#include "scene/LabelBMFont.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

constexpr const char* kClick = "Sound/MouseClick.ogg";
// Row heights here are in the list layer's own coordinates, with y growing upwards. Row i sits at
// 467 - 165 * i, so dragging up raises row 0 from kTop towards kEnd, 467 + 2610 = 3077.
constexpr float kTop = 467;
constexpr float kEnd = kTop + 2610;  // row 0's y with row 18 at the bottom
constexpr int kGlideFrames = 12;     // 0.2 s
constexpr int kOpeningFrames = 130;  // everything has moved and faded in

// Stands in for the level select so that tests of the hidden next button can check the transition
// without building the real HeroLevel screen.
engine::Scene* emptyLevelSelect() { return engine::Scene::create(); }

// Each test sets the global flags it needs, calls open() to build a new screen from them, drives
// it with touches, keys or direct callbacks, and advances time with tick(). Progress, sound and
// the level select are kept in statics that outlive a screen, so SetUp puts known values back, and
// a test must change them before open() for the screen to be built with them.
class AchievementsScreen : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        // Records go to a temporary directory; the unlock test looks there for good_rms and
        // expects it to be absent until the boat is unlocked.
        dataDir = useTempDataDir("achieve");
        Shop::resetProgressToDefaults();
        // audio() dereferences recording() without a check, so the recording backend has to be the
        // one in use before the next line runs.
        engine::AudioEngine::shared().setBackend(nullptr);
        audio().clear();
        iTools::isSound0 = 1;
        HeroType::heroType = 0;
        Chengjiu::levelSelectScene = emptyLevelSelect;
        // What start-up loads and this screen uses, and the race's list that
        // holds the rows' name frames.
        for (const char* list :
             {"bramvelchengjiu.plist", "bramvelxuanze0.plist", "bramvelshop.plist", "gonggong.plist", "level1.plist"})
            engine::SpriteFrameCache::shared().addFramesFromFile(list);
        engine::AnimationSetLoader::shared().loadSet("shangdian.xml");
    }
    void TearDown() override {
        // The pointer is static and would otherwise carry a test's stub, or the null one test
        // sets, into whatever runs next.
        Chengjiu::levelSelectScene = HeroLevel::scene;
        engine::Director::shared().runWithScene(engine::Scene::create());
        tick();
        EngineFixture::TearDown();
    }

    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::shared().recording(); }

    // The tick means the returned screen has already run one frame, so a later tick(n) brings it
    // to frame n + 1. The timing tests rely on this.
    Chengjiu* open() {
        engine::Scene* scene = Chengjiu::scene();
        engine::Director::shared().runWithScene(scene);
        tick();
        return screen();
    }
    // Gives null when nothing runs, the scene is empty, or its first child is another type, as
    // after leaving for the main menu. Comparing the result with an earlier pointer shows whether
    // the player is still on the same screen.
    Chengjiu* screen() const {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<Chengjiu*>(running->getChildren().front());
    }
    // The value is relative to the list layer, which sits at y 160, so it is not a world height.
    // The index must be below the row count, as at() throws otherwise.
    static float rowY(Chengjiu* c, int i) { return c->listLayer->getChildren().at(i)->getPositionY(); }
    // A null node or one that is not a sprite gives an empty string, so a wrong child fails a name
    // comparison instead of crashing.
    static std::string frameOf(engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s ? s->frameName() : "";
    }
    // Drags one finger from `from` by dy (sideways too, which must not
    // count); returns row 0's y just before the finger lifts. The lift's
    // frame runs the first step of any glide.
    float drag(engine::Vec2 from, float dy) {
        harness::touchDown(from);
        harness::touchMove(engine::Vec2(from.x + 40, from.y + dy / 2));
        harness::touchMove(engine::Vec2(from.x - 30, from.y + dy));
        Chengjiu* c = screen();
        // Read before the lift because a release beyond an end starts the glide in that same
        // frame, which would hide how far the finger had carried the rows.
        float before = c ? c->listLayer->getChildren().at(0)->getPositionY() : 0;
        harness::touchUp(engine::Vec2(from.x, from.y + dy));
        return before;
    }
};

// ---- Rows -------------------------------------------------------------------
TEST_F(AchievementsScreen, FirstStartShowsEveryRowOpenWithItsRewardAndTheDefaultCounters) {
    Chengjiu* c = open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->listLayer->getChildrenCount(), Chengjiu::kRowCount);
    // Expected rewards in row order; row i uses pictures numbered i + 1, so the first entry
    // belongs to name_01 and neirong_01.
    const int rewards[19] = {100, 200, 500, 100, 500, 100, 1000, 5000, 200, 2000,
                             10000, 100, 500, 200, 500, 2000, 500, 200, 500};
    for (int i = 0; i < Chengjiu::kRowCount; ++i) {
        SCOPED_TRACE(i);
        engine::Node* board = c->listLayer->getChildren().at(i);
        EXPECT_EQ(frameOf(board), "chengjiu_board.png");
        EXPECT_EQ(board->getPosition(), engine::Vec2(216, 467 - 165 * i));
        const auto& parts = board->getChildren();
        // The order of a board's children matters to the checks below: 0 is the name, 1 the
        // description, 4 the reward label and 5 the status picture, which must be the very node
        // kept in rowStatus.
        ASSERT_EQ(parts.size(), 6u);
        char name[32];
        std::snprintf(name, sizeof name, "name_%02d.png", i + 1);
        EXPECT_EQ(frameOf(parts[0]), name);
        std::snprintf(name, sizeof name, "neirong_%02d.png", i + 1);
        EXPECT_EQ(frameOf(parts[1]), name);
        auto* reward = dynamic_cast<engine::LabelBMFont*>(parts[4]);
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->getString(), std::to_string(rewards[i]));
        EXPECT_EQ(parts[5], c->rowStatus[i]);
        EXPECT_EQ(frameOf(parts[5]), "weiwanchen_blackBG.png");
        EXPECT_EQ(parts[5]->getPosition(), engine::Vec2(240, 79));
    }
    // The last row starts far below the window: 467 - 165 * 18 = -2503.
    EXPECT_EQ(rowY(c, 18), -2503);
    EXPECT_EQ(c->listLayer->getPosition(), engine::Vec2(50, 160));
    auto* clip = dynamic_cast<engine::ClipNode*>(c->listLayer->getParent());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getClipRect(), engine::Rect(30, 160, 560, 600));
    EXPECT_EQ(c->firstRow->getTag(), Chengjiu::kFirstRowTag);
    ASSERT_NE(Chengjiu::heroMoney, nullptr);
    EXPECT_EQ(Chengjiu::heroMoney->getString(), "2000");
    EXPECT_EQ(Chengjiu::baoshiMoney->getString(), "0");
    EXPECT_EQ(GameScene::MoneyLabel, nullptr);
    // Runs past the fade-ins so that a picture first needed late in the opening would also show up
    // in the missing list. The message after the check is evaluated on failure alone, so begin()
    // is not dereferenced on an empty list.
    tick(kOpeningFrames);
    EXPECT_TRUE(c->rowStatus[0]->isVisible());
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
        << *engine::FileUtils::shared().missing().begin();
}

TEST_F(AchievementsScreen, RowTakesTheCollectedLookOnlyWhenReachedAndPaid) {
    struct Case {
        int reached, pending;
        bool collected;
    };
    // Just the pair reached 1, pending 0 gives the collected look. The pairs 2, 0 and 1, -1 show
    // that other nonzero values do not count as reached, nor a negative one as paid.
    const std::vector<Case> cases = {{0, 1, false}, {1, 1, false}, {1, 0, true},
                                     {0, 0, false}, {2, 0, false}, {1, -1, false}};
    for (size_t i = 0; i < cases.size(); ++i) {
        Chengjiu::isChengjiu[i] = cases[i].reached;
        GameScene::isxianshiChenjiu[i] = cases[i].pending;
    }
    Chengjiu* c = open();
    ASSERT_NE(c, nullptr);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frameOf(c->rowStatus[i]), cases[i].collected ? "weiwanchen.png" : "weiwanchen_blackBG.png");
        // The two pictures rest at different places, so the position has to change together with
        // the frame.
        EXPECT_EQ(c->rowStatus[i]->getPosition(), cases[i].collected ? engine::Vec2(320, 89) : engine::Vec2(240, 79));
    }
}

TEST_F(AchievementsScreen, RowsAndMasksFadeInOnTheirDelays) {
    Chengjiu* c = open();
    engine::Node* board = c->listLayer->getChildren().at(0);
    engine::Node* description = board->getChildren().at(1);
    EXPECT_FALSE(board->isVisible());
    // open() ran one frame already, so this ends on frame 61, one past the 1 s mark. The checks at
    // 1.2 s and 1.5 s have the same one-frame margin.
    tick(60);  // 1 s
    EXPECT_TRUE(board->isVisible());
    EXPECT_FALSE(c->rowStatus[0]->isVisible());
    tick(12);  // 1.2 s
    EXPECT_TRUE(c->rowStatus[0]->isVisible());
    EXPECT_TRUE(c->thumbSprite->isVisible());
    EXPECT_FALSE(description->isVisible());
    tick(18);  // 1.5 s
    EXPECT_TRUE(description->isVisible());
}

// ---- Drag and glide -------------------------------------------------------
TEST_F(AchievementsScreen, ReleaseGlidesBackOnlyFromBeyondAnEnd) {
    struct Case {
        const char* name;
        float dy;
        float restY;
    };
    // Dragging by -200 leaves row 0 at 267, short of 467, and it glides back up; 2800 puts it at
    // 3267, and it glides down to 3077. At 1467 it is between the ends and at 3077 exactly on one,
    // so in both cases it stays where the finger left it.
    const std::vector<Case> cases = {
        {"down at the top", -200, kTop},
        {"up past the end", 2800, kEnd},
        {"within the range", 1000, kTop + 1000},
        {"exactly at the end", 2610, kEnd},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chengjiu* c = open();
        EXPECT_EQ(drag(engine::Vec2(270, 300), k.dy), kTop + k.dy);  // nothing limits the finger
        // The lift's frame was the first of the twelve glide frames, so eleven remain.
        tick(kGlideFrames - 1);
        EXPECT_FLOAT_EQ(rowY(c, 0), k.restY);
        EXPECT_FLOAT_EQ(rowY(c, 18), k.restY - 165 * 18);
        EXPECT_EQ(c->listLayer->getChildren().at(5)->getPositionX(), 216);
        // Half a second more shows that the rows have really come to rest and no further glide
        // follows.
        tick(30);
        EXPECT_FLOAT_EQ(rowY(c, 0), k.restY);
    }
}

TEST_F(AchievementsScreen, RowEighteenSettlesAtTheBottomOfTheWindowAfterAnOverscroll) {
    Chengjiu* c = open();
    // Row 0 is carried to 3467 and glides back 390 to 3077, which leaves row 18 at -2503 + 2610 =
    // 107.
    drag(engine::Vec2(270, 200), 3000);
    tick(kGlideFrames - 1);
    EXPECT_FLOAT_EQ(rowY(c, 18), 107);
    // Converting the row's origin gives its lower-left corner, so the anchor offset is added to
    // get back to its position: 107 plus the layer's 160 is 267.
    EXPECT_FLOAT_EQ(c->listLayer->getChildren().at(18)->convertToWorldSpace(engine::Vec2()).y +
                        c->listLayer->getChildren().at(18)->getAnchorPointInPoints().y,
                    267);
}

// Two glides once added up: a tap during a glide started a second one from
// the same shortfall, and the rows ended past the top.
TEST_F(AchievementsScreen, TouchDuringAGlideDoesNotOvershootTheEnd) {
    Chengjiu* c = open();
    drag(engine::Vec2(270, 400), -300);
    tick(kGlideFrames / 2);
    // Seven of the twelve frames have run, and this check makes sure the glide is still under way
    // when the tap lands. Otherwise the test would pass without exercising the case.
    EXPECT_LT(rowY(c, 0), kTop);
    harness::tap(engine::Vec2(270, 400));
    // Twice the glide length leaves room for a new glide started by the tap to finish as well.
    tick(kGlideFrames * 2);
    EXPECT_FLOAT_EQ(rowY(c, 0), kTop);
}

TEST_F(AchievementsScreen, DragOnTheBackButtonDoesNotScrollButOneOutsideTheWindowDoes) {
    Chengjiu* c = open();
    // Gives the back button time to reach its resting place, so that the centre taken next is
    // still right when the touch arrives.
    tick(60);
    engine::Vec2 onBack = harness::worldCentre(c->backItem);
    harness::touchDown(onBack);
    // The finger leaves the button before lifting, so the touch must neither activate it nor
    // scroll the list, although it travels 300 upwards.
    harness::touchMove(engine::Vec2(onBack.x, onBack.y + 300));
    harness::touchUp(engine::Vec2(onBack.x, onBack.y + 300));
    EXPECT_EQ(rowY(c, 0), kTop);
    EXPECT_EQ(screen(), c);
    EXPECT_EQ(c->backItem->activationCount(), 0u);

    // The clip rectangle ends at y 160 + 600 = 760, so it limits what is drawn and not where a
    // drag may begin. The 500 stays within the range, so no glide disturbs the result.
    drag(engine::Vec2(270, 900), 500);  // above the window, on the top bar
    EXPECT_EQ(rowY(c, 0), kTop + 500);
}

TEST_F(AchievementsScreen, ThumbFollowsTheTopRowWithinItsTrack) {
    struct Case {
        float rowY, thumbY;
    };
    // Between the limits the thumb's y is 656 - rowY / 2610 * 300, held to 320..600. Row 0 at 1000
    // gives about 541.06; 487.2 gives exactly 600 and 2923.2 exactly 320. The start, 467, would
    // give about 602.3 and is held at 600.
    const std::vector<Case> cases = {{kTop, 600},    {487.2f, 600}, {1000, 656 - 1000.0f / 2610 * 300},
                                     {2000, 656 - 2000.0f / 2610 * 300}, {2923.2f, 320}, {kEnd, 320},
                                     {-500, 600},    {6000, 320}};
    Chengjiu* c = open();
    EXPECT_EQ(c->thumbSprite->getPosition(), engine::Vec2(520, 600));  // jumped on the first frame
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rowY);
        // moveRows takes a distance, so subtracting the current height places row 0 at the wanted
        // one. The tick that follows lets the thumb catch up.
        c->listLayer->moveRows(k.rowY - rowY(c, 0));
        tick();
        EXPECT_FLOAT_EQ(c->thumbSprite->getPositionX(), 520);
        EXPECT_NEAR(c->thumbSprite->getPositionY(), k.thumbY, 0.01);
    }
}

TEST_F(AchievementsScreen, ScrollByButtonUsesTheWiderRange) {
    struct Case {
        const char* name;
        float startY;
        bool right;
        float restY;
    };
    // A right press moves the rows up by 100 but they rest no higher than kTop + 2750, which is
    // 140 past the limit for a drag. From 2700 the result is therefore 2750 and not 2800, while
    // from 2610 it is the full 2710.
    const std::vector<Case> cases = {
        {"left at the top", kTop, false, kTop},
        {"right at the top", kTop, true, kTop + 100},
        {"right past the button range", kTop + 2700, true, kTop + 2750},
        {"right within the button range", kTop + 2610, true, kTop + 2710},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chengjiu* c = open();
        c->listLayer->moveRows(k.startY - kTop);
        audio().clear();
        if (k.right)
            c->callbackRightButton(nullptr);
        else
            c->callbackLeftButton(nullptr);
        // The callback is called directly and no frame has run since, so the whole glide is still
        // to come, unlike after drag().
        tick(kGlideFrames);
        EXPECT_FLOAT_EQ(rowY(c, 0), k.restY);
        EXPECT_TRUE(audio().effectsPlayed().empty());
    }
}

// ---- Ways out -------------------------------------------------------------
TEST_F(AchievementsScreen, BackButtonAndBackKeyFadeToTheMainMenu) {
    struct Case {
        const char* name;
        bool key;
        int sound;
    };
    const std::vector<Case> cases = {{"button, sound on", false, 1}, {"button, sound off", false, 0},
                                     {"key, sound on", true, 1},     {"key, sound off", true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        iTools::isSound0 = k.sound;
        Chengjiu* c = open();
        // The back button moves in during the opening and has to be in place before it can be
        // pressed.
        tick(60);
        audio().clear();
        if (k.key)
            harness::backKey();
        else
            ASSERT_TRUE(harness::pressMenuItem(c->backItem));
        EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene()), nullptr);
        // The fade lasts twelve frames after the press; checking the eleventh and the twelfth pins
        // its length from both sides.
        tick(11);
        EXPECT_TRUE(engine::Director::shared().isInTransition());
        tick(1);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
        engine::Scene* running = engine::Director::shared().getRunningScene();
        ASSERT_FALSE(running->getChildren().empty());
        EXPECT_NE(dynamic_cast<MainMenuScene*>(running->getChildren().front()), nullptr);
        // Key and button must sound alike: a single click with sound on and nothing with it off.
        EXPECT_EQ(audio().effectsPlayed(), k.sound ? std::vector<std::string>{kClick} : std::vector<std::string>{});
    }
}

TEST_F(AchievementsScreen, ReopeningStartsAtTheTopAgain) {
    Chengjiu* c = open();
    // Leaves row 0 at 1667, well within the range, so no glide brings it back and the screen is
    // left while scrolled.
    drag(engine::Vec2(270, 300), 1200);
    tick(60);
    ASSERT_TRUE(harness::pressMenuItem(c->backItem));
    tick(20);
    c = open();
    EXPECT_EQ(rowY(c, 0), kTop);
    EXPECT_EQ(c->listLayer->rowTopY, kTop);
}

// ---- Hidden leftovers -----------------------------------------------------
TEST_F(AchievementsScreen, HiddenNextButtonOpensTheLevelSelectOnlyForAnOwnedBoat) {
    struct Case {
        const char* name;
        int owned, payLevel, boat;
        bool slide, tiles;
    };
    // A boat that is not owned goes nowhere. An owned one leaves by the tile effect with payLevel
    // 0 and by the slide with payLevel 3. Boat 99 is beyond the six slots and must be treated as
    // slot 5.
    const std::vector<Case> cases = {
        {"not owned", 0, 0, 0, false, false},
        {"owned, no level paid", 1, 0, 0, false, true},
        {"owned, a level paid", 1, 3, 0, true, false},
        {"selected boat out of range, last boat owned", 1, 0, 99, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HeroType::heroType = k.boat;
        GameScene::buyCar[k.boat < 6 ? k.boat : 5] = k.owned;
        GameScene::payLevel = k.payLevel;
        Chengjiu* c = open();
        EXPECT_FALSE(c->nextItem->isVisible());
        audio().clear();
        // The item is hidden, so its callback is called directly instead of through a press.
        c->callbackPlayer(c->nextItem);
        tick();
        engine::Scene* running = engine::Director::shared().getRunningScene();
        auto* slide = dynamic_cast<engine::TransitionSlideIn*>(running);
        EXPECT_EQ(slide != nullptr, k.slide);
        if (slide) {
            EXPECT_EQ(slide->from(), engine::TransitionSlideIn::From::Right);
        }
        EXPECT_EQ(dynamic_cast<engine::TransitionTurnOffTiles*>(running) != nullptr, k.tiles);
        bool left = k.slide || k.tiles;
        EXPECT_EQ(audio().effectsPlayed(),
                  left ? std::vector<std::string>{"Sound/carsure1.ogg"} : std::vector<std::string>{});
        if (left) {
            tick(29);
            EXPECT_TRUE(engine::Director::shared().isInTransition());
            tick(1);
            EXPECT_FALSE(engine::Director::shared().isInTransition());
        }
        // Clears the slot so that the last case has slot 5 alone owned; with slot 0 left set,
        // falling back to the wrong boat would pass unnoticed.
        GameScene::buyCar[k.boat < 6 ? k.boat : 5] = 0;
    }
}

TEST_F(AchievementsScreen, NextButtonReachesTheRealLevelSelect) {
    Chengjiu::levelSelectScene = HeroLevel::scene;
    GameScene::buyCar[0] = 1;
    Chengjiu* c = open();
    c->callbackPlayer(nullptr);
    // One frame for the transition to start and thirty for it to run out.
    tick(31);
    ASSERT_FALSE(engine::Director::shared().isInTransition());
    engine::Scene* running = engine::Director::shared().getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<HeroLevel*>(running->getChildren().front()), nullptr);
}

TEST_F(AchievementsScreen, NextButtonWithoutALevelSelectDoesNothing) {
    // With no function to make the scene, the callback must leave the player on this same screen
    // and log the reason, even though the boat is owned.
    Chengjiu::levelSelectScene = nullptr;
    GameScene::buyCar[0] = 1;
    Chengjiu* c = open();
    c->callbackPlayer(nullptr);
    tick();
    EXPECT_EQ(screen(), c);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    EXPECT_TRUE(logged("no level select"));
}

TEST_F(AchievementsScreen, HiddenPanelYesUnlocksTheBoatWritesTheRecordAndClosesAfterItsCountdown) {
    HeroType::heroType = 2;
    GameScene::moneys = 1234;
    Chengjiu* c = open();
    ASSERT_NE(Chengjiu::lockSprite, nullptr);
    EXPECT_TRUE(Chengjiu::lockSprite->isVisible());
    EXPECT_FALSE(c->yesItem->isVisible());
    EXPECT_FALSE(c->panelUnlock->isVisible());
    EXPECT_FALSE(std::filesystem::exists(dataDir / "good_rms"));

    c->callbackYes(c->yesItem);
    EXPECT_EQ(GameScene::buyCar[2], 1);
    EXPECT_TRUE(c->panelUnlock->isVisible());
    EXPECT_FALSE(Chengjiu::lockSprite->isVisible());
    EXPECT_EQ(GameScene::moneys, 1234);  // no price
    EXPECT_EQ(Chengjiu::heroMoney->getString(), "1234");
    EXPECT_EQ(c->purchaseCountdown, Chengjiu::kPurchaseHoldFrames);

    // Clearing the value in memory before reading the record back proves that the 1 came from the
    // file and not from the callback's own assignment.
    GameScene::buyCar[2] = 0;
    Shop::readFromRMS_isBuy(0);
    EXPECT_EQ(GameScene::buyCar[2], 1);

    // The panel stays up through all but the last frame of the hold and goes on that last one.
    tick(Chengjiu::kPurchaseHoldFrames - 1);
    EXPECT_TRUE(c->panelUnlock->isVisible());
    tick();
    EXPECT_FALSE(c->panelUnlock->isVisible());
    EXPECT_EQ(c->purchaseCountdown, 0);
    // The countdown must stop at 0 and not run on into negative values.
    tick(5);
    EXPECT_EQ(c->purchaseCountdown, 0);
}

TEST_F(AchievementsScreen, HiddenPanelNoAndReturnCloseTheirPartsAndFreeTheMenu) {
    Chengjiu* c = open();
    // The panel and the disabled menu are set up by hand, as if the panel were open; closing it
    // must also enable the menu again, or the screen's buttons would stay dead.
    c->mainMenu->setEnabled(false);
    c->panelAsk->setVisible(true);
    c->callbackNo(nullptr);
    EXPECT_FALSE(c->panelAsk->isVisible());
    EXPECT_TRUE(c->mainMenu->isEnabled());

    c->mainMenu->setEnabled(false);
    c->panelDone->setVisible(true);
    c->callbackfanhui(nullptr);
    EXPECT_FALSE(c->panelDone->isVisible());
    EXPECT_TRUE(c->mainMenu->isEnabled());
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{kClick, kClick}));
}

TEST_F(AchievementsScreen, MenuSitsAtTheOriginWithItsTagAndZ) {
    Chengjiu* c = open();
    engine::Node* menu = harness::findByTags(c, {Chengjiu::kMenuTag});
    ASSERT_EQ(menu, c->mainMenu);
    EXPECT_EQ(menu->getZOrder(), Chengjiu::kMenuZ);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    // Together with the frame run by open() this makes 49 frames, by which time the back button
    // has arrived at its resting place.
    tick(48);
    EXPECT_EQ(c->backItem->getPosition(), engine::Vec2(80, 42));
}

}  // namespace
