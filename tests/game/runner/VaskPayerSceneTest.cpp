// The runner's play scene as a whole: its layers, its set-up and a stage run
// on the stand-in maps.
#include "RunnerFixture.h"
#include "runner/PlayVaskMenu.h"
#include "runner/VaskBackgroundScene.h"

namespace {

// Builds the runner's scene through GameScene and checks its three children, their links and the
// stage data, without ticking it; a last test opens a stage and runs it for 400 frames. Stage
// numbers are indexes into a table, and the layer keeps the clamped one.
class VaskPayerSceneTest : public RunnerFixture {};

TEST_F(VaskPayerSceneTest, TheSceneHoldsBackgroundPlayLayerAndMenuInOrder) {
    engine::Scene* scene = VaskPayer::GameScene(4);
    const auto& children = scene->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->getTag(), VaskBackgroundScene::kTag);
    EXPECT_EQ(children[1]->getTag(), VaskPayer::kTag);
    EXPECT_EQ(children[2]->getTag(), PlayVaskMenu::kTag);
    auto* play = static_cast<VaskPayer*>(children[1]);
    EXPECT_EQ(static_cast<VaskBackgroundScene*>(children[0])->gameLayer, play);
    EXPECT_EQ(play->stageIndex, 4);
    EXPECT_EQ(play->mapType, 1);
    EXPECT_EQ(play->taskTarget, 1100);
    EXPECT_TRUE(logged("Enter GamePlayScene::GameScene begin"));
    EXPECT_TRUE(logged("Enter GamePlayScene::GameScene end"));
}

TEST_F(VaskPayerSceneTest, AStageNumberOutsideTheTableIsClampedAndLogged) {
    // The table's indexes run from 0 to 23, so -3 opens 0 while 24 and 1000 open 23. The log is
    // emptied each time so that a message can only belong to the number asked.
    for (auto [asked, opened] : {std::pair{-3, 0}, std::pair{24, 23}, std::pair{1000, 23}}) {
        logLines.clear();
        engine::Scene* scene = VaskPayer::GameScene(asked);
        auto* play = static_cast<VaskPayer*>(scene->getChildByTag(VaskPayer::kTag));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->stageIndex, opened) << asked;
        EXPECT_TRUE(logged("runner stage " + std::to_string(asked) + " does not exist")) << asked;
    }
}

TEST_F(VaskPayerSceneTest, StandInStageRunsWithoutAMissingAsset) {
    // Has to come before openStage, so the set holds just what this stage failed to find.
    engine::FileUtils::shared().clearMissing();
    openStage(1);
    tick(400);
    EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
    EXPECT_GE(layer->chunks.count(), 2);
    EXPECT_FLOAT_EQ(player->getPositionY(), 128);
    EXPECT_GT(player->runDistance, 0);
}

}  // namespace
