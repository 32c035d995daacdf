// The runner's stage choice on its title scene: markers from the stored
// open stage and the map's "task" places, the board over the selection,
// start into the play scene, the shop, return, and maps that are missing,
// damaged, short or long.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerHomeFixture.h"
#include "assets/TiledMap.h"
#include "core/FileUtils.h"
#include "core/Transitions.h"
#include "runner/GameStageFirst.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"
#include "runner/VaskBackgroundScene.h"
#include "runner/VaskPayer.h"
#include "runner/VaskSceneShop.h"

namespace {

using engine::Director;
using engine::Vec2;

// A null node and a node that is not a sprite both come back as "(no sprite)", since dynamic_cast
// of null gives null. A missing picture then shows as a readable mismatch in EXPECT_EQ instead of
// a crash.
std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite ? sprite->frameName() : "(no sprite)";
}

// The marker itself must not be null, as it is dereferenced here; the tests check marker(s) with
// ASSERT_NE or press it first where it might be absent.
std::string markerPicture(engine::MenuItemSprite* marker) { return pictureOf(marker->getNormalImage()); }

// A "choose.tmx" of the given "task" places (lower-left points), or none.
std::string chooseMap(int places, const char* group = "task") {
    // The smallest map that still has a picture: one cell of 800 x 480 holding gid 1, which is
    // tile 0 of a set whose firstgid is 1.
    std::string map =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"800\" tileheight=\"480\">"
        "<tileset firstgid=\"1\" tilewidth=\"800\" tileheight=\"480\">"
        "<tile id=\"0\"><image width=\"800\" height=\"480\" source=\"chooseMap.png\"/></tile></tileset>"
        "<layer name=\"map\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer>";
    // The group is written even for zero places, which gives a valid map with an empty group.
    // Another group name gives a map whose places cannot be found under "task".
    map += std::string("<objectgroup name=\"") + group + "\">";
    // Each place differs from the others in both x and y, so a marker on the wrong place cannot
    // pass a position check: place 0 is at (60, 300), place 2 at (100, 290).
    for (int i = 0; i < places; ++i)
        map += "<object x=\"" + std::to_string(60 + 20 * i) + "\" y=\"" + std::to_string(300 - 5 * i) + "\"/>";
    return map + "</objectgroup></map>";
}

// The tests prepare the store and the search paths first and call openChoice() after that, because
// the markers are built from both when the choice is shown.
class GameStageFirstTest : public RunnerHomeFixture {
protected:
    // Asks the home scene on every call instead of keeping a pointer, so it follows whichever home
    // the latest openHome() made current.
    GameStageFirst* choice() { return home->stageChoice(); }

    // The cover's start, and the pop-in played out.
    void openChoice() {
        // A failed ASSERT here leaves only this helper, not the test that called it; the test's
        // own checks then run against a choice that was never shown.
        openHome();
        ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
        tick(40);
    }

    // Replaces "choose.tmx" by the given text for this test.
    void useChooseMap(const std::string& text) {
        // The temporary stream is destroyed at the end of its statement, which flushes and closes
        // the file, so the text is complete on disk before anything loads it.
        std::filesystem::path dir = useTempDataDir("choose");
        std::ofstream(dir / "choose.tmx") << text;
        std::vector<std::string> paths = engine::FileUtils::shared().searchPaths();
        // Put in front of the existing paths, so this choose.tmx is found before the real one
        // while the pictures and other maps are still found further down the list.
        paths.insert(paths.begin(), dir.string());
        engine::FileUtils::shared().setSearchPaths(paths);
    }

    // Presses start and plays the fade out; the play layer of the new scene.
    VaskPayer* startAndArrive() {
        // Both marks are set just before the press, so the click count and the first log line
        // belong to the start button and not to the way the test got here.
        audio->clear();
        const size_t from = logLines.size();
        // Only EXPECT is used in this helper because it returns a value: gtest's ASSERT macros
        // return without one and compile only in void functions.
        EXPECT_TRUE(harness::pressMenuItem(choice()->startButton()));
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(linesSince(from).front(), "Enter GameStageLayer::choose start");
        // One frame is enough for the fade to become the running scene; the 31 frames after it
        // play the fade out, so that the running scene is the one it leads to.
        tick();
        EXPECT_NE(dynamic_cast<engine::TransitionFade*>(Director::shared().getRunningScene()), nullptr)
            << "a fade";
        tick(31);
        engine::Scene* scene = Director::shared().getRunningScene();
        // The result is null when there is no scene, no child with tag 2, or a child of another
        // type. Callers therefore assert on it before they read the stage.
        return dynamic_cast<VaskPayer*>(scene ? scene->getChildByTag(2) : nullptr);
    }
};

// Nothing is written to the store here, so this covers the default. Markers and selectedStage()
// count from 1 while stageIndex counts from 0, hence stage 1 arrives as index 0.
TEST_F(GameStageFirstTest, AnEmptyStoreOpensStageOneOnly) {
    openChoice();
    ASSERT_NE(choice()->marker(1), nullptr);
    EXPECT_EQ(choice()->marker(2), nullptr);
    EXPECT_EQ(choice()->marker(1)->getTag(), 1);
    EXPECT_EQ(markerPicture(choice()->marker(1)), "contentIndex.png");
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task1.png");
    EXPECT_EQ(choice()->stagePicture()->getPosition(), GameStageFirst::kStagePicturePosition);
    EXPECT_EQ(choice()->selectedStage(), 1);
    VaskPayer* play = startAndArrive();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->stageIndex, 0);
}

// Stage 5 is the newest open one and so the first selection; pressing marker 2 then moves the
// board, the picture and what start opens together.
TEST_F(GameStageFirstTest, FiveOpenStagesAMarkerPressedThenStart) {
    store.setInt(kKeyTaskIndex, 5);
    openChoice();
    // The expected places are read from the map itself, so moving a spot in choose.tmx needs no
    // change here. Object s - 1 belongs to stage s, which makes the order of the objects part of
    // the map's contract.
    engine::TiledObjectGroup* places = engine::TiledMap::create("choose.tmx")->objectGroupNamed("task");
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->objects().size(), 24u);
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        ASSERT_NE(choice()->marker(s), nullptr);
        EXPECT_EQ(choice()->marker(s)->getTag(), s);
        // Only the newest open stage carries contentIndex.png; the stages before it show
        // index.png, whichever one is selected.
        EXPECT_EQ(markerPicture(choice()->marker(s)), s == 5 ? "contentIndex.png" : "index.png");
        EXPECT_EQ(choice()->marker(s)->getAnchorPoint(), Vec2(0.5f, 0.1f));
        const engine::PropertyMap& place = places->objects()[s - 1];
        EXPECT_EQ(choice()->marker(s)->getPosition(),
                  Vec2(engine::propertyInt(place, "x"), engine::propertyInt(place, "y")));
    }
    EXPECT_EQ(choice()->marker(6), nullptr);
    // The board's position is the marker's own plus 20 points up, so it is checked against the
    // marker and not against fixed numbers.
    EXPECT_EQ(choice()->board()->getPosition(), choice()->marker(5)->getPosition() + Vec2(0, 20));
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task5.png");

    audio->clear();
    ASSERT_TRUE(harness::pressMenuItem(choice()->marker(2)));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(choice()->selectedStage(), 2);
    EXPECT_EQ(choice()->board()->getPosition(), choice()->marker(2)->getPosition() + Vec2(0, 20));
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task2.png");
    // The stage picture is replaced on each selection. If the new one were only added, the board
    // would hold two children after this press.
    EXPECT_EQ(choice()->board()->getChildrenCount(), 1);

    VaskPayer* play = startAndArrive();
    ASSERT_NE(play, nullptr);
    // Stage 2 on the map is index 1 in the play scene; the task type, target and icon that follow
    // are those of that stage, so an index off by one fails on several lines.
    EXPECT_EQ(play->stageIndex, 1);
    EXPECT_EQ(play->taskType, 2);
    EXPECT_EQ(play->taskTarget, 5000);
    EXPECT_EQ(pictureOf(play->taskIcon), "taskType2.png");
    // The two chunks lie side by side, each one screen wide: chunk 0 at x 0 and chunk 1 at x 800.
    ASSERT_EQ(play->chunks.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(play->chunks[i]->fileName(), "a_1.tmx");
        EXPECT_EQ(play->chunks[i]->getPositionX(), 800.0f * i);
    }
    engine::Node* scene = play->getParent();
    // The background has to be the scene's first child; with anything else in front of it in the
    // list the cast gives null and the test stops here.
    auto* background = dynamic_cast<VaskBackgroundScene*>(scene->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->backgroundFile, "background.jpg");
    EXPECT_EQ(background->backgroundWidth, 717);
}

// The task board, at the top of its pulse over any marker, hides no spot's
// number (the map picture draws each spot as a disk 48 x 16 on its place and
// its number in a circle 22 across 15 below: Looks_Runner.cpp, stageMap),
// stays on the screen and under the map's title band (its top 46 points),
// and leaves the buttons' words free; no spot lies under a button.
TEST_F(GameStageFirstTest, NoTaskBoardFromAnyMarkerCoversASpotOrAButton) {
    // The sizes follow from the drawing: half of 48 is 24 to each side, half of 16 is 8 above the
    // place, and the circle's centre 15 below plus its radius 11 reaches 26 below.
    const float spotHalfWidth = 24, spotBelow = 26, spotAbove = 8, titleBand = 46;
    // Every stage is opened, so that each spot has a marker whose place can be read and which can
    // be pressed.
    store.setInt(kKeyTaskIndex, GameStageFirst::kMaxMarkers);
    openChoice();
    std::vector<engine::Rect> spots;
    for (int t = 1; t <= GameStageFirst::kMaxMarkers; ++t) {
        ASSERT_NE(choice()->marker(t), nullptr) << t;
        const Vec2 place = choice()->marker(t)->getPosition();
        // A rectangle is given by its lower-left corner and its size: a place at (100, 200)
        // becomes a box from (76, 174), 48 wide and 34 high. Entry t - 1 belongs to marker t.
        spots.emplace_back(place.x - spotHalfWidth, place.y - spotBelow, 2 * spotHalfWidth, spotBelow + spotAbove);
    }
    const engine::MenuItemSprite* buttons[] = {choice()->returnButton(), choice()->startButton(), choice()->shopButton()};
    // Spots and buttons do not move with the selection, so this pair is checked once, outside the
    // loop over the board's places.
    for (int t = 1; t <= GameStageFirst::kMaxMarkers; ++t)
        for (const engine::MenuItemSprite* b : buttons)
            EXPECT_FALSE(spots[t - 1].intersects(b->boundingBox())) << "spot " << t << " under a button";
    for (int s = 1; s <= GameStageFirst::kMaxMarkers; ++s) {
        SCOPED_TRACE("board over stage " + std::to_string(s));
        ASSERT_TRUE(harness::pressMenuItem(choice()->marker(s)));
        // The pulse has to stop first, or its action would go on changing the scale set on the
        // next line. At the top of the pulse the box is at its largest, so one check covers the
        // smaller sizes too.
        choice()->board()->stopAllActions();
        choice()->board()->setScale(GameStageFirst::kBoardPulseScale);
        const engine::Rect board = choice()->board()->boundingBox();
        EXPECT_GE(board.minX(), 0);
        EXPECT_LE(board.maxX(), 800);
        // With the title band of 46 points the board's top edge may reach 434 at most.
        EXPECT_LE(board.maxY(), 480 - titleBand);
        for (int t = 1; t <= GameStageFirst::kMaxMarkers; ++t)
            EXPECT_FALSE(board.intersects(spots[t - 1])) << "spot " << t;
        for (const engine::MenuItemSprite* b : buttons) EXPECT_FALSE(board.intersects(b->boundingBox()));
    }
}

// The selection is not remembered from one show to the next: a show reads the open stage from the
// store again and selects that.
TEST_F(GameStageFirstTest, EveryShowSelectsTheCurrentStageAgain) {
    store.setInt(kKeyTaskIndex, 4);
    openChoice();
    // Stage 1 is chosen so that the old choice (1), the old open stage (4) and the new one (6) all
    // differ, and a stale value can be told from the right one.
    ASSERT_TRUE(harness::pressMenuItem(choice()->marker(1)));
    ASSERT_TRUE(harness::pressMenuItem(choice()->returnButton()));
    tick(50);
    store.setInt(kKeyTaskIndex, 6);  // a won run opened stage 6 meanwhile
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
    tick(40);
    EXPECT_EQ(choice()->selectedStage(), 6);
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task6.png");
    EXPECT_NE(choice()->marker(6), nullptr);
    // Three buttons and six markers make 9. Had the four markers of the first show stayed, the
    // count would be 13.
    EXPECT_EQ(choice()->menu()->getChildrenCount(), 3 + 6) << "buttons and markers rebuilt, not added again";
}

TEST_F(GameStageFirstTest, ReturnShrinksTheChoiceAwayAndItTakesNoTouchThen) {
    store.setInt(kKeyTaskIndex, 3);
    openChoice();
    // The screen points are taken while the choice has its full size; once it has shrunk to scale
    // 0 its items no longer lie where they were seen.
    const Vec2 markerAt = harness::worldCentre(choice()->marker(1));
    const Vec2 startAt = harness::worldCentre(choice()->startButton());
    audio->clear();
    ASSERT_TRUE(harness::pressMenuItem(choice()->returnButton()));
    EXPECT_EQ(clicks(), 1);
    // The cover's menu is enabled by the press itself, before the shrink has played.
    EXPECT_TRUE(home->cover()->menu()->isEnabled());
    tick(50);
    EXPECT_FLOAT_EQ(choice()->getScale(), 0.0f);
    EXPECT_EQ(choice()->getPosition(), Vec2(0, 0));

    // Plain taps at the remembered points, as a finger would make them. Marker 1 was not the
    // selected one, so a touch that still reached it would change the selection from 3 to 1.
    harness::tap(markerAt);
    harness::tap(startAt);
    EXPECT_EQ(choice()->selectedStage(), 3);
    EXPECT_EQ(Director::shared().getRunningScene(), home) << "start was not reached";
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton())) << "the cover's buttons are back";
}

// The return's shrink and the new pop-in would both drive the scale. The later press has to win:
// if the shrink lived on, the choice could end at scale 0 with the cover's menu switched off.
TEST_F(GameStageFirstTest, StartPressedWhileTheShrinkRunsStillBringsTheChoiceIn) {
    openChoice();
    ASSERT_TRUE(harness::pressMenuItem(choice()->returnButton()));
    tick(5);
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
    // Long enough for both movements to end, so a leftover of the shrink would have shown its
    // effect by now.
    tick(60);
    EXPECT_FLOAT_EQ(choice()->getScale(), 1.0f);
    // While the choice is up the cover's menu below it must stay off, or one touch could reach
    // both.
    EXPECT_FALSE(home->cover()->menu()->isEnabled());
    EXPECT_TRUE(harness::pressMenuItem(choice()->marker(1)));
}

// Stage 2 is selected while stage 4 is the open one, so coming back from the shop can be told from
// a fresh show, which would select 4.
TEST_F(GameStageFirstTest, TheShopIsPushedWithoutAClickAndPoppingItLeavesTheChoiceAsItWas) {
    store.setInt(kKeyTaskIndex, 4);
    openChoice();
    ASSERT_TRUE(harness::pressMenuItem(choice()->marker(2)));
    audio->clear();
    ASSERT_TRUE(harness::pressMenuItem(choice()->shopButton()));
    tick();
    EXPECT_EQ(clicks(), 0);
    EXPECT_NE(Director::shared().getRunningScene(), home);
    // The one scene on the stack is home, waiting under the shop; it is kept, not rebuilt, which
    // is why the selection survives.
    EXPECT_EQ(Director::shared().sceneStackSize(), 1u);
    Director::shared().popScene();
    tick();
    ASSERT_EQ(Director::shared().getRunningScene(), home);
    EXPECT_EQ(choice()->selectedStage(), 2);
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task2.png");
    EXPECT_EQ(choice()->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(choice()->getScale(), 1.0f);
    VaskPayer* play = startAndArrive();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->stageIndex, 1);
}

// Calls the shop's start handler directly, with no sender: it clicks, logs a line and leaves the
// shop running, because no stage was chosen there.
TEST_F(GameStageFirstTest, TheShopsOwnStartHasNoStageAndStartsNothing) {
    openChoice();
    ASSERT_TRUE(harness::pressMenuItem(choice()->shopButton()));
    tick();
    engine::Scene* shopScene = Director::shared().getRunningScene();
    VaskSceneShop* shop = nullptr;
    // The shop's layer is found by its type, so this test does not depend on its tag or its place
    // among the children.
    for (engine::Node* child : shopScene->getChildren())
        if (auto* s = dynamic_cast<VaskSceneShop*>(child)) shop = s;
    ASSERT_NE(shop, nullptr);
    audio->clear();
    shop->choose(nullptr);
    // A started stage would be on the screen after the 32 frames that startAndArrive() needs, so
    // 90 frames leave ample time for a wrong start to show.
    tick(90);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(logged("no stage started"));
    EXPECT_EQ(Director::shared().getRunningScene(), shopScene);
}

// The stored number is held to 1..24 before markers are made: 0 and -7 act as 1, 25 and 1 << 30 as
// 24.
TEST_F(GameStageFirstTest, StoredOpenStageOutsideOneToTwentyFourIsClamped) {
    const struct {
        int stored, markers, selected;
    } cases[] = {{0, 1, 1}, {-7, 1, 1}, {25, 24, 24}, {1 << 30, 24, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store.setInt(kKeyTaskIndex, c.stored);
        logLines.clear();
        openChoice();
        // The log names the number as stored, not the clamped one, so a damaged store can be
        // recognised from it.
        EXPECT_TRUE(logged("taskIndex " + std::to_string(c.stored)));
        EXPECT_NE(choice()->marker(c.markers), nullptr);
        // The last expected marker exists, and the count shows there is none beyond it: stored 25
        // gives 3 + 24 = 27 children, stored -7 gives 4.
        EXPECT_EQ(choice()->menu()->getChildrenCount(), 3 + c.markers);
        EXPECT_EQ(choice()->selectedStage(), c.selected);
        EXPECT_EQ(markerPicture(choice()->marker(c.selected)), "contentIndex.png");
        EXPECT_TRUE(choice()->startButton()->isEnabled());
    }
}

// Five stages are open but the map has three places. Selection falls back to stage 3, and start
// must open that one (index 2), not stage 5, which the board does not show.
TEST_F(GameStageFirstTest, FewerPlacesThanOpenStagesSelectTheLastShownSoBoardAndStartAgree) {
    useChooseMap(chooseMap(3));
    store.setInt(kKeyTaskIndex, 5);
    openChoice();
    EXPECT_NE(choice()->marker(3), nullptr);
    EXPECT_EQ(choice()->marker(4), nullptr);
    // The current stage 5 has no marker here, so none carries contentIndex.png; being selected
    // does not earn a marker that picture.
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(markerPicture(choice()->marker(s)), "index.png") << s;
    EXPECT_EQ(choice()->selectedStage(), 3);
    EXPECT_EQ(pictureOf(choice()->stagePicture()), "task3.png");
    EXPECT_EQ(choice()->board()->getPosition(), choice()->marker(3)->getPosition() + Vec2(0, 20));
    VaskPayer* play = startAndArrive();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->stageIndex, 2);
}

// Three ways to have no places, with one outcome: no markers, start disabled, and the other two
// buttons working.
TEST_F(GameStageFirstTest, WithoutPlacesNoMarkerAndStartIsOffButReturnAndShopWork) {
    const struct {
        const char* what;
        std::string map;
        int lines;  // about the map
    } cases[] = {
        {"no task group", chooseMap(4, "stages"), 1},
        {"an empty task group", chooseMap(0), 0},
        {"damaged", "<map orientation=\"orthogonal\" width=\"1\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useChooseMap(c.map);
        logLines.clear();
        openChoice();
        EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                                [](const std::string& l) { return l.find("choose.tmx") != std::string::npos; }),
                  c.lines)
            << ::testing::PrintToString(logLines);
        EXPECT_EQ(choice()->marker(1), nullptr);
        EXPECT_EQ(choice()->menu()->getChildrenCount(), 3);
        EXPECT_FALSE(choice()->startButton()->isEnabled());
        choice()->choose(nullptr);  // even called directly it starts nothing
        // A fade would have ended within these 40 frames, so a wrongly started stage would be the
        // running scene by now.
        tick(40);
        EXPECT_EQ(Director::shared().getRunningScene(), home);
        ASSERT_TRUE(harness::pressMenuItem(choice()->shopButton()));
        tick();
        EXPECT_EQ(Director::shared().sceneStackSize(), 1u);
        // Back to home before the next press, since the return button belongs to the choice under
        // the shop.
        Director::shared().popScene();
        tick();
        ASSERT_TRUE(harness::pressMenuItem(choice()->returnButton()));
        EXPECT_TRUE(home->cover()->menu()->isEnabled());
    }
}

// The whole list of search paths is replaced, not extended as in useChooseMap(), so no later path
// can supply the real choose.tmx.
TEST_F(GameStageFirstTest, AMissingMapIsOneLineAndTheSameSafeChoice) {
    engine::FileUtils::shared().setSearchPaths({useTempDataDir("nomap").string()});
    logLines.clear();
    openChoice();
    EXPECT_TRUE(logged("choose.tmx"));
    EXPECT_EQ(choice()->marker(1), nullptr);
    EXPECT_FALSE(choice()->startButton()->isEnabled());
}

}  // namespace
