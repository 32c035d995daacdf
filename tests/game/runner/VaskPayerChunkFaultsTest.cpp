// Damaged and odd chunk maps, and a lost stage's fall: the stage goes on or
// stands still, logged, and never crashes or overflows.
#include "RunnerFixture.h"
#include "assets/TiledMap.h"

namespace {

class VaskPayerChunkFaultsTest : public RunnerFixture {
protected:
    int logCount(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : logLines) n += line.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(VaskPayerChunkFaultsTest, AChunkThatFailsToLoadIsReplacedByTheSafeChunk) {
    useChunkMap("<map this is not a map");
    useChunkMap(fixtureMap(groundRows()), {"s_1.tmx"});
    openStage(0);
    tick(300);  // several chunks chosen, all but the first damaged
    EXPECT_GE(logCount("the safe chunk is placed instead"), 2);
    EXPECT_TRUE(layer->isScrolling);
    EXPECT_GE(layer->chunks.count(), 2);
    for (engine::TiledMap* chunk : layer->chunks) EXPECT_EQ(chunk->fileName(), "s_1.tmx");
    EXPECT_FLOAT_EQ(player->getPositionY(), 128);
}

TEST_F(VaskPayerChunkFaultsTest, WhenTheSafeChunkFailsTooTheStageStandsStillLoggedOnce) {
    useChunkMap("<map this is not a map");
    openStage(0);
    EXPECT_EQ(logCount("the stage stops scrolling"), 1);
    EXPECT_FALSE(layer->isScrolling);
    EXPECT_EQ(layer->chunks.count(), 0);
    harness::tap(engine::Vec2(600, 240));  // a jump with no chunk for its light
    harness::tap(engine::Vec2(100, 240));
    tick(300);
    EXPECT_EQ(logCount("the stage stops scrolling"), 1);
    EXPECT_FLOAT_EQ(player->getPositionY(), 350);
}

TEST_F(VaskPayerChunkFaultsTest, AMapOfAnotherSizeIsLoggedAndUsed) {
    std::vector<std::string> rows = groundRows();
    for (std::string& row : rows) row.resize(20);
    useChunkMap(fixtureMap(rows, {"root", "hinder", "jewel"}, 20));
    openStage(0);
    EXPECT_EQ(logCount("is 20 x 15 tiles"), 1);
    // Columns 20..24 read 0: the player drops into them as into a hole.
    ASSERT_GT(tickUntil([&] { return player->getPositionY() < 100; }, 400), 0);
    EXPECT_EQ(logCount("is 20 x 15 tiles"), 1);
}

TEST_F(VaskPayerChunkFaultsTest, ALostStageNeverLetsThePlayerFallForEver) {
    useChunkMap(fixtureMap(std::vector<std::string>(15, std::string(25, '.'))));
    openStage(0);
    layer->isOver = true;  // what a fall without a pet ends in
    tick(70000);
    EXPECT_LT(player->getPositionY(), -500);
    EXPECT_GT(player->getPositionY(), -600);
    EXPECT_FLOAT_EQ(layer->scrollSpeed, 0);
}

}  // namespace
