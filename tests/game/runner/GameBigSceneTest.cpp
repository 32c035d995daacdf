// The runner's title scene as a whole: its three layers and the toast, the
// in-play menu's way back to it, and every asset its screens name.
#include <gtest/gtest.h>

#include "RunnerHomeFixture.h"
#include "core/FileUtils.h"
#include "runner/GameExitOut.h"
#include "runner/GameStageFirst.h"
#include "runner/GameTimeSign.h"
#include "runner/GameVaskCover.h"
#include "runner/PlayVaskMenu.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"

namespace {

using engine::Director;

// Adds no members to the fixture. The tests grouped here follow control from one layer or scene to
// the next, while each layer's own behaviour has its own suite.
class GameBigSceneTest : public RunnerHomeFixture {};

TEST_F(GameBigSceneTest, CoverSignInAndStageChoiceInThatOrderTheLaterTwoOffScreen) {
    openHome();
    // Comparing the whole vector checks identity, order and number at once, so an extra child,
    // such as a toast added too early, fails here as well.
    const std::vector<engine::Node*> expected = {home->cover(), home->sign(), home->stageChoice()};
    EXPECT_EQ(home->getChildren(), expected);
    EXPECT_EQ(home->cover()->getTag(), GameVaskCover::kTag);
    EXPECT_EQ(home->sign()->getPositionX(), 800);
    EXPECT_EQ(home->stageChoice()->getPositionX(), 800);
    EXPECT_EQ(home->exitOut(), nullptr);
    EXPECT_TRUE(home->cover()->menu()->isEnabled());
}

TEST_F(GameBigSceneTest, TheWayBackFromPlayOpensTheStageChoiceAtOnce) {
    // The scene is built without openHome(), and the log line and click are expected before any
    // tick: both come from creation, not from entering the scene.
    GameBigScene* back = GameBigScene::createWithChoiceOpen();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(logged("GameCoverLayer start"));
    EXPECT_EQ(clicks(), 1);
    Director::shared().runWithScene(back);
    tick(40);
    EXPECT_EQ(back->stageChoice()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(back->stageChoice()->getScale(), 1.0f);
    EXPECT_FALSE(back->cover()->menu()->isEnabled());
    EXPECT_NE(back->stageChoice()->marker(1), nullptr);
}

TEST_F(GameBigSceneTest, TitleToStageToPauseAndReturnLandsOnANewTitleWithTheChoiceOpen) {
    store.setBool(kKeyIsGuide, false);  // the guide holds the return button
    // Stage 2 differs from the empty store's stage 1, so the selection checked after the return
    // shows that the stored value was read again.
    store.setInt(kKeyTaskIndex, 2);
    openHome();
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
    tick(40);
    ASSERT_TRUE(harness::pressMenuItem(home->stageChoice()->startButton()));
    tick(40);
    engine::Scene* stage = Director::shared().getRunningScene();
    auto* menu = dynamic_cast<PlayVaskMenu*>(stage->getChildByTag(PlayVaskMenu::kTag));
    ASSERT_NE(menu, nullptr);

    ASSERT_TRUE(harness::pressMenuItem(menu->pauseItem));
    ASSERT_TRUE(Director::shared().isPaused());
    // Drops the clicks of the way in, so that the count below covers the return alone.
    audio->clear();
    ASSERT_TRUE(harness::pressMenuItem(menu->pauseReturnItem));
    EXPECT_EQ(clicks(), 2) << "the return's click and the new cover's start";
    EXPECT_FALSE(Director::shared().isPaused());
    tick(40);
    auto* back = dynamic_cast<GameBigScene*>(Director::shared().getRunningScene());
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, home);
    EXPECT_EQ(back->stageChoice()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(back->stageChoice()->getScale(), 1.0f);
    EXPECT_EQ(back->stageChoice()->selectedStage(), 2);
    EXPECT_FALSE(back->cover()->menu()->isEnabled());
    // With the cover's menu off, a marker that accepts a press shows that input has gone to the
    // stage choice and that the new title is usable.
    EXPECT_TRUE(harness::pressMenuItem(back->stageChoice()->marker(1)));
}

TEST_F(GameBigSceneTest, EveryScreenOfTheHomeNamesOnlyAssetsThatExist) {
    openHome();
    home->sign()->showSign();
    tick(20);
    // The result is not asserted: an empty store counts as signed on day 0, which turns this
    // button off, and the walk goes on either way.
    harness::pressMenuItem(home->sign()->signButton());
    tick(40);
    home->openOutLayer();
    tick(20);
    // The toast has to go before the next step, because the cover's start button is disabled while
    // it is there.
    home->closeOutLayer();
    tick(20);
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
    tick(40);
    ASSERT_TRUE(harness::pressMenuItem(home->stageChoice()->marker(1)));
    ASSERT_TRUE(harness::pressMenuItem(home->stageChoice()->startButton()));
    tick(40);
    engine::Scene* running = Director::shared().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(dynamic_cast<VaskPayer*>(running->getChildByTag(2)), nullptr) << "the stage is reached";
    // Asked last, so that the set covers the sign board, the toast, the stage choice and the play
    // scene together.
    EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
}

}  // namespace
