// Runner tasks and stage ends: progress and the marker, the pass and its
// unlock, the lost stage, the fall and the pet's rescue, the potion relive,
// and the end-of-stage board paying once.
#include <gtest/gtest.h>

#include <climits>

#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "assets/TiledMap.h"
#include "scene/LabelAtlas.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"

namespace {

// Brings stages to their ends by writing kills, distance or lives onto the player and ticking
// until the layer notices. A met task turns into a pass once the player is on the ground and not
// attacking; the pass run then leads to the menu's board, where isOver is set and the coins are
// paid. Losing the last life leads to the same board, at once or after a relive offer. Since both
// routes can reach it in one stage, several tests follow the purse, the sounds and winSteps to see
// that the second arrival pays nothing.
constexpr int kPassFrames = 40;  // 0.6 s from the pass to the board, and a little

class VaskPayerTasksTest : public RunnerPlayFixture {
protected:
    // Stage n on flat ground without enemies, past the start's blink.
    void openOnGround(int n) {
        useChunkMap(fixtureMap(groundRows()));
        openStage(n);
        tick(100);
        // Both are needed by what follows: a blinking player is kept from hits, and one in the air
        // can't pass.
        ASSERT_FALSE(layer->isInvulnerable);
        ASSERT_EQ(player->jumpCount, 0);
        clearEffects();
    }
    int coins() { return store().getInt(kKeyMoneyCount, kMoneyAbsent); }
    std::string headlineFrame() { return menu()->headline->frameName(); }
    // Loses a life as an obstacle would.
    void hurt() {
        // Ends any blink still running, which would otherwise keep the hit off.
        layer->isInvulnerable = false;
        layer->hurtingHit(layer->chunks[0]);
    }
    // Looks at the condition before each tick and gives up quietly after `most` frames, so callers
    // check the condition again afterwards.
    void tickUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most && !done(); ++i) tick(1);
    }
};

TEST_F(VaskPayerTasksTest, HitsTakeOneLifeEachWithABlinkBetweenUntilTheStageIsLost) {
    // Stage 0, one rock in every chunk, in the player's way.
    std::vector<std::string> rows = groundRows();
    // Row 10 is the player's own row when standing at y 128, counted from the top: 14 - 128 / 32 =
    // 10.
    rows[10][12] = 'r';
    useChunkMap(fixtureMap(rows));
    store().setInt(kKeyMoneyCount, 500);
    openStage(0);
    // Begins with the lives at the start, then gains an entry only when the number changes, so a
    // hit that took two lives would show as a gap in the list.
    std::vector<int> lives{player->lifeCount};
    int lastHit = 0;
    for (int frame = 1; frame < 2000 && !layer->isOver; ++frame) {
        tick(1);
        if (player->lifeCount == lives.back()) continue;
        lives.push_back(player->lifeCount);
        EXPECT_GE(frame - lastHit, 100) << "the hurt blink keeps the next hit off";
        lastHit = frame;
    }
    EXPECT_EQ(lives, (std::vector<int>{3, 2, 1, 0}));
    ASSERT_TRUE(layer->isOver);
    EXPECT_EQ(countEffect("lose.mp3"), 1);
    EXPECT_FALSE(menu()->nextItem->isEnabled());
    EXPECT_TRUE(menu()->passBoard->isVisible());
    EXPECT_EQ(headlineFrame(), "lose.png");
    // A lost stage pays no stars, only a coin for every 20 jewels, rounded down.
    EXPECT_EQ(coins(), 500 + player->jewelCount / 20);
    EXPECT_FALSE(store().contains(kKeyTaskIndex));
    EXPECT_FALSE(store().contains("isTask0Done"));
    // Counts the hurt body left behind in the chunks. The dynamic_cast passes over children that
    // aren't sprites.
    int bodies = 0;
    for (engine::TiledMap* chunk : layer->chunks)
        for (engine::Node* child : chunk->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child)) bodies += s->frameName() == "player_hurt.png";
    EXPECT_EQ(bodies, 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(layer->getChildByTag(VaskPayer::kLifeIconTag + i)->isVisible());
    expectNothingMissing();
}

TEST_F(VaskPayerTasksTest, AFallWithoutAPetEndsTheStageAtOnce) {
    // 15 rows of 25 empty cells: no ground anywhere, so the player falls from the start.
    useChunkMap(fixtureMap(std::vector<std::string>(15, std::string(25, '.'))));
    openStage(4);
    tickUntil([&] { return layer->isOver; }, 200);
    ASSERT_TRUE(layer->isOver);
    EXPECT_LT(player->getPositionY(), -500);
    EXPECT_EQ(player->lifeCount, 0);
    EXPECT_EQ(countEffect("lose.mp3"), 1);
}

TEST_F(VaskPayerTasksTest, ThePetRescuesOneFallThenLeavesSoTheNextFallEndsTheStage) {
    // Stored before the stage opens, as the pet is handed out at set-up.
    store().setBool(kKeyIsPetHava, true);
    useChunkMap(fixtureMap(std::vector<std::string>(15, std::string(25, '.'))));
    openStage(4);
    tickUntil([&] { return layer->isReviving; }, 200);
    ASSERT_TRUE(layer->isReviving);
    EXPECT_FALSE(player->isVisible());
    EXPECT_FLOAT_EQ(player->getPositionY(), 190);
    // The rescue costs no life.
    EXPECT_EQ(player->lifeCount, 3);
    clearEffects();
    // 1.3 s is 78 frames at 60 a second, so the sound is still due at 77 and has played by 79.
    tick(77);
    EXPECT_EQ(countEffect("addLife.mp3"), 0);
    tick(2);
    EXPECT_EQ(countEffect("addLife.mp3"), 1) << "1.3 s after the rescue";
    EXPECT_FLOAT_EQ(player->getPositionY(), 190) << "held still while reviving";
    // Brings the total to 77 + 2 + 87 = 166 frames, two short of the 168 that make 2.8 s; the next
    // three ticks go past it.
    tick(168 - 79 - 2);
    EXPECT_TRUE(layer->isReviving);
    tick(3);
    EXPECT_FALSE(layer->isReviving) << "2.8 s in all";
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->petSprite, nullptr);
    EXPECT_FALSE(layer->isOver);
    // The map has no ground, so the player falls again as soon as the revival lets go, this time
    // with no pet.
    tickUntil([&] { return layer->isOver; }, 200);
    EXPECT_TRUE(layer->isOver);
    EXPECT_EQ(player->lifeCount, 0);
}

TEST_F(VaskPayerTasksTest, TheMarkerMovesRightOnlyAndTheStampShowsOnce) {
    openOnGround(3);  // kills of kind 52, target 5
    engine::Sprite* marker = layer->taskMarker;
    player->enemy52Kills = 2;  // goal 38 + 128 x 0.4
    tick(200);
    EXPECT_NEAR(marker->getPositionX(), 89.2f, 0.1f);
    // Moves the goal back to 38 + 128 x 0.2 = 63.6, behind the marker, which stays where it is.
    player->enemy52Kills = 1;
    tick(20);
    EXPECT_NEAR(marker->getPositionX(), 89.2f, 0.1f) << "never leftward";
    EXPECT_EQ(layer->taskDoneStamp, nullptr);

    // Met in the air: the stamp at once, the pass only on the ground.
    harness::tap({700, 240});
    ASSERT_EQ(player->jumpCount, 1);
    player->enemy52Kills = 5;
    tick(1);
    ASSERT_NE(layer->taskDoneStamp, nullptr);
    EXPECT_EQ(layer->taskDoneStamp->getParent(), layer->taskBoard);
    EXPECT_EQ(layer->taskDoneStamp->getPosition(), layer->taskIcon->getPosition());
    EXPECT_FALSE(layer->isWon);
    // Kept to show that landing uses the stamp already there and doesn't make another.
    engine::Sprite* stamp = layer->taskDoneStamp;
    tickUntil([&] { return layer->isWon; }, 120);
    EXPECT_TRUE(layer->isWon);
    EXPECT_EQ(player->jumpCount, 0);
    EXPECT_EQ(layer->taskDoneStamp, stamp);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.0f);
    tick(400);
    // The full goal is 38 + 128 = 166, and the marker must stop there without overshooting.
    EXPECT_NEAR(marker->getPositionX(), 166, 0.1f);
    EXPECT_LE(marker->getPositionX(), 166);
    int stamps = 0;
    // The static_cast relies on every child of taskBoard being a sprite.
    for (engine::Node* child : layer->taskBoard->getChildren())
        stamps += static_cast<engine::Sprite*>(child)->frameName() == "taskTypeDone.png";
    EXPECT_EQ(stamps, 1);
}

TEST_F(VaskPayerTasksTest, ATaskMetDuringAnAttackPassesWhenTheAttackEnds) {
    openOnGround(3);
    harness::tap({100, 240});
    tick(1);
    ASSERT_TRUE(layer->isAttacking);
    player->enemy52Kills = 5;
    // Still inside the attack: the task is met, yet the pass has to wait.
    tick(20);
    EXPECT_FALSE(layer->isWon);
    tickUntil([&] { return layer->isWon; }, 40);
    EXPECT_TRUE(layer->isWon);
    EXPECT_FALSE(layer->isAttacking);
}

TEST_F(VaskPayerTasksTest, APassRunsOffToTheRightThenShowsThePassBoard) {
    openOnGround(3);
    player->jewelCount = 45;
    float x = player->getPositionX();
    player->enemy52Kills = 5;
    // The player is standing and idle, so the pass comes in the very next frame.
    tick(1);
    ASSERT_TRUE(layer->isWon);
    EXPECT_TRUE(layer->isReviving);
    EXPECT_FLOAT_EQ(layer->powerBar->getPercentage(), 0);
    // The stored index counts stages from 1: stage 3 is the fourth, so passing it opens the fifth.
    EXPECT_EQ(store().getInt(kKeyTaskIndex, 1), 5);
    // 24 frames are 0.4 s, the pause before the run-off. With the ticks around it the test reaches
    // 1 + 24 + 3 + 12 = 40 frames, the same as kPassFrames.
    tick(24);
    EXPECT_FLOAT_EQ(player->getPositionX(), x);
    tick(3);
    EXPECT_GT(player->getPositionX(), x) << "running off after 0.4 s";
    EXPECT_FALSE(layer->isOver);
    tick(12);
    ASSERT_TRUE(layer->isOver);
    EXPECT_TRUE(menu()->isWin);
    EXPECT_EQ(countEffect("win.mp3"), 1);
    EXPECT_EQ(headlineFrame(), "win.png");
    EXPECT_TRUE(menu()->nextItem->isEnabled());
    EXPECT_EQ(coins(), 500 + 200 + 2) << "three stars and the jewels, paid at once";
    EXPECT_TRUE(store().getBool("isTask3Done"));
    EXPECT_EQ(menu()->tallyLabel->getString(), "2");
}

TEST_F(VaskPayerTasksTest, StarsPayByTheLivesLeftOnceAndAReplayPaysTheJewelsOnly) {
    struct Case {
        int lives;
        bool doneBefore;
        int paid;  // with 60 jewels: 3 coins
    };
    // Taking off the 3 coins for 60 jewels leaves 80, 150 and 200 for one, two and three lives,
    // and 0 when the stage had been passed before.
    for (Case c : {Case{1, false, 83}, Case{2, false, 153}, Case{3, false, 203}, Case{3, true, 3}}) {
        SCOPED_TRACE(c.lives);
        engine::Director::shared().reset();
        engine::KeyValueStore::shared().reset();
        // The reset wiped this flag too, and a store without it counts as a new player's and would
        // start the guide.
        store().setBool(kKeyIsGuide, false);
        if (c.doneBefore) store().setBool("isTask3Done", true);
        openOnGround(3);
        player->lifeCount = c.lives;
        player->jewelCount = 60;
        player->enemy52Kills = 5;
        tick(kPassFrames);
        ASSERT_TRUE(layer->isOver);
        EXPECT_EQ(coins(), 500 + c.paid);
        EXPECT_EQ(menu()->starReward, c.paid - 3);
    }
}

TEST_F(VaskPayerTasksTest, TheBoardsPaymentOnAHugePurseStopsAtTheIntsLimit) {
    // Leaves room for 10 coins while the board owes 200 + 3, so an unchecked sum would overflow.
    store().setInt(kKeyMoneyCount, INT_MAX - 10);
    openOnGround(3);
    player->jewelCount = 60;
    player->enemy52Kills = 5;
    tick(kPassFrames);
    ASSERT_TRUE(layer->isOver);
    EXPECT_EQ(coins(), INT_MAX);
}

TEST_F(VaskPayerTasksTest, TaskIndexOnlyRisesToTheNextStageAndNeverPast24) {
    struct Case {
        int stage;
        int stored;  // 0: absent
        int after;
    };
    // A pass offers stage + 2, and it is stored only if it is higher than the old value and at
    // most 24. Stage 3 lifts 4 to 5 but leaves 9 alone; stage 22 gives 24; stage 23 would give 25,
    // so nothing is written and an absent key still reads as the default 1.
    const Case cases[] = {{3, 0, 5}, {3, 4, 5}, {3, 5, 5}, {3, 9, 9}, {22, 23, 24}, {23, 24, 24}, {23, 0, 1}};
    for (const Case& c : cases) {
        engine::KeyValueStore::shared().reset();
        if (c.stored) store().setInt(kKeyTaskIndex, c.stored);
        engine::Director::shared().reset();
        openOnGround(c.stage);
        layer->taskTarget = 1;
        // taskCounter is a pointer to the player's member that this stage counts, so one line
        // meets a task of any kind.
        player->*(layer->taskCounter) = 1;
        tick(1);
        EXPECT_TRUE(layer->isWon) << c.stage;
        EXPECT_EQ(store().getInt(kKeyTaskIndex, 1), c.after) << c.stage << " from " << c.stored;
    }
}

TEST_F(VaskPayerTasksTest, ATaskMetInTheAirThenTheLastLifeLostPaysOnce) {
    openOnGround(3);
    player->jewelCount = 40;
    // In the air the task can be met but not passed, which leaves room to lose the last life in
    // between.
    harness::tap({700, 240});
    player->enemy52Kills = 5;
    player->lifeCount = 1;
    // Lets the layer see the met task before the hit ends the stage.
    tick(1);
    hurt();
    ASSERT_TRUE(layer->isOver);
    EXPECT_TRUE(menu()->isWin) << "the met task makes it a pass";
    // No life is left, so no stars are paid; 40 jewels make the 2 coins.
    EXPECT_EQ(coins(), 500 + 0 + 2);
    EXPECT_EQ(store().getInt(kKeyTaskIndex, 1), 5);
    // Landing starts the pass run, whose end calls the board again.
    tickUntil([&] { return layer->winSteps == 2; }, 200);
    EXPECT_EQ(layer->winSteps, 2);
    EXPECT_EQ(coins(), 502) << "not paid twice";
    EXPECT_EQ(countEffect("win.mp3"), 1);
}

TEST_F(VaskPayerTasksTest, AStrikeDuringTheVictoryRunPaysNothingMore) {
    openOnGround(3);
    player->lifeCount = 1;
    player->enemy52Kills = 5;
    tick(1);
    ASSERT_TRUE(layer->isWon);
    // Placed 100 ahead of the player in the layer's coordinates; once the enemy is a child of the
    // chunk, the chunk's own x has to be taken off again.
    engine::Node* enemy = layer->getEnemySprite(static_cast<int>(player->getPositionX() + 100), 128, 50);
    layer->chunks[0]->addChild(enemy);
    enemy->setPositionX(player->getPositionX() + 100 - layer->chunks[0]->getPositionX());
    layer->attEnd(enemy);
    ASSERT_TRUE(layer->isOver);
    int paid = coins();
    // Runs the pass to its end, so that it calls the board a second time.
    tick(kPassFrames);
    EXPECT_EQ(layer->winSteps, 2);
    EXPECT_EQ(coins(), paid);
    EXPECT_EQ(countEffect("win.mp3"), 1);
}

TEST_F(VaskPayerTasksTest, ADistanceReachedAfterALossTurnsTheBoardIntoAPassWithoutPaying) {
    openOnGround(1);  // distance 5000
    // Ten short of the target: the distance goes on growing after the loss and crosses 5000 while
    // the lose board is up.
    player->runDistance = 4990;
    player->lifeCount = 1;
    hurt();
    ASSERT_TRUE(layer->isOver);
    ASSERT_FALSE(menu()->isWin);
    int paid = coins();
    EXPECT_EQ(paid, 500 + 0);
    tickUntil([&] { return menu()->isWin; }, 200);
    EXPECT_TRUE(menu()->isWin);
    EXPECT_EQ(headlineFrame(), "win.png");
    EXPECT_EQ(store().getInt(kKeyTaskIndex, 1), 3);
    EXPECT_TRUE(store().getBool("isTask1Done"));
    // The loss has already settled the purse, so the late pass brings the unlock and the done mark
    // but no coins.
    EXPECT_EQ(coins(), paid);
    EXPECT_FALSE(menu()->nextItem->isEnabled()) << "as the lose call left it";
    int headlines = 0;
    // The headline sits at z-order -1. Finding one there shows that the win picture took the place
    // of the lose picture and wasn't laid over it.
    for (engine::Node* child : menu()->passBoard->getChildren()) headlines += child->getZOrder() == -1;
    EXPECT_EQ(headlines, 1);
}

TEST_F(VaskPayerTasksTest, TheReliveIsOfferedOnlyWhenItsButtonWasMade) {
    // No potion at set-up: no button, so no offer even with potions later.
    store().setBool(kKeyIsFirstRelive, false);
    openOnGround(2);
    ASSERT_EQ(menu()->reliveItem, nullptr);
    // Too late to matter: the button is made at set-up or not at all, and without it the last hit
    // goes straight to the board.
    store().setInt(kKeyBolus, 3);
    player->lifeCount = 1;
    hurt();
    EXPECT_TRUE(layer->isOver);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_TRUE(menu()->passBoard->isVisible());
}

TEST_F(VaskPayerTasksTest, AReliveOfferPausesTheLayerAndItsButtonRevivesWithThreeLives) {
    store().setBool(kKeyIsFirstRelive, false);
    // Has to be stored before the stage opens, or the button isn't made.
    store().setInt(kKeyBolus, 2);
    openOnGround(2);
    ASSERT_NE(menu()->reliveItem, nullptr);
    EXPECT_FALSE(menu()->reliveItem->isVisible());
    player->lifeCount = 1;
    hurt();
    EXPECT_FALSE(layer->isOver);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(menu()->reliveItem->isVisible());
    tick(10);
    // The timer loses half a point a frame: 100 - 10 x 0.5 = 95, so it would be empty after 200
    // frames.
    EXPECT_FLOAT_EQ(menu()->reliveTimer->getPercentage(), 95);
    harness::pressMenuItem(menu()->reliveItem);
    EXPECT_FALSE(layer->isPaused());
    EXPECT_TRUE(layer->isReviving);
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(player->lifeCount, 3);
    EXPECT_EQ(store().getInt(kKeyBolus), 1);
    EXPECT_EQ(countEffect("addLife.mp3"), 1);
    // Covers the 168 frames of a revival, during which the sound plays a second time.
    tick(170);
    EXPECT_EQ(countEffect("addLife.mp3"), 2);
    EXPECT_TRUE(player->isVisible());
    EXPECT_FALSE(layer->isReviving);
    EXPECT_FALSE(layer->isOver);
}

TEST_F(VaskPayerTasksTest, AnUnansweredReliveOfferRunsOutAfter200FramesAndShowsTheBoard) {
    store().setBool(kKeyIsFirstRelive, false);
    store().setInt(kKeyBolus, 1);
    openOnGround(2);
    player->lifeCount = 1;
    hurt();
    // One frame before the offer runs out, the stage must still be undecided.
    tick(199);
    EXPECT_FALSE(layer->isOver);
    tick(1);
    EXPECT_TRUE(layer->isOver);
    EXPECT_FALSE(menu()->reliveItem->isVisible());
    EXPECT_FALSE(layer->isPaused());
    EXPECT_TRUE(menu()->passBoard->isVisible());
    // Only a press spends a potion; an offer that runs out costs none.
    EXPECT_EQ(store().getInt(kKeyBolus), 1);
}

TEST_F(VaskPayerTasksTest, TheUnreachedFirstReliveGiftGivesFivePotionsAndShieldsAndRevives) {
    openOnGround(2);
    player->lifeCount = 1;
    // Called directly, since nothing in play leads here. With nothing stored before, the gift of
    // five shows as exactly 5 for both items, and the revival starts at height 190 like the pet's.
    layer->firstReliveCallBack();
    EXPECT_EQ(store().getInt(kKeyBolus), 5);
    EXPECT_EQ(store().getInt(kKeyDefense), 5);
    EXPECT_TRUE(layer->isReviving);
    EXPECT_EQ(player->lifeCount, 3);
    EXPECT_FLOAT_EQ(player->getPositionY(), 190);
    EXPECT_NE(layer->reviveSprite, nullptr);
}

}  // namespace
