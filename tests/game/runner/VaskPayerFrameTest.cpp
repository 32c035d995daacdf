// The play layer's set-up, countdown, touches and the frame-body steps of
// its own: life icons, and the helpers nothing in play reaches.
#include "RunnerFixture.h"
#include "assets/TiledMap.h"
#include "scene/LabelAtlas.h"
#include "scene/ProgressTimer.h"

namespace {

// Opens the play layer on flat ground and ticks it frame by frame to check what set-up places and
// how the countdown, touches and life icons behave, then calls directly the helpers a run doesn't
// use. SetUp picks the chunk map before openStage, which each test calls for itself. State is
// written straight onto the player or layer, and a tick lets the layer react before the checks
// read it back.
class VaskPayerFrameTest : public RunnerFixture {
protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        useChunkMap(fixtureMap(groundRows()));
    }
    // The layer drops countdownLayer when the countdown ends, so null here means it is over.
    engine::Node* countdownLabel() {
        return layer->countdownLayer ? layer->countdownLayer->getChildByTag(VaskPayer::kCountdownLabelTag) : nullptr;
    }
};

TEST_F(VaskPayerFrameTest, SetUpPlacesTheHudAndTheGuideRunsOnlyOnce) {
    engine::KeyValueStore::shared().reset();  // a new player: the guide is next
    openStage(3, false);
    EXPECT_TRUE(layer->isGuide);
    EXPECT_FALSE(engine::KeyValueStore::shared().getBool(kKeyIsGuide, kGuideAbsent));
    EXPECT_TRUE(player->petSprite);  // the guide run has the pet
    EXPECT_EQ(player->petSprite->getParent(), layer);
    EXPECT_EQ(layer->taskIcon->frameName(), "taskType4.png");
    for (int i = 0; i < 3; ++i) EXPECT_NE(layer->getChildByTag(VaskPayer::kLifeIconTag + i), nullptr);
    EXPECT_FALSE(layer->jumpLockPicture->isVisible());
    EXPECT_FALSE(layer->distanceLabel->isVisible());
    EXPECT_TRUE(layer->isInvulnerable);
    // Clears the running scene but not the store, so the second opening reads the flag the first
    // one wrote.
    engine::Director::shared().reset();
    openStage(3, false);
    EXPECT_FALSE(layer->isGuide);
    EXPECT_FALSE(player->petSprite);
}

TEST_F(VaskPayerFrameTest, TheCountdownReadsThreeTwoOneAndGoesAtThreeSecondsWithTapsAccepted) {
    openStage(0, false);
    // Looks the label up afresh and dereferences it, so it may be called only while the countdown
    // lasts.
    auto text = [&] { return static_cast<engine::LabelAtlas*>(countdownLabel())->getString(); };
    ASSERT_NE(countdownLabel(), nullptr);
    EXPECT_EQ(text(), "3");
    harness::tap(engine::Vec2(600, 240));  // frames 1 and 2
    EXPECT_EQ(player->jumpCount, 3);
    EXPECT_FLOAT_EQ(player->getPositionY(), 350);  // hangs at its start height
    // The tap has used two frames, so 2 + 57 = 59 is one short of the first full second.
    tick(57);
    EXPECT_EQ(text(), "3");  // frame 59
    tick(2);
    EXPECT_EQ(text(), "2");  // frame 61
    tick(60);
    EXPECT_EQ(text(), "1");  // frame 121
    tick(58);
    EXPECT_NE(countdownLabel(), nullptr);  // frame 179
    EXPECT_FLOAT_EQ(player->getPositionY(), 350);
    tick(1);  // frame 180
    EXPECT_EQ(layer->countdownLayer, nullptr);
    EXPECT_EQ(layer->getChildByTag(VaskPayer::kCountdownLabelTag), nullptr);
    tick(2);
    EXPECT_LT(player->getPositionY(), 350);
}

TEST_F(VaskPayerFrameTest, OnlyTheFirstTouchOfASetCounts) {
    openStage(0);
    int taps = player->jumpCount;
    engine::Touch left, right;
    left.location = engine::Vec2(100, 240);
    right.id = 1;
    right.location = engine::Vec2(700, 240);
    // Both touches come in one set. An unchanged jumpCount shows that the right one was ignored,
    // and a cooldown at 100 that the left one began an attack.
    layer->touchesBegan({&left, &right});
    EXPECT_EQ(player->jumpCount, taps);
    EXPECT_FLOAT_EQ(layer->attackCooldown->getPercentage(), 100);
    EXPECT_TRUE(logged("100 240"));
    layer->touchesEnded({&left, &right});
    EXPECT_TRUE(layer->attackPicture->isVisible());
    EXPECT_FALSE(layer->attackLockPicture->isVisible());
}

TEST_F(VaskPayerFrameTest, AnAttackWaitsForTheCooldownToEmpty) {
    openStage(0);
    layer->att(layer);
    tick(10);
    // Removes the first attack's action, so one found below could only come from the second call.
    player->stopAllActions();
    layer->att(layer);
    EXPECT_EQ(player->getActionByTag(PlayerSprite::kAttackTag), nullptr);
    tick(21);
    EXPECT_FLOAT_EQ(layer->attackCooldown->getPercentage(), 0);
    layer->att(layer);
    EXPECT_NE(player->getActionByTag(PlayerSprite::kAttackTag), nullptr);
}

TEST_F(VaskPayerFrameTest, TheLastLifeIconPulsesAtItsOwnPaceAndNoneWithNoLifeLeft) {
    openStage(0);
    engine::Node* third = layer->getChildByTag(VaskPayer::kLifeIconTag + 2);
    engine::Node* first = layer->getChildByTag(VaskPayer::kLifeIconTag);
    tick(1);
    EXPECT_NE(third->getActionByTag(VaskPayer::kLifePulseTag), nullptr);
    tick(18);  // 0.3 s steps: the first scale-to takes 18 frames
    EXPECT_FLOAT_EQ(third->getScale(), 1.6f);

    player->lifeCount = 1;
    tick(1);
    EXPECT_FALSE(third->isVisible());
    ASSERT_NE(first->getActionByTag(VaskPayer::kLifePulseTag), nullptr);
    tick(6);  // 0.1 s steps
    EXPECT_FLOAT_EQ(first->getScale(), 1.6f);

    // Takes the old pulse away first; otherwise the null check below would find it still running.
    first->stopAllActions();
    player->lifeCount = 0;
    tick(3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(layer->getChildByTag(VaskPayer::kLifeIconTag + i)->isVisible());
    EXPECT_EQ(first->getActionByTag(VaskPayer::kLifePulseTag), nullptr);
}

TEST_F(VaskPayerFrameTest, UnreachedHelpersDoWhatTheySay) {
    openStage(0);
    landPlayer();
    // The giant's steps shake the layer only while big and standing.
    layer->createRootSprite(0.2f);
    EXPECT_EQ(layer->numberOfRunningActions(), 0);
    // Scale is the one thing changed between the two calls, so the running action comes from it.
    player->setScale(1.5f);
    layer->createRootSprite(0.2f);
    EXPECT_EQ(layer->numberOfRunningActions(), 1);
    layer->timer(1.0f / 60);

    int a = VaskPayer::getMillisecond();
    int b = VaskPayer::getMillisecond();
    EXPECT_GE(static_cast<unsigned>(b - a), 0u);
    EXPECT_LT(b - a, 1000);

    engine::Node* holder = engine::Node::create();
    holder->addChild(engine::Node::create(), 0, 77);
    layer->deleteCallBack(holder, 77);
    EXPECT_EQ(holder->getChildByTag(77), nullptr);

    engine::FiniteTimeAction* bounce = layer->getSceneJumpAction();
    EXPECT_EQ(bounce->getFrames(), 2);
    EXPECT_EQ(layer->getRootAction()->getFrames(), 24);
    engine::Sprite* stone = layer->getLoadStoneSprite(3, 4);
    EXPECT_EQ(stone->getTag(), 12);
    EXPECT_EQ(stone->getPosition(), engine::Vec2(3, 4));

    // callBack1 has two effects to see: the layer's child tagged 11 goes, and the chunk at x 220
    // gains a child, hence the count taken beforehand.
    layer->addChild(engine::Node::create(), 0, 11);
    engine::Node* chunk = layer->chunkAt(220);
    int before = chunk->getChildrenCount();
    layer->callBack1();
    EXPECT_EQ(layer->getChildByTag(11), nullptr);
    EXPECT_EQ(chunk->getChildrenCount(), before + 1);
}

TEST_F(VaskPayerFrameTest, CellsOfPointsAndTilesOfLayers) {
    struct Case {
        int px, py, chunkX;
        RunnerCell cell;
    };
    // Cells are 32 wide: 220 / 32 gives column 6, and a chunk at -8 makes it 228 / 32 = 7. Rows
    // count down from the top, so y 128 gives 14 - 4 = 10 and 479 gives 0, while 480 is above the
    // map and gives -1. Just below zero, -1 / 32 truncates to 0 and still reads as row 14; -32
    // would be row 15 and is reported as -1.
    const Case cases[] = {
        {220, 128, 0, {6, 10}}, {220, 128, -8, {7, 10}}, {220, 479, 0, {6, 0}},
        {220, 480, 0, {6, -1}}, {220, -1, 0, {6, 14}},  {220, -32, 0, {6, -1}},  // truncation toward zero
    };
    for (const Case& c : cases) {
        RunnerCell got = VaskPayer::getPoint(c.px, c.py, c.chunkX, 0);
        EXPECT_TRUE(got == c.cell) << c.px << "," << c.py << " -> " << got.column << "," << got.row;
    }
    openStage(0, false);
    engine::TiledMap* chunk = layer->chunks.at(0);
    EXPECT_EQ(VaskPayer::getGIDByTMXLayerName(chunk, "root", RunnerCell{3, 10}), 1);
    // Row -1, getPoint's answer for a point off the map, and an unknown layer name both read as 0,
    // the id of an empty cell.
    EXPECT_EQ(VaskPayer::getGIDByTMXLayerName(chunk, "root", RunnerCell{3, -1}), 0);
    EXPECT_EQ(VaskPayer::getGIDByTMXLayerName(chunk, "nothing", RunnerCell{3, 10}), 0);
}

}  // namespace
