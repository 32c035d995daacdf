// The runner's title scene as the in-play menu's return reaches it.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "core/Director.h"
#include "runner/GameBigScene.h"
#include "runner/GameVaskCover.h"

namespace {

class GameBigSceneTest : public EngineFixture {};

TEST_F(GameBigSceneTest, ReturnBuildsATitleSceneWithItsCoverStarted) {
    GameBigScene* scene = GameBigScene::createWithChoiceOpen();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->cover(), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameVaskCover::kTag), scene->cover());
    EXPECT_TRUE(logged("GameCoverLayer start"));
    engine::Director::shared().runWithScene(scene);
    tick(2);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), scene);
}

}  // namespace
