// The runner's first-play guide: its four steps, each pausing the engine
// behind the menu's panel, the taps that leave them, its fixed chunk choice,
// and the board's buttons once a guided stage has ended.
#include <gtest/gtest.h>

#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "assets/TiledMap.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"

namespace {

// Takes a guided stage from step to step by writing the run distance by hand and ticking one
// frame, then answers each pause with a tap on the right or left of the screen and checks which of
// them resumes the engine. The stored guide flag has to be set before the stage opens, because
// set-up reads it and writes it off. Between steps the player is brought back to the ground, so
// that a jump count left from one lesson doesn't run into the next.
const engine::Vec2 kJumpTap(700, 240);
const engine::Vec2 kAttackTap(100, 240);

class VaskPayerGuideTest : public RunnerPlayFixture {
protected:
    void SetUp() override {
        RunnerPlayFixture::SetUp();
        // Comes after the fixture's own set-up and before any stage opens, so the flag is in place
        // when the layer looks for it.
        store().setBool(kKeyIsGuide, true);
    }
    void openGuided(int n = 0) {
        useChunkMap(fixtureMap(groundRows()));
        openStage(n);
        ASSERT_TRUE(layer->isGuide);
        tick(100);
    }
    bool paused() { return engine::Director::shared().isPaused(); }
    bool panel(int step) { return menu()->isTeacherShown(step); }
    // Moves the run to `distance` and runs one frame.
    void runTo(int distance) {
        player->runDistance = distance;
        tick(1);
    }
    void expectStepEntered(int step) {
        EXPECT_EQ(layer->guideStep, step);
        EXPECT_TRUE(paused());
        EXPECT_TRUE(panel(step));
        // A step begins with no cooldown running, so a cooldown seen later comes from a tap made
        // in the lesson.
        EXPECT_EQ(layer->attackCooldown->getPercentage(), 0);
    }
    // Ends a jump or flight: puts the run action back, zeroes the fall speed so the player simply
    // drops, and ticks until jumpCount is 0. The limit of 200 frames keeps a player that never
    // lands from hanging the test.
    void standStill() {
        player->playJumpAction(player->getRunAction());
        player->fallSpeed = 0;
        for (int i = 0; i < 200 && player->jumpCount != 0; ++i) tick(1);
        ASSERT_EQ(player->jumpCount, 0);
    }
};

TEST_F(VaskPayerGuideTest, TheGuideIsWrittenOffAtSetUpSoALeftStageNeverBringsItBack) {
    openGuided(7);
    // The default is true, so only a false really written to the store passes.
    EXPECT_FALSE(store().getBool(kKeyIsGuide, true));
    EXPECT_NE(player->petSprite, nullptr) << "the guided run has the pet";
    engine::Director::shared().reset();
    openStage(7);
    EXPECT_FALSE(layer->isGuide);
}

TEST_F(VaskPayerGuideTest, TheFourStepsPauseAtTheirDistancesAndLeaveByTheirLessonsTaps) {
    openGuided();
    // The bound is exclusive: 400 leaves the guide at step 0 and 401 enters step 1.
    runTo(400);
    EXPECT_EQ(layer->guideStep, 0);
    runTo(401);
    expectStepEntered(1);
    int distance = player->runDistance;
    tick(30);
    EXPECT_EQ(player->runDistance, distance) << "the engine stands still";

    // Step 1: an attack tap does nothing, a jump tap jumps.
    harness::tap(kAttackTap);
    EXPECT_TRUE(paused());
    EXPECT_EQ(layer->attackCooldown->getPercentage(), 0);
    harness::tap(kJumpTap);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panel(1));
    EXPECT_EQ(player->jumpCount, 1);
    EXPECT_GT(player->getPositionY(), 128);
    standStill();

    // Step 2: the power is filled; jump taps only count, an attack leaves.
    runTo(901);
    expectStepEntered(2);
    EXPECT_EQ(player->power, 100);
    harness::tap(kJumpTap);
    EXPECT_TRUE(paused());
    EXPECT_EQ(player->jumpCount, 1);
    // The tap raised the count without a jump, so there is no landing to clear it.
    player->jumpCount = 0;
    harness::tap(kAttackTap);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panel(2));
    // The attack starts in the frame after the tap, once the engine runs again.
    tick(1);
    EXPECT_TRUE(layer->isAttacking);
    tick(40);

    // Step 3 waits for the full bar as well as the distance.
    layer->powerBar->setPercentage(90);
    player->power = 0;
    runTo(1201);
    EXPECT_EQ(layer->guideStep, 2);
    player->power = 100;
    layer->powerBar->setPercentage(99);
    runTo(1202);
    expectStepEntered(3);
    EXPECT_FALSE(store().getBool(kKeyIsFirstPlay, true));
    harness::tap(kJumpTap);
    harness::tap(kJumpTap);
    EXPECT_TRUE(paused()) << "the first two taps only count";
    EXPECT_EQ(player->jumpCount, 2);
    EXPECT_FLOAT_EQ(player->getPositionY(), 128);
    harness::tap(kJumpTap);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panel(3));
    tick(1);
    EXPECT_TRUE(layer->isFlying) << "the third tap flies";

    // Step 4: jump taps do nothing; the potion is free at 0 and ends the guide.
    standStill();
    runTo(5201);
    expectStepEntered(4);
    harness::tap(kJumpTap);
    EXPECT_TRUE(paused());
    EXPECT_EQ(store().getInt(kKeyBolus), 0);
    harness::pressMenuItem(menu()->bigItem);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(panel(4));
    EXPECT_FALSE(layer->isGuide);
    EXPECT_GT(player->bigFrames, 490);
    EXPECT_EQ(store().getInt(kKeyBolus), 0) << "never below 0";
    expectNothingMissing();
}

TEST_F(VaskPayerGuideTest, AStepThreeBegunInFlightIsLeftByTheNextTapWhichFlaps) {
    openGuided();
    // Skips the earlier lessons by setting their outcome: step 2 done, power and bar full, and the
    // player already flying. Only the distance is then missing for step 3.
    layer->guideStep = 2;
    player->power = 100;
    layer->powerBar->setPercentage(100);
    player->jumpCount = 3;
    player->playJumpAction(player->getFlyAction());
    tick(1);
    ASSERT_TRUE(layer->isFlying);
    runTo(1201);
    expectStepEntered(3);
    harness::tap(kJumpTap);
    EXPECT_FALSE(paused()) << "jumpCount was 3 already";
    EXPECT_FALSE(panel(3));
    EXPECT_EQ(player->jumpCount, 4);
    // A flap (5, not a new flight's 6), less 0.1 for each of the tap's two frames.
    EXPECT_NEAR(player->fallSpeed, 4.8f, 1e-4);
    EXPECT_TRUE(layer->isFlying);
}

TEST_F(VaskPayerGuideTest, AttackTapsDoNothingOutsideTheAttackLessonAndTheChunksAreFixed) {
    openGuided();
    harness::tap(kAttackTap);
    EXPECT_EQ(layer->attackCooldown->getPercentage(), 0);
    // Gives an attack the frame it would need to start, so the check below means something.
    tick(1);
    EXPECT_FALSE(layer->isAttacking);
    struct Case {
        int step;
        const char* chunk;  // stage 0's list
    };
    for (Case c : {Case{0, "s_1.tmx"}, Case{1, "s_1.tmx"}, Case{2, "s_3.tmx"}, Case{3, "s_1.tmx"}, Case{4, "s_3.tmx"}}) {
        layer->guideStep = c.step;
        // Five draws for each step show that the choice depends on guideStep and doesn't vary.
        for (int i = 0; i < 5; ++i) {
            layer->createTMXTiledMap();
            EXPECT_EQ(layer->lastChunk->fileName(), c.chunk) << "step " << c.step;
        }
    }
}

TEST_F(VaskPayerGuideTest, WhileTheGuidedStageRunsItsLeavingButtonsRefuseAfterItsEndTheyWork) {
    openGuided(2);
    harness::pressMenuItem(menu()->shopItem);
    harness::pressMenuItem(menu()->pauseItem);
    // Drops the clicks of the two presses above, so an empty list speaks for the restart and
    // return buttons alone.
    clearEffects();
    harness::pressMenuItem(menu()->pauseRestartItem);
    harness::pressMenuItem(menu()->pauseReturnItem);
    EXPECT_TRUE(effects().empty()) << "refused without a click";
    harness::pressMenuItem(menu()->continueItem);
    engine::Scene* stage = engine::Director::shared().getRunningScene();
    // As long as the wait that lets the real restart below change scenes, so an unchanged scene
    // means none was asked for.
    tick(40);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), stage);

    // Lost before the last step: the board's buttons lead out.
    player->lifeCount = 1;
    layer->isInvulnerable = false;
    layer->hurtingHit(layer->chunks[0]);
    ASSERT_TRUE(layer->isOver);
    // The guide is still unfinished, so it is the end of the stage, not of the guide, that frees
    // the buttons.
    EXPECT_TRUE(layer->isGuide);
    for (int i = 0; i < 300 && !menu()->boardSettled; ++i) tick(1);
    harness::pressMenuItem(menu()->overRestartItem);
    tick(40);
    auto* replay = dynamic_cast<VaskPayer*>(engine::Director::shared().getRunningScene()->getChildByTag(VaskPayer::kTag));
    ASSERT_NE(replay, nullptr);
    EXPECT_NE(replay, layer);
    EXPECT_FALSE(replay->isGuide);
}

}  // namespace
