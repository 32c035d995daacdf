// The race controls on the running race scene, after the start countdown:
// lane changes by the right button, the left hit box and tilt; the swipe-up
// jump; the special move; the item button; and the controls switched off
// while the race is frozen.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "race/PauseLayer.h"
#include "RaceFixture.h"
#include "action/Animate.h"
#include "app/iTools.h"
#include "scene/Sprite.h"

namespace {

// Frame counts here go by 60 frames a second: the 3.5 s countdown is 210 frames and a 0.1 s lane
// change is 6.
constexpr int kCountdownFrames = 210;  // the race-start countdown's end
constexpr int kLaneFrames = 6;         // 0.1 s

// Lanes run from 0 to 4. Lane 0 puts the boat at x 110, lane 2 at 270 and lane 4 at 430.
float laneX(int lane) { return 110.0f + 80.0f * static_cast<float>(lane); }
// The whole race layer shifts against the boat by 25 points a lane: 50 at lane 0, 0 in the middle
// lane 2, -50 at lane 4.
float layerX(int lane) { return 50.0f - 25.0f * static_cast<float>(lane); }

// Drives the race through simulated touches and tilt samples, then reads the boat's and the race's
// fields. Each touch-down, touch-up or tilt sample runs one frame of its own, so the frame counts
// in the tests must include them.
class RaceControls : public OpenRaceFixture {
protected:

    // The race scene, run to the end of its start countdown.
    void runToStart() {
        openRace();
        // A failed ASSERT inside openRace() leaves only openRace(), so the failure has to be
        // checked here before race is used.
        if (HasFatalFailure()) return;
        tick(kCountdownFrames);
        ASSERT_TRUE(race->isStarted);
        ASSERT_TRUE(race->rightButton->isEnabled());
    }
    // Lets a running lane change end.
    void settle() { tick(kLaneFrames + 1); }
    // Checks a boat at rest. The boat's own x, the race's boatPos and the layer shift must all
    // agree, and exactly: for lane 3 that is 350, 350 and -25. Call settle() first, since a
    // running change fails the isMoving check.
    void expectLane(int lane) {
        EXPECT_EQ(boat->lane, lane);
        EXPECT_FALSE(boat->isMoving);
        EXPECT_EQ(boat->getPositionX(), laneX(lane));
        EXPECT_EQ(race->boatPos.x, laneX(lane));
        EXPECT_EQ(race->getPositionX(), layerX(lane));
    }
    // The point is near the middle of the left hit box, which spans x 0 to 151 and y 7 to 158. The
    // tap takes two frames and the change starts on the second, the release.
    void tapLeft() { harness::tap({75, 82}); }
    // Freezes the race as a pause does, its touch and tilt left on, so only
    // the controls' own switch stands between the player and the race.
    void freeze() {
        // The controls' switch goes off on its own, apart from the pausing below. Pausing a node
        // does not reach its children, so the race's children and the boat's children each need a
        // loop.
        race->setControlsEnabled(false);
        race->pauseSchedulerAndActions();
        for (engine::Node* child : race->getChildren()) child->pauseSchedulerAndActions();
        for (engine::Node* child : boat->getChildren()) child->pauseSchedulerAndActions();
    }
    // Sends just the two end points, one frame each, with no move events between them. The race
    // has to judge the swipe by where the touch began and where it ended.
    void swipe(engine::Vec2 from, engine::Vec2 to) {
        harness::touchDown(from);
        harness::touchUp(to);
    }
};

}  // namespace

// ---- Lane changes ----

TEST_F(RaceControls, RightButtonAndLeftHitBoxMoveOneLaneInATenthOfASecondWithTheLayerShift) {
    runToStart();
    expectLane(2);
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    // The release frame starts the change; it runs for 0.1 s.
    EXPECT_TRUE(boat->isMoving);
    EXPECT_EQ(boat->lane, 2);
    // The release frame was the first of the six, so four more reach the fifth, where the boat
    // still moves. The single tick after that is the sixth and must end the change.
    tick(kLaneFrames - 2);
    EXPECT_TRUE(boat->isMoving);
    tick(1);
    expectLane(3);

    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    settle();
    expectLane(4);
    // The edge: nothing moves.
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    // Lane 4 is the last on the right, so the press is accepted by the button but starts no
    // change, not even one that returns to the same lane.
    EXPECT_FALSE(boat->isMoving);
    settle();
    expectLane(4);

    // Four taps lead from lane 4 through 3, 2 and 1 to 0. Settling after each one matters, because
    // a tap during a running change would be refused.
    for (int lane = 3; lane >= 0; --lane) {
        tapLeft();
        EXPECT_TRUE(boat->isMoving) << lane;
        settle();
        expectLane(lane);
    }
    tapLeft();
    // Lane 0 is the left edge and refuses a further tap in the same way as lane 4 refuses a right
    // press.
    EXPECT_FALSE(boat->isMoving);
    settle();
    expectLane(0);
}

TEST_F(RaceControls, ALaneChangeRefusesTheNextPressUntilItEnds) {
    runToStart();
    harness::touchDown(harness::worldCentre(race->rightButton));
    harness::touchUp(harness::worldCentre(race->rightButton));
    ASSERT_TRUE(boat->isMoving);
    // A second right press, a left tap and a tilt all land inside the 0.1 s.
    harness::touchDown(harness::worldCentre(race->rightButton));
    harness::touchUp(harness::worldCentre(race->rightButton));
    tapLeft();
    // The first release was frame 1 of the change, the second press took frames 2 and 3 and the
    // left tap 4 and 5. One frame is left, and the tilt sample below falls into it.
    EXPECT_TRUE(boat->isMoving);
    harness::tilt(0.9, 0);  // the change's last frame: the sample is lost
    EXPECT_EQ(race->tiltSample, 0);
    settle();
    // The boat went from lane 2 to 3 and no further: the refused inputs are dropped, not queued
    // for when the change ends.
    expectLane(3);
}

namespace {

// A point to press and release, with whether it should light the left button and move the boat one
// lane left.
struct HitBoxCase {
    const char* name;
    engine::Vec2 point;
    bool moves;
};

}  // namespace

// The box covers x 0 to 151 and y 7 to 158 with its borders included. The cases outside it miss a
// border by half a point, so a shift of one point in the box fails here.
TEST_F(RaceControls, LeftHitBoxIsTheSquareOf151FromSevenUp) {
    const HitBoxCase cases[] = {
        {"lower-left corner", {0, 7}, true},    {"upper-right corner", {151, 158}, true},
        {"centre", {75, 82}, true},             {"right of it", {151.5f, 82}, false},
        {"below it", {75, 6.5f}, false},        {"above it", {75, 158.5f}, false},
    };
    runToStart();
    for (const HitBoxCase& c : cases) {
        const int before = boat->lane;
        harness::touchDown(c.point);
        // The lit and the plain picture lie on the same spot and swap by opacity, 255 against 0.
        // They swap on touch-down, before any lane change, and swap back on release.
        EXPECT_EQ(race->leftPressedSprite->getOpacity(), c.moves ? 255 : 0) << c.name;
        EXPECT_EQ(race->leftSprite->getOpacity(), c.moves ? 0 : 255) << c.name;
        harness::touchUp(c.point);
        EXPECT_EQ(race->leftPressedSprite->getOpacity(), 0) << c.name;
        EXPECT_EQ(race->leftSprite->getOpacity(), 255) << c.name;
        EXPECT_EQ(boat->isMoving, c.moves) << c.name;
        settle();
        EXPECT_EQ(boat->lane, c.moves ? before - 1 : before) << c.name;
        // Back to lane 2 for the next case.
        if (boat->lane != 2) {
            ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
            settle();
        }
        // A case that moves leaves the boat in lane 1, and one right press brings it back. Without
        // a common start a later left move could meet the edge and look like a miss of the hit
        // box.
        ASSERT_EQ(boat->lane, 2);
    }
}

TEST_F(RaceControls, AReleaseOnTheLeftButtonNeverJumpsAndOneLeavingItCanJump) {
    runToStart();
    // Began below, released inside after a long upward move: a lane change only.
    swipe({75, 10}, {75, 150});
    // Both ends lie inside the hit box (y 10 and 150), so the release picks the lane change
    // although 140 points upward would be plenty for a jump.
    EXPECT_TRUE(boat->isMoving);
    EXPECT_FALSE(boat->isJump);
    settle();
    expectLane(1);
    // Began inside, released above it: a jump, no lane change.
    swipe({75, 100}, {75, 300});
    // The release at y 300 is above the box's top at 158, so the left button lets go of the touch
    // and its 200 points upward count as a jump. Where the touch began does not decide.
    EXPECT_TRUE(boat->isJump);
    EXPECT_FALSE(boat->isMoving);
    EXPECT_EQ(boat->lane, 1);
}

TEST_F(RaceControls, LeftHitBoxAnswersOnlyWhileTheRightButtonIsEnabled) {
    runToStart();
    // The left hit box follows the right button's enabled state, so code that switches off the
    // right button also stops left lane changes.
    race->rightButton->setEnabled(false);
    harness::touchDown({75, 82});
    // The press does not light the picture either: the check comes at touch-down, not only at
    // release.
    EXPECT_EQ(race->leftPressedSprite->getOpacity(), 0);
    harness::touchUp({75, 82});
    EXPECT_FALSE(boat->isMoving);
    settle();
    expectLane(2);
}

TEST_F(RaceControls, NoLaneChangeBeforeTheCountdownEnds) {
    race = startRace();
    ASSERT_NE(race, nullptr);
    boat = GameScene::bird0;
    // runToStart() would run past the countdown, so the race is started by hand here. At frame 200
    // the two taps, two frames each, still end before frame 210.
    tick(kCountdownFrames - 10);
    harness::tapNode(race->rightButton);
    tapLeft();
    EXPECT_FALSE(boat->isMoving);
    EXPECT_EQ(boat->lane, 2);
}

// ---- Jump ----

namespace {

// A touch from one point to another and whether it should make the boat jump.
struct SwipeCase {
    const char* name;
    engine::Vec2 from, to;
    bool jumps;
};

class RaceSwipe : public RaceControls, public ::testing::WithParamInterface<SwipeCase> {};

}  // namespace

// Only the height gained counts, and it must be more than 8: from 500 to 508 does nothing, to
// 508.1 jumps. The 300 points sideways in one case neither help nor prevent the jump.
TEST_P(RaceSwipe, JumpsOnlyWhenMoreThanEightPointsUp) {
    const SwipeCase& c = GetParam();
    runToStart();
    swipe(c.from, c.to);
    EXPECT_EQ(boat->isJump, c.jumps);
    EXPECT_EQ(race->jumpSprite->isVisible(), c.jumps);
    EXPECT_EQ(race->jumpSplash->isVisible(), c.jumps);
    // During a jump the boat itself is hidden and the jump sprite and splash are shown in its
    // place, so the three visibilities must change together.
    EXPECT_EQ(boat->isVisible(), !c.jumps);
    EXPECT_EQ(boat->lane, 2);
}

// The touches stay at y 400 or higher, well above the left hit box's top at 158, so no case can be
// taken for a tap on the left button.
INSTANTIATE_TEST_SUITE_P(Cases, RaceSwipe,
                         ::testing::Values(SwipeCase{"Exactly8Up", {270, 500}, {270, 508}, false},
                                           SwipeCase{"A8Point1Up", {270, 500}, {270, 508.1f}, true},
                                           SwipeCase{"Down", {270, 500}, {270, 400}, false},
                                           SwipeCase{"FarSidewaysAnd9Up", {100, 500}, {400, 509}, true},
                                           SwipeCase{"ATap", {270, 500}, {270, 500}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RaceControls, AJumpLastsExactlyItsAnimationAndASwipeDuringItDoesNothing) {
    runToStart();
    engine::Animate* jump = engine::AnimationSetLoader::shared().animationNamed("tiao0");
    ASSERT_NE(jump, nullptr);
    // The expected length comes from the loaded animation, so new timings in the asset do not
    // break the test. Rounding guards against a product that lands just below a whole frame.
    const int length = static_cast<int>(std::lround(jump->getDuration() * 60));
    ASSERT_GT(length, 10);

    harness::touchDown({270, 500});
    harness::touchUp({270, 600});  // the jump starts in this frame
    // The release frame already belongs to the jump, so counting starts at 1.
    int frames = 1;
    bool swiped = false;
    // The limit of ten lengths ends the loop if isJump should never clear, and the frame check
    // below then fails.
    while (boat->isJump && frames < 10 * length) {
        // Halfway through comes one more swipe of 200 points, more than enough for a jump. It runs
        // two frames itself, so they are added to the count and the tick is skipped.
        if (!swiped && frames == length / 2) {
            swipe({270, 500}, {270, 700});  // two frames
            frames += 2;
            swiped = true;
            continue;
        }
        tick(1);
        ++frames;
    }
    // A jump restarted by the second swipe would last about one and a half lengths, so an equal
    // count shows that the swipe changed nothing.
    EXPECT_EQ(frames, length);
    EXPECT_TRUE(boat->isVisible());
    EXPECT_FALSE(race->jumpSprite->isVisible());
    EXPECT_FALSE(race->jumpSplash->isVisible());
    EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
}

// ---- Tilt ----

namespace {

// A row of tilt samples with the lane and the mark expected after the last one.
struct TiltCase {
    const char* name;
    std::vector<double> samples;  // one a frame, each after the last change ended
    int lane;                     // lane at the end
    double mark;
};

class RaceTilt : public RaceControls, public ::testing::WithParamInterface<TiltCase> {};

}  // namespace

// The mark is what a new sample is measured against. Outside the middle band a sample moves the
// boat if it leans at least as far as the mark, and becomes the mark. A weaker one on the same
// side moves nothing and leaves the mark. A sample inside the band moves nothing but still sets
// the mark.
TEST_P(RaceTilt, FollowsItsMarks) {
    const TiltCase& c = GetParam();
    runToStart();
    for (double x : c.samples) {
        harness::tilt(x, 0);
        // Lets a change started by this sample end. Otherwise the next sample would arrive during
        // the change and be lost.
        settle();
    }
    EXPECT_EQ(boat->lane, c.lane);
    EXPECT_EQ(race->tiltMark, c.mark);
    // The sample is stored even where it moved nothing: after 0.6 and 0.4 the mark is still 0.6
    // but the sample is 0.4.
    EXPECT_EQ(race->tiltSample, c.samples.back());
}

// The re-arming case step by step: 0.6 moves to lane 3, 0.4 is weaker than the mark and does
// nothing, 0.1 lies in the band and lowers the mark to 0.1, so the second 0.4 moves to lane 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceTilt,
    ::testing::Values(TiltCase{"MiddleBandMovesNothing", {0.2, -0.25}, 2, -0.25},
                      TiltCase{"PastTheBandMovesRight", {0.5}, 3, 0.5},
                      TiltCase{"PastTheBandLeftMovesLeft", {-0.5}, 1, -0.5},
                      TiltCase{"EasedBackStopsWithoutMovingBack", {0.6, 0.4}, 3, 0.6},
                      TiltCase{"GrowingKeepsMoving", {0.4, 0.5}, 4, 0.5},
                      TiltCase{"ReArmedByTheMiddleBand", {0.6, 0.4, 0.1, 0.4}, 4, 0.4},
                      TiltCase{"AtTheEdgeTheMarkStillFollows", {0.5, 0.6, 0.7}, 4, 0.7}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RaceControls, AHeldTiltMovesOneLaneAfterEachChangeUpToTheEdge) {
    runToStart();
    std::vector<int> starts;  // frames at which a change began
    bool wasMoving = false;
    // Two changes of six frames reach the edge by frame 12. The remaining samples show that a held
    // tilt does nothing more there.
    for (int f = 0; f < 60; ++f) {
        harness::tilt(0.5, 0);
        // Records only the step from resting to moving. The boat is seen at rest for one frame
        // between two changes, which is what keeps them apart here.
        if (boat->isMoving && !wasMoving) starts.push_back(f);
        wasMoving = boat->isMoving;
    }
    settle();
    expectLane(4);
    ASSERT_EQ(starts.size(), 2u);
    // A change takes 6 frames from the one its sample arrived in; the
    // sample of the next frame starts the next change.
    EXPECT_EQ(starts[1] - starts[0], kLaneFrames);
}

TEST_F(RaceControls, ASampleDuringALaneChangeIsLostAndTheMarkFallsBackToTheSampleBefore) {
    runToStart();
    harness::tilt(0.6, 0);
    settle();
    harness::tilt(0.4, 0);  // eased: no move, the mark stays 0.6
    ASSERT_EQ(race->tiltMark, 0.6);
    ASSERT_EQ(boat->lane, 3);
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    ASSERT_TRUE(boat->isMoving);
    harness::tilt(0.9, 0);  // lost
    // The stored sample stays 0.4 because 0.9 came during a change. The mark drops from 0.6 to
    // that stored sample, not to the lost one.
    EXPECT_EQ(race->tiltSample, 0.4);
    EXPECT_EQ(race->tiltMark, 0.4);
    settle();
    expectLane(4);

    // Back to lane 3; the mark 0.4 now lets 0.45 move right again.
    tapLeft();
    // The release of the tap started the change one frame earlier, so this sample falls inside it
    // and cannot send the boat further left.
    harness::tilt(-0.9, 0);  // lost too
    settle();
    expectLane(3);
    EXPECT_EQ(race->tiltMark, 0.4);
    harness::tilt(0.45, 0);
    EXPECT_TRUE(boat->isMoving);
    settle();
    expectLane(4);
}

// ---- Special move ----

namespace {

// The boat type, whether the move is ready and the sound setting, which is also the expected
// answer to whether the sound plays.
struct SkillCase {
    const char* name;
    int boatType;
    bool ready;
    unsigned char sound;
};

class RaceSkill : public RaceControls, public ::testing::WithParamInterface<SkillCase> {};

}  // namespace

TEST_P(RaceSkill, FiresOnlyWithAFullBar) {
    const SkillCase& c = GetParam();
    // The type is static, so it is set before the race is opened.
    HeroType::heroType = c.boatType;
    runToStart();
    iTools::isSound0 = c.sound;
    // The guns belong to the volley; stand-ins at rest here.
    boat->gun0 = engine::Sprite::create();
    boat->gun1 = engine::Sprite::create();
    boat->gun0->setOpacity(0);
    boat->gun1->setOpacity(0);
    const float bar = c.ready ? 100.0f : 50.0f;
    // The bar and the ready flag are separate values, set together here to match: 100 with ready,
    // 50 without.
    race->powerLineRight->setPercentage(bar);
    boat->isSkillReady = c.ready;
    // Drops the sounds played up to now, so the list checked below holds only those of the button.
    audio().clear();
    // Runs the button's action directly, without a touch. That a real press reaches the same
    // action is checked in a test of its own.
    race->skillButton->activate();
    EXPECT_EQ(boat->isFire, c.ready);
    EXPECT_EQ(boat->isSkillOn, c.ready ? 1 : 0);
    // False in both cases: a ready move uses the flag up, and one that is not ready never had it.
    EXPECT_FALSE(boat->isSkillReady);
    EXPECT_EQ(boat->fireTime, c.ready ? GameScene::FireTime : 0);
    // Firing empties the bar, while a refused press leaves it at 50, so the player loses no
    // progress by pressing early.
    EXPECT_EQ(race->powerLineRight->getPercentage(), c.ready ? 0 : bar);
    EXPECT_EQ(boat->gun0->getOpacity(), c.ready ? 225 : 0);
    // Only boat type 5 raises the second gun. The others raise gun0 alone.
    EXPECT_EQ(boat->gun1->getOpacity(), c.ready && c.boatType == 5 ? 225 : 0);
    EXPECT_EQ(audio().effectsPlayed(),
              c.ready && c.sound ? std::vector<std::string>{"Sound/skill.ogg"} : std::vector<std::string>{});
    // The button is not switched off by a press, whether the move fired or not.
    EXPECT_TRUE(race->skillButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceSkill,
                         ::testing::Values(SkillCase{"Boat0FullBar", 0, true, 1},
                                           SkillCase{"Boat5RaisesBothGuns", 5, true, 1},
                                           SkillCase{"SoundOff", 0, true, 0},
                                           SkillCase{"BarNotFull", 0, false, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RaceControls, SpecialMoveButtonIsWiredToTheMove) {
    runToStart();
    boat->isSkillReady = true;
    ASSERT_TRUE(harness::pressMenuItem(race->skillButton));
    EXPECT_TRUE(boat->isFire);
    EXPECT_FALSE(boat->isSkillReady);
}

// ---- Item button ----

namespace {

// A state to set up on the running race and whether a press should then use up an item. The plain
// function pointer takes the cases' lambdas because they capture nothing.
struct ItemCase {
    const char* name;
    void (*prepare)(GameScene*, Hero*);
    bool spends;
};

class RaceItemButton : public RaceControls, public ::testing::WithParamInterface<ItemCase> {};

}  // namespace

TEST_P(RaceItemButton, ChecksInOrderAndRequestsABoostWithAShieldWithoutASave) {
    const ItemCase& c = GetParam();
    // Two items, so that one is left after a spend and both the count and the label can be seen to
    // drop by exactly one.
    GameScene::daoju4Count = 2;
    runToStart();
    c.prepare(race, boat);
    const std::vector<int32_t> saved = recordOnDisk();
    // Two empty records would compare equal at the end and prove nothing, so the record must exist
    // first.
    ASSERT_FALSE(saved.empty());
    const int boostTime = boat->boostTime;
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_EQ(GameScene::daoju4Count, c.spends ? 1 : 2);
    EXPECT_EQ(boat->boostStart, c.spends);
    EXPECT_EQ(boat->shieldStart, c.spends);
    // A spend only sets the request flags and the times. The shield is asked for 15 less than the
    // boost, 505 against 520.
    if (c.spends) {
        EXPECT_EQ(boat->boostTime, 520);
        // The first case sets this flag beforehand, so the check shows that the spend clears it.
        EXPECT_FALSE(boat->isSmallBoost);
        EXPECT_EQ(boat->shieldTime, 505);
        EXPECT_EQ(race->itemCountLabel->getString(), "1");
    } else {
        EXPECT_LE(boat->boostTime, boostTime);  // only counted down by a running boost
        EXPECT_EQ(race->itemCountLabel->getString(), "2");
    }
    // The count has changed in memory only: the press must leave the record on disk as it was.
    EXPECT_EQ(recordOnDisk(), saved);
}

// One case spends, and each of the other three sets up a different reason to refuse: a visible
// boost trail, the jump card mode and a running boost.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceItemButton,
    ::testing::Values(ItemCase{"AHeldItemIsSpent", [](GameScene*, Hero* b) { b->isSmallBoost = true; }, true},
                      ItemCase{"AFullBoostShowing", [](GameScene* r, Hero*) { r->boostTrail->setOpacity(255); },
                               false},
                      ItemCase{"JumpCardMode", [](GameScene* r, Hero*) { r->isJumpCard = true; }, false},
                      ItemCase{"TheBoatBoosts",
                               [](GameScene*, Hero* b) {
                                   // The long time keeps the boost from running out in the frames
                                   // of the press, which would take away the reason to refuse.
                                   b->isBoost = 1;
                                   b->boostTime = 5000;
                               },
                               false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RaceControls, ItemButtonSpendsNothingBeforeTheStartOrWithNoItem) {
    GameScene::daoju4Count = 1;
    race = startRace();
    ASSERT_NE(race, nullptr);
    boat = GameScene::bird0;
    tick(kCountdownFrames - 20);
    // The button is already enabled during the countdown, so the refusal has to come from its
    // callback and not from the menu.
    ASSERT_TRUE(race->itemButton->isEnabled());
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_EQ(GameScene::daoju4Count, 1);
    EXPECT_FALSE(boat->boostStart);

    // 190 frames and these 20 make 210 even without the frames of the press, so the countdown is
    // over.
    tick(20);
    ASSERT_TRUE(race->isStarted);
    GameScene::daoju4Count = 0;
    // A wrong text on purpose: the label must read 0 afterwards, which shows that the callback
    // rewrites it even when nothing is spent.
    race->itemCountLabel->setString("9");
    race->callbackjineng0(race->itemButton);
    EXPECT_EQ(GameScene::daoju4Count, 0);
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->shieldStart);
    EXPECT_EQ(race->itemCountLabel->getString(), "0");
}

// ---- Frozen race ----

TEST_F(RaceControls, ControlsAreOffWhileFrozenAndTheResumeEndGivesThemBack) {
    GameScene::daoju4Count = 1;
    runToStart();
    freeze();
    EXPECT_FALSE(race->itemButton->isEnabled());
    EXPECT_FALSE(race->rightButton->isEnabled());
    EXPECT_FALSE(race->leftButtonItem->isEnabled());

    harness::tapNode(race->itemButton);
    harness::tapNode(race->rightButton);
    tapLeft();
    // Touch and tilt were left on by freeze(), so this sample and the swipe after it do reach the
    // race and have to be refused there.
    harness::tilt(0.9, 0);
    swipe({270, 500}, {270, 700});
    // Even an item button switched on by someone else spends nothing.
    race->itemButton->setEnabled(true);
    harness::tapNode(race->itemButton);
    // Calling the callback directly passes by the disabled button, so the callback must check the
    // controls' switch itself.
    race->callbackright(race->rightButton);
    settle();
    EXPECT_EQ(GameScene::daoju4Count, 1);
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->isJump);
    expectLane(2);

    // The resume form of the countdown ends by handing them back.
    race->gameSaneryi();
    int frames = 0;
    // Counts the frames until the controls return. The limit of 300 keeps a countdown that never
    // ends from hanging the test.
    while (!race->areControlsEnabled() && frames < 300) {
        tick(1);
        ++frames;
    }
    EXPECT_EQ(frames, 111);  // 1.85 s
    EXPECT_TRUE(race->itemButton->isEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_EQ(GameScene::daoju4Count, 0);
    EXPECT_TRUE(boat->boostStart);
    tapLeft();
    settle();
    expectLane(1);
}

TEST_F(RaceControls, ItemButtonStaysOffAfterTheResumeWhenNoItemIsHeld) {
    runToStart();
    race->setControlsEnabled(false);
    // Switching the controls on does not enable the item button by itself: it also needs a held
    // item. The right button has no such condition.
    race->setControlsEnabled(true);
    EXPECT_FALSE(race->itemButton->isEnabled());
    EXPECT_TRUE(race->rightButton->isEnabled());
}

TEST_F(RaceControls, TheDeathFreezeTurnsTheControlsOff) {
    GameScene::daoju4Count = 1;
    runToStart();
    boat->setBlood(-1000);
    // The race needs frames to notice the lost blood and start the death.
    tick(2);
    ASSERT_TRUE(boat->isDying);
    EXPECT_FALSE(race->areControlsEnabled());
    harness::tapNode(race->itemButton);
    harness::tapNode(race->rightButton);
    tapLeft();
    EXPECT_EQ(GameScene::daoju4Count, 1);
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->isMoving);
    EXPECT_EQ(boat->lane, 2);
}

TEST_F(RaceControls, UnderThePauseOverlayNothingIsSpentOrSteeredUntilTheCountdownEnds) {
    GameScene::daoju4Count = 1;
    runToStart();
    ASSERT_TRUE(harness::pressMenuItem(race->pauseButton));
    // The overlay is a child of the race's parent, beside the race and not inside it. The cast
    // gives null for a node of another type, which the next line catches.
    auto* overlay = dynamic_cast<PauseLayer*>(race->getParent()->getChildByTag(GameScene::kPauseOverlayTag));
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible());
    harness::tapNode(race->itemButton);
    harness::tapNode(race->rightButton);
    EXPECT_EQ(GameScene::daoju4Count, 1);
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->isMoving);

    ASSERT_TRUE(harness::pressMenuItem(overlay->continueItem));
    int frames = 0;
    while (!race->areControlsEnabled() && frames < 600) {
        // The taps are also what moves time on here, two frames each, so the item button is
        // pressed again and again through the whole countdown.
        harness::tapNode(race->itemButton);  // spends nothing during the countdown
        frames += 2;
    }
    ASSERT_TRUE(race->areControlsEnabled());
    EXPECT_EQ(GameScene::daoju4Count, 1);
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    EXPECT_EQ(GameScene::daoju4Count, 0);
    EXPECT_TRUE(boat->boostStart);
}
