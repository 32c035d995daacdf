// The runner's world: chunks, scrolling and distance, the jump tap, the
// player's motion over floors and holes, obstacles, jewels, flight and big mode.
#include "RunnerFixture.h"
#include "action/Action.h"
#include "assets/TiledMap.h"
#include "scene/LabelAtlas.h"
#include "scene/ProgressTimer.h"

namespace {

// SetUp lays the plain ground map before the stage opens; a test that needs another map calls
// useChunkMap again before openStage. Maps are indexed rows[row][column] from the top, while
// tileAt and RunnerCell take the column first. A tile is 32 points wide, so 25 columns make the
// 800 points of a chunk.
class VaskPayerWorldTest : public RunnerFixture {
protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        useChunkMap(fixtureMap(groundRows()));
    }
    // Finds chunks by tag among the layer's children instead of reading layer->chunks, so it shows
    // what is attached to the layer, in child order.
    std::vector<float> chunkXs() const {
        std::vector<float> xs;
        for (engine::Node* c : layer->getChildren())
            if (c->getTag() == VaskPayer::kChunkTag) xs.push_back(c->getPositionX());
        return xs;
    }
    // The front of the list changes when a chunk leaves, so the pointer is fetched anew at each
    // use.
    engine::TiledMap* firstChunk() const { return layer->chunks.at(0); }
    void tapAt(float x) { harness::tap(engine::Vec2(x, 240)); }
};

TEST_F(VaskPayerWorldTest, FirstBodyFrameRunsAtEightOverTwoCopiesOfTheSafeChunk) {
    openStage(0);
    EXPECT_EQ(chunkXs(), (std::vector<float>{0, 800}));
    tick();
    EXPECT_FLOAT_EQ(layer->scrollSpeed, 8);
    EXPECT_EQ(chunkXs(), (std::vector<float>{-8, 792}));
}

TEST_F(VaskPayerWorldTest, DistanceCountsOncePerChunkOnTheLayer) {
    openStage(0);
    // Two chunks until the third is placed in frame 63, three until the first
    // leaves in frame 101.
    const std::pair<int, int> checkpoints[] = {{62, 124}, {63, 126}, {100, 237}, {101, 240}};
    int frame = 0;
    // The distance grows by the number of chunks held in each frame: 62 x 2 = 124, one more frame
    // of two gives 126, then 37 frames of three give 126 + 111 = 237. Frame 101 still counts the
    // chunk that leaves in it.
    for (auto [at, distance] : checkpoints) {
        tick(at - frame);
        frame = at;
        EXPECT_EQ(player->runDistance, distance) << "after body frame " << at;
    }
    EXPECT_EQ(layer->chunks.count(), 2);
}

TEST_F(VaskPayerWorldTest, ATapRightOfTheMiddleJumpsAndOneAtTheMiddleAttacks) {
    openStage(0);
    landPlayer();
    ASSERT_FLOAT_EQ(player->getPositionY(), 128);
    clearEffects();
    tapAt(401);
    EXPECT_EQ(player->jumpCount, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"jump.mp3"});
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        tick();
        peak = std::max(peak, player->getPositionY());
    }
    // The rise of 105 above the floor at 128 is 14 + 13 + ... + 1: a start speed of 14 that loses
    // 1 a frame. The 40 frames cover the way up and the landing, which sets jumpCount back to 0.
    EXPECT_FLOAT_EQ(peak, 233);
    EXPECT_FLOAT_EQ(player->getPositionY(), 128);
    EXPECT_EQ(player->jumpCount, 0);

    tapAt(400);
    EXPECT_EQ(player->jumpCount, 0);
    EXPECT_NE(player->getActionByTag(PlayerSprite::kAttackTag), nullptr);
    EXPECT_GT(layer->attackCooldown->getPercentage(), 0);
}

TEST_F(VaskPayerWorldTest, JumpSpeedIsSetByTheTap) {
    openStage(0);
    landPlayer();
    layer->jump(layer);
    EXPECT_FLOAT_EQ(player->fallSpeed, 14);
    // No frame passes between the two jumps, so gravity has not acted; a speed that was added
    // instead of set would read 28 here.
    layer->jump(layer);
    EXPECT_FLOAT_EQ(player->fallSpeed, 14);
    EXPECT_EQ(effects().back(), "jump2.mp3");
}

TEST_F(VaskPayerWorldTest, ObstaclesHurtWhetherRootXIsZeroOrMissing) {
    for (char obstacle : {'r', 's'}) {
        std::vector<std::string> rows = groundRows();
        rows[10][12] = obstacle;
        useChunkMap(fixtureMap(rows));
        openStage(0);
        layer->isInvulnerable = false;
        clearEffects();
        ASSERT_GT(tickUntil([&] { return player->lifeCount != 3; }, 200), 0) << obstacle;
        EXPECT_EQ(player->lifeCount, 2) << obstacle;
        EXPECT_EQ(layer->shakeFrames, 10) << obstacle;
        EXPECT_EQ(effects(), std::vector<std::string>{"hinderHurt.mp3"}) << obstacle;
        // The hurt overlay's triangle wave over the 100 frames of the blink.
        std::vector<int> opacity;
        for (int i = 1; i <= 100; ++i) {
            tick();
            opacity.push_back(layer->hurtOverlay->getOpacity());
            EXPECT_EQ(layer->hurtOverlay->isVisible(), opacity.back() > 0) << i;
            // Still 2 one frame before the blink ends, so the loss checked after the loop can only
            // fall in frame 100.
            if (i == 99) {
                EXPECT_EQ(player->lifeCount, 2) << obstacle;
            }
        }
        // Index n holds frame n + 1. The wave climbs by 10 to 250 at index 24, holds for one frame
        // and falls to 0 at index 50. A second wave is down to 30 at index 98; its slope would
        // give 20 at index 99, but the end of the blink puts the overlay at 0.
        EXPECT_EQ(opacity[0], 10);
        EXPECT_EQ(opacity[24], 250);
        EXPECT_EQ(opacity[25], 250);
        EXPECT_EQ(opacity[50], 0);
        EXPECT_EQ(opacity[98], 30);
        EXPECT_EQ(opacity[99], 0);
        // The same obstacle in the next copy of the chunk, 800 points on, is
        // reached in the frame the blink ends, and hurts again.
        EXPECT_EQ(player->lifeCount, 1) << obstacle;
        engine::Director::shared().reset();
    }
}

TEST_F(VaskPayerWorldTest, AShieldTakesTheHitInsteadOfALife) {
    std::vector<std::string> rows = groundRows();
    rows[10][12] = 'r';
    useChunkMap(fixtureMap(rows));
    openStage(0);
    layer->isInvulnerable = false;
    player->addProtect();
    // The life count does not move here, so the flag set by the hit is what shows that the contact
    // has happened.
    ASSERT_GT(tickUntil([&] { return layer->isInvulnerable; }, 200), 0);
    EXPECT_EQ(player->lifeCount, 3);
    EXPECT_EQ(effects(), (std::vector<std::string>{"hinderHurt.mp3", "broken.mp3"}));
    tick(18);
    EXPECT_EQ(player->shieldSprite, nullptr);
}

TEST_F(VaskPayerWorldTest, TheScreenShakesOnEvenFramesAfterAHit) {
    openStage(0);
    layer->isInvulnerable = false;
    // The shake depends on whether frameCount is even, so it is pinned to give the sequence below
    // a known start.
    layer->frameCount = 0;
    layer->shakeFrames = 10;
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    std::vector<float> ys;
    for (int i = 0; i < 22; ++i) {
        tick();
        ys.push_back(scene->getPositionY());
    }
    // Odd frames leave the offset alone, so each one lasts two frames and 10 steps last 20. The
    // last two entries show the scene set back to 0 instead of staying at -5.
    const std::vector<float> expected = {5, 5, -5, -5, 5, 5, -5, -5, 5, 5, -5, -5, 5, 5, -5, -5, 5, 5, -5, -5, 0, 0};
    EXPECT_EQ(ys, expected);
}

TEST_F(VaskPayerWorldTest, JewelsCountByTypeWithTheirSoundAndVanish) {
    struct Case {
        char jewel;
        int worth;
        const char* sound;
    };
    for (const Case& c : {Case{'1', 5, "jewel2.mp3"}, Case{'2', 1, "jewel.mp3"}, Case{'3', 3, "jewel2.mp3"}}) {
        std::vector<std::string> rows = groundRows({std::string(25, '.')});
        rows[9][12] = c.jewel;
        useChunkMap(fixtureMap(rows));
        openStage(0);
        clearEffects();
        // The wait ends in the frame of the first pickup, so the count is the worth of one jewel,
        // before the copy in the next chunk can add to it.
        ASSERT_GT(tickUntil([&] { return player->jewelCount != 0; }, 200), 0) << c.jewel;
        EXPECT_EQ(player->jewelCount, c.worth) << c.jewel;
        EXPECT_EQ(effects(), std::vector<std::string>{c.sound}) << c.jewel;
        // A taken jewel's tile is hidden, not removed, so tileAt still finds it.
        EXPECT_FALSE(firstChunk()->layerNamed("jewel")->tileAt(12, 9)->isVisible()) << c.jewel;
        engine::Director::shared().reset();
    }
}

TEST_F(VaskPayerWorldTest, JewelTilesThatNameNoValidTypeStayAndCountNothing) {
    std::vector<std::string> rows = groundRows({std::string(25, '.')});
    rows[9][10] = 'x';  // no properties
    rows[9][14] = '7';  // "jewelType" 7
    useChunkMap(fixtureMap(rows));
    openStage(0);
    // At 8 points a frame this scrolls the first chunk by its full 800 points, one frame before it
    // would leave, so firstChunk() still gives the map the player has run through.
    tick(100);
    EXPECT_EQ(player->jewelCount, 0);
    EXPECT_EQ(effects(), std::vector<std::string>{});
    EXPECT_TRUE(firstChunk()->layerNamed("jewel")->tileAt(10, 9)->isVisible());
    EXPECT_TRUE(firstChunk()->layerNamed("jewel")->tileAt(14, 9)->isVisible());
}

TEST_F(VaskPayerWorldTest, TheJewelCounterBouncesOnlyWhenItsTwentiethChanges) {
    openStage(0);
    auto* label = layer->jewelLabel;
    // The label shows jewelCount / 20 in whole numbers: 19 gives 0, 20 gives 1 and 39 still gives
    // 1, so only the step to 20 bounces it.
    player->jewelCount = 19;
    tick();
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    player->jewelCount = 20;
    tick();
    EXPECT_FLOAT_EQ(label->getScale(), 1.3f);
    EXPECT_EQ(label->getString(), "1");
    tick(20);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
    player->jewelCount = 39;
    tick();
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);
}

TEST_F(VaskPayerWorldTest, ThirdTapAtFullPowerFliesUntilTheBarIsEmpty) {
    openStage(0);
    landPlayer();
    player->power = 100;
    layer->powerBar->setPercentage(100);
    tapAt(600);
    tapAt(600);
    // No frame runs between the taps, so the count reaches 3 without a landing to reset it.
    tapAt(600);
    EXPECT_NE(player->getActionByTag(PlayerSprite::kFlyTag), nullptr);
    tick();
    EXPECT_FLOAT_EQ(layer->scrollSpeed, 21);
    // Starts at 1 for the frame just ticked. Emptying a bar of 100 in about 500 frames means a
    // drain of 0.2 a frame.
    int frames = 1;
    float lowest = player->getPositionY();
    while (player->getActionByTag(PlayerSprite::kFlyTag)) {
        tick();
        ++frames;
        lowest = std::min(lowest, player->getPositionY());
        ASSERT_LT(frames, 600);
    }
    EXPECT_NEAR(frames, 500, 1);
    // The floor test stops the flight once (int)y is 169 or less; the last
    // step down may take it a few points under 170, never to the ground.
    EXPECT_GT(lowest, 160);
    EXPECT_EQ(player->power, 0);
    EXPECT_EQ(player->getActionByTag(PlayerSprite::kFlyTag), nullptr);
    // 16 at the flight's end, less the flight's gravity of that same frame.
    EXPECT_FLOAT_EQ(player->fallSpeed, 16 - 0.1f);
}

TEST_F(VaskPayerWorldTest, BelowNinetyPowerTheThirdTapOnlyCounts) {
    openStage(0);
    landPlayer();
    player->power = 89;
    layer->jump(layer);
    layer->jump(layer);
    float speed = player->fallSpeed;
    layer->jump(layer);
    EXPECT_EQ(player->jumpCount, 3);
    EXPECT_FLOAT_EQ(player->fallSpeed, speed);
    EXPECT_EQ(player->getActionByTag(PlayerSprite::kFlyTag), nullptr);
}

TEST_F(VaskPayerWorldTest, FlightReadyMarkShowsFromNinetyEightPower) {
    openStage(0);
    engine::Node* mark = layer->getChildByTag(VaskPayer::kFlightReadyTag);
    player->power = 97;
    tick();
    EXPECT_FALSE(mark->isVisible());
    player->power = 98;
    tick();
    EXPECT_TRUE(mark->isVisible());
    // Power may overshoot between frames; the next frame cuts it back to 100.
    player->power = 250;  // several kills at once
    tick();
    EXPECT_EQ(player->power, 100);
}

TEST_F(VaskPayerWorldTest, AFlyingPlayerHittingAnObstacleLosesTheFlightNotALife) {
    std::vector<std::string> rows = groundRows();
    rows[5][6] = 'R';
    useChunkMap(fixtureMap(rows));
    openStage(0);
    layer->isInvulnerable = false;
    player->power = 100;
    layer->powerBar->setPercentage(100);
    // Two jumps are taken as done, so the single call that follows counts as the third and starts
    // the flight.
    player->jumpCount = 2;
    layer->jump(layer);
    tick();
    ASSERT_TRUE(layer->isFlying);
    clearEffects();
    // The hit is asked for directly on the cell of the 'R' tile, so the test does not depend on
    // the flight's path meeting it.
    layer->isBow(160, RunnerCell{6, 5}, firstChunk());
    EXPECT_EQ(player->lifeCount, 3);
    EXPECT_NE(player->getActionByTag(PlayerSprite::kCrashTag), nullptr);
    EXPECT_EQ(player->getActionByTag(PlayerSprite::kFlyTag), nullptr);
    // A crash leaves a fall speed of 17, against 16 when the bar runs empty.
    EXPECT_FLOAT_EQ(player->fallSpeed, 17);
    EXPECT_EQ(player->power, 0);
    EXPECT_EQ(player->jumpCount, 0);
    EXPECT_EQ(effects(), std::vector<std::string>{"hinderHurt.mp3"});
}

TEST_F(VaskPayerWorldTest, BigModeGrowsInFloatStepsAndShrinksBackToOne) {
    openStage(0);
    landPlayer();
    float speedBefore = layer->scrollSpeed;
    player->big();
    tick(10);
    EXPECT_FLOAT_EQ(player->getScale(), 1.4999995f);
    // Ten steps of 0.05 from 1 end just below 1.5 in float, so growth takes one step more, to
    // 1.55, and the twelfth frame sets 1.5. EXPECT_FLOAT_EQ accepts a gap of 4 units in the last
    // place, which is how close 1.4999995 is to 1.5, so only this exact comparison tells them
    // apart.
    EXPECT_NE(player->getScale(), 1.5f);
    tick();
    EXPECT_FLOAT_EQ(player->getScale(), 1.55f);
    EXPECT_EQ(firstChunk()->getChildByTag(VaskPayer::kPlankTag), nullptr);
    EXPECT_FLOAT_EQ(layer->scrollSpeed, speedBefore);
    tick();
    // Compared exactly because the scale is now assigned, not summed. The plank and the extra 0.1
    // of speed arrive in this same frame, not during the growth.
    EXPECT_EQ(player->getScale(), 1.5f);
    EXPECT_NE(firstChunk()->getChildByTag(VaskPayer::kPlankTag), nullptr);
    EXPECT_FLOAT_EQ(layer->scrollSpeed, speedBefore + 0.1f);

    ASSERT_GT(tickUntil([&] { return player->bigFrames == 0; }, 600), 0);
    // Shrinking takes twelve frames as well, and the last one sets exactly 1.
    tick(11);
    EXPECT_NE(player->getScale(), 1.0f);
    tick();
    EXPECT_EQ(player->getScale(), 1.0f);
}

TEST_F(VaskPayerWorldTest, TheBigPlayerStandsOnThePlankAndLandsHeavily) {
    std::vector<std::string> rows = groundRows();
    for (int r = 10; r < 15; ++r) rows[r].replace(5, 10, std::string(10, '.'));  // a hole the big player crosses
    useChunkMap(fixtureMap(rows));
    openStage(0);
    player->big();
    player->setScale(1.5f);
    // 60 frames scroll the chunk about 480 points, and the hole spans x 160 to 480. Standing at
    // 170, the player is 42 above the normal floor height of 128 and has not dropped into the
    // hole.
    tick(60);
    EXPECT_FLOAT_EQ(player->getPositionY(), 170);
    clearEffects();
    layer->jump(layer);
    ASSERT_GT(tickUntil([&] { return player->jumpCount == 0; }, 100), 0);
    EXPECT_EQ(effects(), (std::vector<std::string>{"jump.mp3", "bigLoad.mp3"}));
    EXPECT_FLOAT_EQ(player->getPositionY(), 170);
}

TEST_F(VaskPayerWorldTest, NeighbourCellsOfAPickupDependOnSize) {
    std::vector<std::string> rows = groundRows();
    rows[6][6] = '2';   // (+1, -4) from the foot cell (5, 10): big only
    rows[10][4] = '3';  // (-1, 0): normal only
    useChunkMap(fixtureMap(rows));
    openStage(0, false);
    // Normal size takes the '3' at (4, 10) and leaves (6, 6) alone, giving 3. At scale 1.5 the
    // second call takes the '2' there: 3 + 1 = 4. Rows count downwards, so -4 is above the feet.
    layer->checkMoney(RunnerCell{5, 10}, firstChunk());
    EXPECT_EQ(player->jewelCount, 3);
    player->setScale(1.5f);
    layer->checkMoney(RunnerCell{5, 10}, firstChunk());
    EXPECT_EQ(player->jewelCount, 4);
}

TEST_F(VaskPayerWorldTest, ThePetsMagnetTakesJewelsInALeaningBandAndSendsCoinsToThePet) {
    // Set before openStage, because the pet is already decided once the stage is open.
    engine::KeyValueStore::shared().setBool(kKeyIsPetHava, true);
    std::vector<std::string> rows = groundRows();
    rows[5] = std::string(25, '2');  // tile y 288: the band is 110 < x < 560
    useChunkMap(fixtureMap(rows));
    openStage(0, false);
    ASSERT_TRUE(player->petSprite);
    layer->checkMoney();
    // A tile's x is 32 x column: columns 3 (96) and 18 (576) fall outside the band, 4 (128) and 17
    // (544) inside. That makes 17 - 4 + 1 = 14 jewels worth 1 each.
    EXPECT_EQ(player->jewelCount, 14);  // columns 4..17
    engine::TiledLayer* jewels = firstChunk()->layerNamed("jewel");
    EXPECT_TRUE(jewels->tileAt(3, 5)->isVisible());
    EXPECT_FALSE(jewels->tileAt(4, 5)->isVisible());
    EXPECT_FALSE(jewels->tileAt(17, 5)->isVisible());
    EXPECT_TRUE(jewels->tileAt(18, 5)->isVisible());
    ASSERT_EQ(layer->coinBatch->getChildrenCount(), 14);
    // The reference keeps the coin alive after the batch drops it, so its end position and missing
    // parent can still be read.
    engine::RefPtr<engine::Node> coin = layer->coinBatch->getChildren()[0];
    EXPECT_EQ(coin->getPosition(), engine::Vec2(128 - 33, 288 - 200));
    tick(18);
    EXPECT_EQ(coin->getPosition(), engine::Vec2(67, 80));
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(layer->coinBatch->getChildrenCount(), 0);
}

TEST_F(VaskPayerWorldTest, WithoutAPetThePetIsDroppedAndTheCoinsHaveNoBatch) {
    openStage(0, false);
    EXPECT_FALSE(player->petSprite);
    // The batch object still exists but hangs on no node, so nothing in it would be drawn.
    EXPECT_EQ(layer->coinBatch->getParent(), nullptr);
}

}  // namespace
