// The runner's play road on the stand-in maps, as a new player meets it: the
// guided first run of stage 0 through its four lessons, a lost stage, a
// passed one, the next stage and the shop over it. Each board is written as
// a picture into the build tree (runner-road/), and nothing may be missing.
// A careful player's runs measure what the stand-in chunks give: stage 1's
// jewels in a minute or two, and a potion's price after a few runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CarefulPlayer.h"
#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "Screenshot.h"
#include "assets/TiledMap.h"
#include "base/Random.h"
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

// ---- A careful player's runs on the stand-in chunks ----

constexpr int kFrameRate = 60;
constexpr int kFirstStage = 0;  // stage 1: "Jewels 1600"

class RunnerCarefulRuns : public RunnerPlayFixture {
protected:
    struct Run {
        int frames = 0;  // from the countdown's end to the end of the stage
        int chunks = 0;  // placed meanwhile
        int jewels = 0;
        int coins = 0;   // paid by the end board
        bool won = false;
    };

    // Plays stage n with care to its end; the coins are read once the board is shown.
    Run play(int n) {
        Run r;
        const int before = store().getInt(kKeyMoneyCount, 500);
        openStage(n);
        CarefulPlayer hand(layer);
        const engine::TiledMap* last = layer->lastChunk;
        for (; r.frames < kFrameRate * 600 && !layer->isOver; ++r.frames) {
            hand.step();
            tick();
            if (layer->lastChunk != last) ++r.chunks;
            last = layer->lastChunk;
        }
        r.jewels = player->jewelCount;
        r.won = layer->isWon;
        r.coins = store().getInt(kKeyMoneyCount, 500) - before;
        engine::Director::shared().reset();
        return r;
    }

    // The mean jewel value of stage 1's chunk list, each chunk as likely.
    static double meanChunkJewels() {
        int total = 0, maps = 0;
        for (int i = 1; i <= 21; ++i, ++maps) {
            engine::TiledMap* chunk = engine::TiledMap::create("s_" + std::to_string(i) + ".tmx");
            engine::TiledLayer* jewels = chunk ? chunk->layerNamed("jewel") : nullptr;
            for (int c = 0; jewels && c < jewels->columns(); ++c)
                for (int row = 0; row < jewels->rows(); ++row) {
                    const engine::PropertyMap* p = chunk->tileProperties(jewels->tileIdAt(c, row));
                    const int type = p ? engine::propertyInt(*p, "jewelType") : 0;
                    total += type == 1 ? 5 : type == 2 ? 1 : type == 3 ? 3 : 0;
                }
        }
        return static_cast<double>(total) / maps;
    }
};

// Stage 1 asks for 1600 jewel value: careful play gathers it in one to two
// minutes, whatever chunks the generator deals.
TEST_F(RunnerCarefulRuns, StageOneIsPassedInOneToTwoMinutes) {
    const double offered = meanChunkJewels();
    for (uint64_t seed : {7919u, 15838u, 23757u, 31676u, 39595u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        store().reset();
        store().setBool(kKeyIsGuide, false);
        engine::gameRandom().setState(seed);
        const Run r = play(kFirstStage);
        const double seconds = static_cast<double>(r.frames) / kFrameRate;
        std::printf("[          ] stage 1, seed %llu: passed in %.0f s, %d chunks, %.1f jewel value a chunk gathered "
                    "(%.1f offered), %d coins\n",
                    static_cast<unsigned long long>(seed), seconds, r.chunks,
                    static_cast<double>(r.jewels) / std::max(1, r.chunks), offered, r.coins);
        EXPECT_TRUE(r.won);
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 120);
    }
}

// A new player (500 coins) who plays the highest open stage with care can
// buy a potion (1000) after a few runs.
TEST_F(RunnerCarefulRuns, ANewPlayerBuysAPotionAfterAFewRuns) {
    for (uint64_t seed : {104729u, 209458u, 314187u, 418916u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        store().reset();
        store().setBool(kKeyIsGuide, false);
        engine::gameRandom().setState(seed);
        int runs = 0;
        std::string paid;
        while (runs < 6 && store().getInt(kKeyMoneyCount, 500) < VaskSceneShop::kPotionPrice) {
            const Run r = play(store().getInt(kKeyTaskIndex, 1) - 1);
            paid += " " + std::to_string(r.coins) + (r.won ? "" : " (lost)");
            ++runs;
        }
        std::printf("[          ] seed %llu: a potion after %d runs, paying%s\n", static_cast<unsigned long long>(seed),
                    runs, paid.c_str());
        EXPECT_LE(runs, 3);
        engine::Director::shared().runWithScene(VaskSceneShop::getShopScene());
        tick();
        auto* shop = dynamic_cast<VaskSceneShop*>(engine::Director::shared().getRunningScene()->getChildren()[0]);
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(harness::pressMenuItem(shop->buyItems[0]));
        EXPECT_EQ(store().getInt(kKeyBolus, 0), 1);
        engine::Director::shared().reset();
    }
}

}  // namespace
