// The guided first race: the lane lesson's prompts and gates, the jump
// lesson, taps that confirm (and those that must not), the enemy lesson, the
// timer-driven steps, the end that writes the record, one whole guided race
// walked through with the harness, and the same race with a dash item
// bought before it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "race/Daoju.h"
#include "race/DropGood.h"
#include "Harness.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "RecordFile.h"
#include "base/Random.h"
#include "scene/Menu.h"

namespace {

constexpr int kRaceStartFrames = 210;  // the race-start countdown
constexpr int kSlideFrames = 42;       // a panel move: 0.5 s + 0.2 s
constexpr int kRecordTutorialSlot = 524 / 4;
constexpr int kRecordDashItemSlot = 84;
const engine::Vec2 kLeftButton{75, 82};
const engine::Vec2 kWater{270, 600};  // a tap on the race layer, on no button

// Joins the names with a space after each one. With nothing missing the result is empty, so
// comparing it with "" makes a failing check print the missing names.
std::string missingNames() {
    std::string out;
    for (const std::string& name : engine::FileUtils::shared().missing()) out += name + " ";
    return out;
}

}  // namespace

// A tutorial race (teacheIsOver 0) past its start countdown, the tilt
// prompt slid in and settled.
class RaceTutorial : public RaceFixture {
protected:
    GameScene* race = nullptr;
    int boatType = 0;  // the boat the guided race is run with

    void SetUp() override {
        RaceFixture::SetUp();
        // The hand's animation set is loaded at start-up.
        engine::AnimationSetLoader::shared().loadSet("shou.xml");
        GameScene::teacheIsOver = 0;
        HeroType::heroType = boatType;
        ASSERT_NO_FATAL_FAILURE(beforeRace());
        race = startRace();
        ASSERT_NE(race, nullptr);
        tick(kRaceStartFrames + kSlideFrames);
        ASSERT_EQ(race->teachStep, 2);
        ASSERT_FALSE(race->teachBusy);
    }

    // The player's progress as the race starts; a fresh player by default.
    virtual void beforeRace() {}

    // Ticks until done() holds; the frames ticked, or -1 past max.
    int tickUntil(const std::function<bool()>& done, int max) {
        // The condition is checked before each tick, so one that already holds returns 0 and no
        // frame passes. When it never holds, max + 1 frames have been ticked by the time -1 is
        // returned. Callers use ASSERT_GE(..., 0) to stop there.
        for (int n = 0; n <= max; ++n) {
            if (done()) return n;
            tick(1);
        }
        return -1;
    }

    // A prompt stops the race by pausing its node, so this tells whether a lesson is holding the
    // race still.
    bool frozen() const { return race->isPaused(); }
    void settle() { tick(kSlideFrames); }
    void swipeUp() {
        harness::touchDown({270, 300});
        harness::touchUp({270, 400});
    }

    // A tilt to the right: the boat moves one lane and the change ends.
    void tiltRight() {
        // The tilt is held for eight frames, long enough for the lane change to finish, then
        // levelled so that it cannot start another one.
        harness::tilt(0.9, 0);
        tick(8);
        harness::tilt(0, 0);
    }
    void tiltLeft() {
        harness::tilt(-0.9, 0);
        tick(8);
        harness::tilt(0, 0);
    }

    // Runs the lane lesson up to the right-button prompt.
    void toRightPrompt() {
        // teachPhase counts up by one a frame: it starts the lesson near -240, stops at -120 for
        // the left prompt and at -2 for the right one. The tilt is what starts the count, so it
        // must come first.
        tiltRight();
        ASSERT_TRUE(race->isLaneLesson);
        ASSERT_GE(tickUntil([&] { return race->teachPhase == -120; }, 200), 0);
        // Taps the button by its screen position, and lanePromptMode going to 2 shows the press
        // was taken. The ASSERT macros leave just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        harness::tap(kLeftButton);
        ASSERT_EQ(race->lanePromptMode, 2);
        ASSERT_GE(tickUntil([&] { return race->teachPhase == -2; }, 200), 0);
    }

    // Plays the guided race from its start up to the shield prompt (step
    // 19), just opened.
    void walkToShieldPrompt() {
        ASSERT_NO_FATAL_FAILURE(toRightPrompt());
        ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
        ASSERT_GE(tickUntil([&] { return race->teachPhase == 2; }, 3000), 0);
        settle();
        swipeUp();
        ASSERT_EQ(race->teachPhase, 3);
        ASSERT_GE(tickUntil([&] { return race->teachStep == 4; }, 3000), 0);
        ASSERT_NO_FATAL_FAILURE(confirmPrompt(4, "发现宝藏啦"));
        ASSERT_GE(tickUntil([&] { return race->teachStep == 7; }, 5000), 0);
        ASSERT_NO_FATAL_FAILURE(confirmPrompt(7, "穿过旗帜获得加速"));
        ASSERT_GE(tickUntil([&] { return race->teachStep == 10; }, 5000), 0);
        ASSERT_NO_FATAL_FAILURE(confirmPrompt(10, "积分可以让你达到目标"));
        ASSERT_GE(tickUntil([&] { return race->teachStep == 13; }, 5000), 0);
        ASSERT_NO_FATAL_FAILURE(confirmPrompt(13, "躲避障碍物"));
        ASSERT_GE(tickUntil([&] { return race->teachEnemyState == 1; }, 5000), 0);
        settle();
        harness::tap(kWater);
        ASSERT_EQ(race->teachEnemyState, 3);
        // The lesson enemy is shot down: its explosion's end hides it.
        ASSERT_EQ(race->platformArray.count(), 1);
        race->platformArray.at(0)->setVisible(false);
        ASSERT_GE(tickUntil([&] { return race->teachEnemyState == 4; }, 2), 0);
        ASSERT_GE(tickUntil([&] { return race->teachStep == 16; }, 8000), 0);
        ASSERT_NO_FATAL_FAILURE(confirmPrompt(16, "血量不足，快补充吧"));
        ASSERT_GE(tickUntil([&] { return race->teachStep == 19; }, 5000), 0);
    }

    // The step has opened its prompt; after the slide a tap confirms it.
    void confirmPrompt(int step, const std::string& text) {
        // Must be called on the frame the step is reached, with the race frozen. It then settles
        // the panel before tapping, since a tap during the slide would be ignored, and expects the
        // step to rise by exactly one.
        ASSERT_EQ(race->teachStep, step);
        EXPECT_EQ(race->teachLabel->getString(), text);
        EXPECT_TRUE(frozen()) << "step " << step;
        settle();
        harness::tap(kWater);
        ASSERT_EQ(race->teachStep, step + 1) << text;
        EXPECT_FALSE(frozen());
    }
};

// ---- Lane lesson ----

TEST_F(RaceTutorial, LaneLessonBeginsOnlyAfterAChangeThatEndsOutsideTheStartLane) {
    // Forces the busy state by hand, so the move from lane 2 to lane 3 ends outside the start lane
    // and still must not begin the lesson.
    race->teachBusy = true;  // a change while the tilt prompt still slides
    tiltRight();
    EXPECT_FALSE(race->isLaneLesson);
    race->teachBusy = false;
    tiltLeft();  // back into lane 2
    ASSERT_EQ(GameScene::bird0->lane, 2);
    EXPECT_FALSE(race->isLaneLesson);
    const int scoreBefore = GameScene::score;
    tiltLeft();
    ASSERT_EQ(GameScene::bird0->lane, 1);
    EXPECT_TRUE(race->isLaneLesson);
    EXPECT_EQ(race->lanePromptMode, 1);
    // Frames pass between reading scoreBefore and the start of the lesson, so the stored score is
    // checked against a lower bound instead of an exact value.
    EXPECT_GE(race->lastQiScore, scoreBefore);
    EXPECT_TRUE(race->teachBusy);  // the tilt prompt slides out
}

TEST_F(RaceTutorial, LeftPromptComesOneHundredTwentyFramesAfterTheLessonAndRightOneHundredEighteenAfterThePress) {
    // The tilt is set directly instead of through tiltRight(), whose fixed eight frames could run
    // past the lesson's first frame and spoil the count.
    harness::tilt(0.9, 0);
    const int toLesson = tickUntil([&] { return race->isLaneLesson; }, 20);
    ASSERT_GE(toLesson, 0);
    // The lesson's own frame counted the first of the 120.
    EXPECT_EQ(race->teachPhase, -239);
    // From -239, 118 frames lead to -121, the last frame before the prompt. One more frame reaches
    // -120, where the race freezes and the hand first appears.
    tick(118);
    EXPECT_EQ(race->teachPhase, -121);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(race->handSprite, nullptr);
    tick(1);
    EXPECT_EQ(race->teachPhase, -120);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "点击按钮控制飙舟向左边移动");
    ASSERT_NE(race->handSprite, nullptr);
    EXPECT_TRUE(race->handSprite->isVisible());
    EXPECT_EQ(race->handSprite->getPosition(), engine::Vec2(80, 50));
    // The button is enabled here, so the refusal that follows comes from the lesson's phase and
    // not from a disabled menu item.
    EXPECT_TRUE(race->rightButton->isEnabled());
    // The right button refuses at the left prompt; the left one is taken.
    harness::tapNode(race->rightButton);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachPhase, -120);
    const int lane = GameScene::bird0->lane;
    harness::tap(kLeftButton);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(race->handSprite->isVisible());
    EXPECT_EQ(race->lanePromptMode, 2);
    tick(8);
    EXPECT_EQ(GameScene::bird0->lane, lane - 1);
    // The press's own frame counts as the first of the 118.
    const int toRight = tickUntil([&] { return race->teachPhase == -2; }, 200);
    // From -120 to -2 is 118 steps: one for the press, eight for the lane change and the 109 that
    // tickUntil() should then report.
    EXPECT_EQ(1 + 8 + toRight, 118);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "点击按钮控制飙舟向右边移动");
    EXPECT_TRUE(race->handSprite->isVisible());
    EXPECT_EQ(race->handSprite->getPosition(), engine::Vec2(500, 50));
}

TEST_F(RaceTutorial, RightButtonDoesNothingBeforeItsPromptAndWorksAfterThePress) {
    tiltRight();
    ASSERT_GE(tickUntil([&] { return race->teachPhase == -120; }, 200), 0);
    harness::tap(kLeftButton);
    tick(20);  // between the prompts the right button is on but refused
    ASSERT_TRUE(race->rightButton->isEnabled());
    const int lane = GameScene::bird0->lane;
    const int phase = race->teachPhase;
    harness::tapNode(race->rightButton);  // two frames: down and up
    tick(8);
    EXPECT_EQ(GameScene::bird0->lane, lane);
    // Two frames of tapping plus eight ticks make ten. The count runs on as if the button had not
    // been touched, and the lane stays as it was.
    EXPECT_EQ(race->teachPhase, phase + 10);
    ASSERT_GE(tickUntil([&] { return race->teachPhase == -2; }, 200), 0);
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    // The accepted press moves the phase from -2 to 0, which ends the lane prompts and leaves the
    // jump row to come next.
    EXPECT_EQ(race->teachPhase, 0);
    EXPECT_FALSE(frozen());
    tick(8);
    EXPECT_EQ(GameScene::bird0->lane, lane + 1);
    tick(kSlideFrames);
    EXPECT_EQ(race->teachPanel->getPosition(), engine::Vec2(640, 500));
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));  // freely now
    tick(8);
    // The boat went from lane 2 to 3 by tilt and back to 2 by the left button, so the two right
    // presses take it to 3 and then 4, the last of the five lanes.
    EXPECT_EQ(GameScene::bird0->lane, lane + 2);
}

// ---- Jump lesson ----

TEST_F(RaceTutorial, SwipeIsRefusedOutsideTheJumpPromptAndWhileItsPanelSlides) {
    // Still at step 2 with no jump row laid, so the swipe has to be ignored.
    swipeUp();
    EXPECT_FALSE(GameScene::bird0->isJump);
    ASSERT_NO_FATAL_FAILURE(toRightPrompt());
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    // The next course row lays the jump row.
    ASSERT_GE(tickUntil([&] { return race->teachPhase == 1; }, 2000), 0);
    // One obstacle stands in each of lanes 0 to 4, which leaves no free lane to steer into.
    ASSERT_EQ(race->dropArray.count(), 5);
    for (int lane = 0; lane < 5; ++lane) EXPECT_EQ(race->dropArray.at(lane)->lane, lane);
    swipeUp();
    EXPECT_FALSE(GameScene::bird0->isJump);
    ASSERT_GE(tickUntil([&] { return race->teachPhase == 2; }, 2000), 0);
    // The prompt waits until the row has come down below 700. At phase 1 the row exists but is
    // still too far off, and a swipe is refused.
    EXPECT_LT(race->dropArray.at(0)->getPositionY(), 700);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "向上动跳过阻碍");
    EXPECT_EQ(race->handSprite->getPosition(), engine::Vec2(270, 480));
    ASSERT_TRUE(race->teachBusy);
    swipeUp();  // the panel still moves: nothing, the lesson waits
    EXPECT_FALSE(GameScene::bird0->isJump);
    EXPECT_EQ(race->teachPhase, 2);
    EXPECT_TRUE(frozen());
    settle();
    swipeUp();
    EXPECT_TRUE(GameScene::bird0->isJump);
    EXPECT_EQ(race->teachPhase, 3);
    EXPECT_FALSE(frozen());
    EXPECT_FALSE(race->handSprite->isVisible());
    // The accepted jump sets both score marks to the same value.
    EXPECT_EQ(race->lastMoneyScore, race->lastQiScore);
    // The coin block: 17 rows of five coins, then step 3.
    ASSERT_GE(tickUntil([&] { return race->teachStep == 3; }, 2000), 0);
    EXPECT_EQ(race->teachPhase, 4);
    EXPECT_EQ(race->moneyArray.count(), 85);
}

// The lesson's jump must carry the boat over the whole row, at the slowest
// boat (the row takes longest to pass) and at the fastest.
class RaceTutorialJump : public RaceTutorial, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        boatType = GetParam();
        RaceTutorial::SetUp();
    }
};

TEST_P(RaceTutorialJump, FollowingThePromptClearsTheRowUnhurt) {
    ASSERT_NO_FATAL_FAILURE(toRightPrompt());
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    ASSERT_GE(tickUntil([&] { return race->teachPhase == 2; }, 3000), 0);
    settle();
    Hero* boat = GameScene::bird0;
    const float hp = boat->blood;
    swipeUp();
    ASSERT_TRUE(boat->isJump);
    // Until every obstacle of the row lies below the boat's box.
    auto rowPassed = [&] {
        for (int i = 0; i < race->dropArray.count(); ++i)
            if (race->dropArray.at(i)->getRect().maxY() >= boat->getRect().minY()) return false;
        return true;
    };
    const int frames = tickUntil([&] { return rowPassed() || !boat->isJump; }, 600);
    ASSERT_GE(frames, 0);
    EXPECT_TRUE(rowPassed()) << "the jump ended after " << frames << " frames with the row under the boat";
    tickUntil([&] { return !boat->isJump; }, 600);
    EXPECT_EQ(boat->blood, hp) << "boat " << boatType;
}

INSTANTIATE_TEST_SUITE_P(SlowestAndFastest, RaceTutorialJump, ::testing::Values(0, 5),
                         [](const auto& p) { return "Boat" + std::to_string(p.param); });

// ---- Taps ----

TEST_F(RaceTutorial, TapsChangeNothingWhileTheStepWaitsForSomethingElseOrThePanelMoves) {
    harness::tap(kWater);  // step 2 waits for the lanes, not for a tap
    EXPECT_EQ(race->teachStep, 2);
    // Setting teachStep by hand skips the earlier lessons. A direct call to teachCourseRow() then
    // lays the row for that step without waiting for the course to ask for it.
    race->teachStep = 11;
    race->lastQiScore = GameScene::score;
    race->teachCourseRow();
    ASSERT_EQ(race->teachStep, 12);
    ASSERT_EQ(race->dropArray.count(), 9);
    ASSERT_GE(tickUntil([&] { return race->teachStep == 13; }, 2000), 0);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "躲避障碍物");
    harness::tap(kWater);  // the panel slides in: ignored
    EXPECT_EQ(race->teachStep, 13);
    EXPECT_TRUE(frozen());
    settle();
    // Read while the race is frozen, so the score cannot move before the tap. The confirming tap
    // must store exactly this value in lastQiScore.
    const int score = GameScene::score;
    harness::tap(kWater);
    EXPECT_EQ(race->teachStep, 14);
    EXPECT_EQ(race->lastQiScore, score);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(race->teachBusy);  // sliding out
}

TEST_F(RaceTutorial, EnemyLessonWaitsForItsEnemyThenForItToLeave) {
    race->teachStep = 14;
    // Step 14 takes a tap only after its enemy has appeared. Here teachEnemyState stays 0 and the
    // step does not move.
    harness::tap(kWater);  // no enemy yet
    EXPECT_EQ(race->teachEnemyState, 0);
    EXPECT_EQ(race->teachStep, 14);
    race->teachCourseRow();
    EXPECT_EQ(race->teachEnemyState, 1);
    ASSERT_EQ(race->platformArray.count(), 1);
    // Lanes lie 80 apart from x = 110, so lane 2 is at 110 + 160 = 270. The enemy, the warning tip
    // and the warning sign all share that x.
    Platform* enemy = race->platformArray.at(0);
    EXPECT_EQ(enemy->lane, 2);
    EXPECT_EQ(enemy->getPosition(), engine::Vec2(270, 1440));
    EXPECT_FALSE(enemy->isOvertaking);
    EXPECT_EQ(GameScene::bird0->warnTip->getPosition(), engine::Vec2(270, 480));
    EXPECT_EQ(GameScene::bird0->warnSign->getPosition(), engine::Vec2(270, 660));
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "躲避敌人");
    settle();
    harness::tap(kWater);
    EXPECT_EQ(race->teachEnemyState, 3);
    EXPECT_FALSE(frozen());
    // In state 3 a further course row lays nothing and keeps the step, so the healing items cannot
    // arrive while the enemy is still out.
    race->teachCourseRow();  // the enemy is still out
    EXPECT_EQ(race->teachStep, 14);
    EXPECT_EQ(race->daojuArray.count(), 0);
    // Set by hand to stand for the enemy having left. The guided race below reaches state 4 by
    // hiding the enemy instead.
    race->teachEnemyState = 4;
    race->teachCourseRow();
    EXPECT_EQ(race->teachStep, 15);
    ASSERT_EQ(race->daojuArray.count(), 5);
    for (int lane = 0; lane < 5; ++lane) {
        EXPECT_EQ(race->daojuArray.at(lane)->getTag(), Daoju::kHeal);
        EXPECT_EQ(race->daojuArray.at(lane)->getPosition(), engine::Vec2(110 + 80 * lane, 1060));
    }
}

// ---- Course rows ----

struct RowCase {
    const char* name;
    // The step to start from, the step expected after one course row, and the number of objects
    // that row must add to each array. A step that lays nothing keeps nextStep equal to step and
    // has zero counts.
    int step, nextStep, drops, items, poles;
};

class RaceTutorialRows : public RaceTutorial, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RaceTutorialRows, EachLessonLaysItsOwnObjects) {
    const RowCase& c = GetParam();
    race->teachStep = c.step;
    race->teachCourseRow();
    EXPECT_EQ(race->teachStep, c.nextStep);
    EXPECT_EQ(race->dropArray.count(), c.drops);
    EXPECT_EQ(race->daojuArray.count(), c.items);
    EXPECT_EQ(race->qiziArray.count(), c.poles);
    // Laying the objects loads their images, so a file that cannot be found fails the case by
    // name.
    EXPECT_EQ(missingNames(), "");
}

// The last two cases cover steps where the course must stay empty: the lane lesson before it
// begins and a step waiting for a tap. The case name becomes part of the test name, so it must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Steps, RaceTutorialRows,
                         ::testing::Values(RowCase{"Gates", 5, 6, 0, 0, 8}, RowCase{"Combos", 8, 9, 0, 5, 0},
                                           RowCase{"Obstacles", 11, 12, 9, 0, 0},
                                           RowCase{"ShieldsAndRows", 17, 18, 25, 5, 0},
                                           RowCase{"LaneLessonNotBegun", 2, 2, 0, 0, 0},
                                           RowCase{"WaitingForATap", 7, 7, 0, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RaceTutorial, LessonGatesStandHigherThanTheCourseGates) {
    race->teachStep = 5;
    race->teachCourseRow();
    ASSERT_EQ(race->qiziArray.count(), 8);
    for (int row = 0; row < 4; ++row) {
        // Each gate takes two array slots, left pole first, so row 3 uses slots 6 and 7 at y =
        // 1060 + 2250 = 3310. The poles at x 110 and 270 leave x 190 between them, which is lane
        // 1.
        Qizi* left = race->qiziArray.at(2 * row);
        EXPECT_EQ(left->isLeftPole, 1);
        EXPECT_EQ(left->lane, 1);
        EXPECT_EQ(left->getPosition(), engine::Vec2(110, 1060 + 750 * row));
        EXPECT_EQ(race->qiziArray.at(2 * row + 1)->getPosition(), engine::Vec2(270, 1060 + 750 * row));
    }
}

// ---- Timer steps and the end ----

TEST_F(RaceTutorial, TimerEndsOpenTheirStepsOnlyAtThoseSteps) {
    // The three timer ends belong to steps 20, 21 and 101. At any other step they must do nothing,
    // since the same timers can also end in ordinary play.
    race->teachStep = 19;
    race->teachShieldEnded();
    race->teachBoostEnded();
    race->teachVolleyEnded();
    EXPECT_EQ(race->teachStep, 19);
    EXPECT_FALSE(frozen());

    // The shield's end hands out one item so the player has something to use. The count, its label
    // and the enabled button must all agree.
    const int items = GameScene::daoju4Count;
    race->teachStep = 20;
    race->teachShieldEnded();
    EXPECT_EQ(race->teachStep, 21);
    EXPECT_EQ(GameScene::daoju4Count, items + 1);
    EXPECT_EQ(race->itemCountLabel->getString(), std::to_string(items + 1));
    EXPECT_TRUE(race->itemButton->isEnabled());
    EXPECT_EQ(race->dropArray.count(), 110);
    EXPECT_EQ(race->teachLabel->getString(), "使用技能");
    EXPECT_TRUE(frozen());

    race->teachBoostEnded();
    EXPECT_EQ(race->teachStep, 100);
    EXPECT_EQ(race->teachLabel->getString(), "攻击敌人");
    EXPECT_TRUE(race->skillButton->isEnabled());
    // Twenty rocks are appended to the 110 obstacles already laid, so slots 110 to 129 hold the
    // new ones.
    EXPECT_EQ(race->dropArray.count(), 130);
    for (int i = 110; i < 130; ++i) EXPECT_EQ(race->dropArray.at(i)->getTag(), DropGood::kRocks);
}

TEST_F(RaceTutorial, HalfObstaclesCanCutTheDashLessonRowsShort) {
    race->isHalfDrops = true;
    // Fixes the random sequence just before the rows are laid, so the halving gives the same
    // result on each run. The check asks for fewer than 110 and does not tie itself to an exact
    // count.
    engine::gameRandom().setState(1);
    race->teachStep = 20;
    race->teachShieldEnded();
    EXPECT_EQ(race->teachStep, 21);
    EXPECT_LT(race->dropArray.count(), 110);
}

TEST_F(RaceTutorial, SpecialMoveAnswersOnlyAtItsStepAndWithAFullBar) {
    // The bar is full but the race is at step 2, so the press must not start the move.
    GameScene::bird0->isSkillReady = true;
    harness::tapNode(race->skillButton);
    EXPECT_EQ(GameScene::bird0->isSkillOn, 0);
    race->teachStep = 100;
    GameScene::bird0->isSkillReady = false;
    // Enables the button by hand so that the empty bar is the sole reason left for refusing the
    // press.
    race->skillButton->setEnabled(true);
    harness::tapNode(race->skillButton);
    EXPECT_EQ(race->teachStep, 100);  // the press waits for the full bar
    GameScene::bird0->isSkillReady = true;
    ASSERT_TRUE(harness::pressMenuItem(race->skillButton));
    EXPECT_EQ(race->teachStep, 101);
    EXPECT_EQ(GameScene::bird0->isSkillOn, 1);
}

TEST_F(RaceTutorial, LastTapEndsTheTutorialAndWritesTheRecordAtOnce) {
    race->teachStep = 101;
    race->teachVolleyEnded();
    ASSERT_EQ(race->teachStep, 102);
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "精彩旅程现在开启");
    EXPECT_TRUE(race->teachBusy);
    harness::tap(kWater);  // the busy panel does not hold the end back
    EXPECT_EQ(GameScene::teacheIsOver, 1);
    const auto record = recordOnDisk();
    // Guards the index on the next line: a short or empty record stops the test instead of reading
    // past its end.
    ASSERT_GT(record.size(), static_cast<size_t>(kRecordTutorialSlot));
    EXPECT_EQ(record[kRecordTutorialSlot], 1);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    ASSERT_EQ(race->daojuArray.count(), 5);
    tick(kSlideFrames);
    EXPECT_EQ(race->teachPanel->getPosition(), engine::Vec2(540, 480));
    // A later race has no tutorial.
    Shop::resetProgressToDefaults();
    Shop::readFromRMS_isBuy(0);
    // The flag must still be 1 after the progress reset and the reload, so finishing the tutorial
    // outlasts both.
    EXPECT_EQ(GameScene::teacheIsOver, 1);
}

// ---- The whole guided race ----

TEST_F(RaceTutorial, AGuidedRaceWalksThroughEveryStepToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(walkToShieldPrompt());
    ASSERT_NO_FATAL_FAILURE(confirmPrompt(19, "试试无敌吧"));
    ASSERT_GE(tickUntil([&] { return race->teachStep == 21; }, 5000), 0);
    EXPECT_TRUE(frozen());
    settle();
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_FALSE(frozen());
    ASSERT_GE(tickUntil([&] { return race->teachStep == 100; }, 2000), 0);
    settle();
    ASSERT_TRUE(harness::pressMenuItem(race->skillButton));
    ASSERT_EQ(race->teachStep, 101);
    ASSERT_GE(tickUntil([&] { return race->teachStep == 102; }, 2000), 0);
    settle();
    harness::tap(kWater);
    EXPECT_EQ(GameScene::teacheIsOver, 1);
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    tick(600);  // a normal race from here on
    EXPECT_FALSE(frozen());
    EXPECT_EQ(missingNames(), "");
}

// ---- A dash item bought before the first race ----

// The record of a player who bought a dash item before the first race: one
// item held (slot 84), the tutorial not done (slot 131).
class RaceTutorialWithDashItem : public RaceTutorial {
protected:
    void beforeRace() override {
        std::vector<int32_t> slots;
        for (int n = 0; n < Shop::kSlotCount; ++n) slots.push_back(Shop::slot(n));
        slots[kRecordDashItemSlot] = 1;
        slots[kRecordTutorialSlot] = 0;
        writeRecordFile(dataDir / "good_rms", slots);
        Shop::readFromRMS_isBuy(0);
        ASSERT_EQ(GameScene::daoju4Count, 1);
        ASSERT_EQ(GameScene::teacheIsOver, 0);
    }
    static Hero* boat() { return GameScene::bird0; }
    static bool shieldRunning() { return boat()->isShield || boat()->shieldStart; }
};

TEST_F(RaceTutorialWithDashItem, AShieldOverBeforeTheShieldPromptsTapMovesOnAtOnceKeepingTheBoost) {
    ASSERT_NO_FATAL_FAILURE(walkToShieldPrompt());
    settle();
    // The item button closes the prompt and runs the race: its boost and
    // shield come on, and the shield goes off while the step still waits
    // for its tap.
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_FALSE(frozen());
    EXPECT_EQ(GameScene::daoju4Count, 0);
    ASSERT_GE(tickUntil([&] { return boat()->isShield == 1 && boat()->isBoost == 1; }, 60), 0);
    ASSERT_GE(tickUntil([&] { return !shieldRunning(); }, 2000), 0);
    ASSERT_EQ(race->teachStep, 19);
    ASSERT_EQ(boat()->isBoost, 1) << "the boost outlasts the shield";
    const int boostLeft = boat()->boostTime;
    harness::tap(kWater);
    EXPECT_EQ(race->teachStep, 21) << "no wait for a shield end that already came";
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "使用技能");
    EXPECT_EQ(GameScene::daoju4Count, 1) << "the lesson's free item";
    EXPECT_EQ(race->itemCountLabel->getString(), "1");
    EXPECT_TRUE(race->itemButton->isEnabled());
    EXPECT_EQ(boat()->isBoost, 1);
    EXPECT_EQ(boat()->boostTime, boostLeft) << "the item's boost is kept, frozen with the race";
    // The press resumes the race; the boost still running ends the step.
    settle();
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_FALSE(frozen());
    ASSERT_GE(tickUntil([&] { return race->teachStep == 100; }, boostLeft + 60), 0);
    EXPECT_EQ(race->teachLabel->getString(), "攻击敌人");
    EXPECT_EQ(missingNames(), "");
}

TEST_F(RaceTutorialWithDashItem, ATapWhileTheItemsShieldStillRunsWaitsForItsEnd) {
    ASSERT_NO_FATAL_FAILURE(walkToShieldPrompt());
    settle();
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    settle();  // the panel slides out
    ASSERT_TRUE(shieldRunning());
    harness::tap(kWater);
    ASSERT_EQ(race->teachStep, 20);
    EXPECT_FALSE(frozen());
    ASSERT_GE(tickUntil([&] { return race->teachStep == 21; }, 2000), 0);
    EXPECT_FALSE(shieldRunning());
    EXPECT_TRUE(frozen());
    EXPECT_EQ(race->teachLabel->getString(), "使用技能");
}
