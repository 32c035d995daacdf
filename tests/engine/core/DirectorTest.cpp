// The director's scene stack and transitions: a replace stops the old scene,
// a fade starts the new one at once and blocks input until done, push and
// pop, window pixels to design points, and the tile transitions.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "action/Actions.h"
#include "core/Director.h"
#include "core/Transitions.h"
#include "scene/Node.h"
#include "scene/Scene.h"

using namespace engine;

class DirectorTest : public EngineFixture {};

// The old scene gets one repeating update and one delayed callback, both adding to the same
// counter, so either of them surviving the switch would show.
TEST_F(DirectorTest, ReplaceStopsEverythingOfTheOldScene) {
    Scene* first = runEmptyScene();
    int oldRuns = 0;
    first->schedule("u", [&](float) { ++oldRuns; });
    first->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++oldRuns; })));
    Scene* second = Scene::create();
    Director::shared().replaceScene(second);
    tick(1);  // the old scene's update still runs in this frame, before the switch
    // The single count comes from the update; the half-second delay has hardly begun.
    EXPECT_EQ(oldRuns, 1);
    EXPECT_EQ(Director::shared().getRunningScene(), second);
    // Sixty ticks are one second, twice the delay, so a surviving action would have fired by now.
    tick(60);
    EXPECT_EQ(oldRuns, 1);
}

// The fade lasts 0.5 s, or 30 ticks. The first tick only installs the transition at its end, so
// the fade is still running after 29 more and finishes on the next, the 31st in all.
TEST_F(DirectorTest, FadeTransitionStartsTheNewSceneAtOnceAndBlocksUntilDone) {
    runEmptyScene();
    Scene* next = Scene::create();
    int newRuns = 0;
    next->schedule("u", [&](float) { ++newRuns; });
    Director::shared().replaceScene(TransitionFade::create(0.5f, next));
    tick(1);
    EXPECT_TRUE(Director::shared().isInTransition());
    tick(29);
    // The bound is loose on purpose: it shows that the new scene updates during the fade without
    // fixing the exact frame it starts on.
    EXPECT_GT(newRuns, 20);
    tick(1);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_EQ(Director::shared().getRunningScene(), next);
}

// Push and pop act at once here, with no tick between the call and the checks. Two scenes exist
// after the push but the size is 1, so the running scene is not counted.
TEST_F(DirectorTest, PushAndPopKeepTheSceneBelow) {
    Scene* below = runEmptyScene();
    Scene* top = Scene::create();
    Director::shared().pushScene(top);
    EXPECT_FALSE(below->isRunning());
    EXPECT_EQ(Director::shared().sceneStackSize(), 1u);
    Director::shared().popScene();
    EXPECT_TRUE(below->isRunning());
    EXPECT_EQ(Director::shared().getRunningScene(), below);
}

TEST_F(DirectorTest, WindowPixelsMapToDesignPointsWithExactFit) {
    Director& d = Director::shared();
    d.setFrameSize(1080, 1920);
    // Window y grows downwards and design y upwards, so the top-left pixel maps to y 960. Each
    // axis scales on its own: at a width of 270, x 135 doubles to 270 while y stays 480.
    EXPECT_EQ(d.windowToDesign(Vec2(0, 0)), Vec2(0, 960));
    EXPECT_EQ(d.windowToDesign(Vec2(1080, 1920)), Vec2(540, 0));
    d.setFrameSize(270, 960);  // aspect not kept
    EXPECT_EQ(d.windowToDesign(Vec2(135, 480)), Vec2(270, 480));
    // The director is shared, so the frame goes back to the design size, where one pixel is one
    // point.
    d.setFrameSize(540, 960);
}

TEST_F(DirectorTest, TileTransitionsCoverThenUncover) {
    runEmptyScene();
    auto* off = TransitionTurnOffTiles::create(1, Scene::create());
    size_t all = off->visibleTiles().size();
    Director::shared().replaceScene(off);
    // One tick to install the transition and 30 to run it reach the middle of its one second, when
    // some tiles must be hidden and some still shown.
    tick(31);
    size_t half = off->visibleTiles().size();
    EXPECT_LT(half, all);
    EXPECT_GT(half, 0u);
    // In a 12 by 21 grid the tile at (0, 0) has vanished by half time, while the opposite corner
    // (11, 20) is still full size then and vanishes only at the end.
    EXPECT_FLOAT_EQ(TransitionFadeTiles::tileScale(0, 0, 12, 21, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(TransitionFadeTiles::tileScale(0, 0, 12, 21, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(TransitionFadeTiles::tileScale(11, 20, 12, 21, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(TransitionFadeTiles::tileScale(11, 20, 12, 21, 1.0f), 0.0f);
}

// A program that ends with a scene still running (a bench's early return, a
// launcher error path) must exit cleanly: the static director's clean-up
// still finds the action manager and scheduler alive.
TEST(DirectorExit, ProcessEndsCleanlyWithASceneStillRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh child: statics built in this test's order
    EXPECT_EXIT(
        {
            Director::shared();
            Scene* scene = Scene::create();
            Director::shared().runWithScene(scene);
            Node* n = Node::create();
            scene->addChild(n);
            n->runAction(RepeatForever::create(RotateBy::create(1, 90)));
            n->schedule("u", [](float) {});
            Director::shared().tick();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
