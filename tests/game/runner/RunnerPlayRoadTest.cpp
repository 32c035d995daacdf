// The runner's play road on the stand-in maps, as a new player meets it: the
// guided first run of stage 0 through its four lessons, a lost stage, a
// passed one, the next stage and the shop over it. Each board is written as
// a picture into the build tree (runner-road/), and nothing may be missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "Screenshot.h"
#include "runner/VaskSceneShop.h"
#include "scene/LabelAtlas.h"
#include "scene/MenuItem.h"

namespace {

const engine::Vec2 kJumpTap(700, 240);
const engine::Vec2 kAttackTap(100, 240);

class RunnerPlayRoadTest : public RunnerPlayFixture {
protected:
    std::filesystem::path dir = std::filesystem::path(BOATRACE_BINARY_DIR) / "runner-road";

    void SetUp() override {
        RunnerPlayFixture::SetUp();
        std::filesystem::create_directories(dir);
    }
    void shot(const std::string& name) { EXPECT_TRUE(saveScreenshot((dir / (name + ".png")).string())) << name; }
    bool paused() { return engine::Director::shared().isPaused(); }
    VaskPayer* runningStage() {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        return s ? dynamic_cast<VaskPayer*>(s->getChildByTag(VaskPayer::kTag)) : nullptr;
    }
    // After a fade to a new stage: the fixture's pointers follow it.
    void followStage() {
        tick(40);
        layer = runningStage();
        ASSERT_NE(layer, nullptr);
        player = layer->player;
    }
    void settleBoard() {
        for (int i = 0; i < 600 && !menu()->boardSettled; ++i) tick(1);
        ASSERT_TRUE(menu()->boardSettled);
        tick(60);  // stars popped, tally counted
    }
};

TEST_F(RunnerPlayRoadTest, AGuidedRunALostStageAPassedOneAndTheShop) {
    engine::KeyValueStore::shared().reset();  // a new player: the guide is next
    openStage(0);
    ASSERT_TRUE(layer->isGuide);
    shot("00-stage0-start");

    // The guide: each lesson pauses the stage until its tap.
    int lessons = 0;
    for (int frame = 0; frame < 60 * 120 && layer->isGuide && !layer->isOver; ++frame) {
        tick(1);
        if (!paused()) continue;
        int step = layer->guideStep;
        ASSERT_TRUE(menu()->isTeacherShown(step)) << step;
        shot("0" + std::to_string(step) + "-guide-step" + std::to_string(step));
        ++lessons;
        if (step == 1) harness::tap(kJumpTap);
        if (step == 2) harness::tap(kAttackTap);
        for (int t = 0; step == 3 && t < 4 && paused(); ++t) harness::tap(kJumpTap);
        if (step == 4) harness::pressMenuItem(menu()->bigItem);
        EXPECT_FALSE(paused()) << "the lesson's tap goes on, step " << step;
    }
    EXPECT_EQ(lessons, 4);
    EXPECT_FALSE(layer->isGuide);
    tick(60);
    shot("05-guide-done-big");

    // Pause, then restart: stage 0 again, without the guide.
    harness::pressMenuItem(menu()->pauseItem);
    shot("06-pause-board");
    harness::pressMenuItem(menu()->pauseRestartItem);
    followStage();
    EXPECT_FALSE(layer->isGuide);

    // A lost stage: the player never taps, so holes and hits end it.
    tick(180);
    for (int frame = 0; frame < 60 * 90 && !layer->isOver; ++frame) tick(1);
    ASSERT_TRUE(layer->isOver);
    EXPECT_FALSE(menu()->isWin);
    settleBoard();
    EXPECT_FALSE(menu()->nextItem->isEnabled());
    shot("07-lose-board");

    // A passed stage: stage 1's run has reached 4950 of its 5000 when the
    // test takes over; a potion carries the player safely to the end.
    harness::pressMenuItem(menu()->overReturnItem);
    tick(40);
    openStage(1);
    player->runDistance = 4950;
    store().setInt(kKeyBolus, 1);
    harness::pressMenuItem(menu()->bigItem);
    for (int frame = 0; frame < 60 * 30 && !layer->isOver; ++frame) tick(1);
    ASSERT_TRUE(layer->isOver);
    EXPECT_TRUE(menu()->isWin);
    settleBoard();
    tick(60);  // fireworks
    shot("08-pass-board");
    EXPECT_EQ(store().getInt(kKeyTaskIndex, 1), 3);

    // Next stage, then the shop over it.
    harness::pressMenuItem(menu()->nextItem);
    followStage();
    EXPECT_EQ(layer->stageIndex, 2);
    tick(200);
    engine::Scene* stage = engine::Director::shared().getRunningScene();
    harness::pressMenuItem(menu()->shopItem);
    auto* shop = dynamic_cast<VaskSceneShop*>(engine::Director::shared().getRunningScene()->getChildren()[0]);
    ASSERT_NE(shop, nullptr);
    tick(2);
    shot("09-shop");
    store().setInt(kKeyMoneyCount, store().getInt(kKeyMoneyCount, 500) + 800);
    harness::pressMenuItem(shop->buyItems[VaskSceneShop::kBoxRow]);
    tick(60);
    shot("10-shop-box-opening");
    tick(80);
    shot("11-shop-reward-board");
    harness::pressMenuItem(shop->sureItem);
    tick(20);
    harness::pressMenuItem(shop->returnItem);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), stage);
    tick(30);
    shot("12-back-in-stage");
    expectNothingMissing();
}

// The stand-in hole chunk (stage 0's list, chunk 3): its fill must not hold
// the player up, or holes never end a run.
TEST_F(RunnerPlayRoadTest, AHeroWhoRunsIntoAHoleFallsThroughAndTheFallEndsTheRun) {
    openStage(0);
    ASSERT_EQ(player->petSprite, nullptr) << "no pet to rescue the player";
    layer->createTMXTiledMap(3);
    float lowest = player->getPositionY();
    bool backUp = false;
    for (int frame = 0; frame < 60 * 20 && !layer->isOver; ++frame) {
        tick(1);
        float y = player->getPositionY();
        backUp = backUp || (lowest < 100 && y >= 128);
        lowest = std::min(lowest, y);
    }
    EXPECT_LT(lowest, -500) << "the player fell through the hole";
    EXPECT_FALSE(backUp) << "something under the ground brought the player back up";
    ASSERT_TRUE(layer->isOver);
    EXPECT_EQ(player->lifeCount, 0) << "a fall without a pet costs every life";
    settleBoard();
    EXPECT_FALSE(menu()->isWin);
    EXPECT_TRUE(menu()->passBoard->isVisible());
    expectNothingMissing();
}

}  // namespace
