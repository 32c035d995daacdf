// Actions on the frame clock: each ends on its exact frame, zero durations,
// relative moves adding up, absolute ones interpolating from their start,
// sequences, spawns and repeats, blink, jump and paths, the ease wrappers,
// reversal, and stopping and finding actions by tag.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "action/Actions.h"
#include "core/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

using namespace engine;

// Gives each test one node in an empty running scene. Time passes only through tick(), and the
// expectations count 60 frames to a second.
class ActionTest : public EngineFixture {
protected:
    Node* node = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        Scene* scene = runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Frame on which the action finished (1-based), or -1.
    int framesUntilDone(Action* a, int limit = 1000) {
        // Watches the node's count of running actions, not the action passed in, so nothing else
        // may be running on the node. An action that ends within the first tick gives 1.
        for (int f = 1; f <= limit; ++f) {
            tick();
            if (node->numberOfRunningActions() == 0) return f;
        }
        (void)a;
        return -1;
    }
};

TEST_F(ActionTest, ActionsEndOnExactFrames) {
    struct Case { float seconds; int frames; };
    // Frames are seconds times 60: 0.35 s is 21 and 1.85 s is 111. These fractions are not exact
    // in binary, so a rounding slip in the clock would show as one frame too many or too few.
    for (Case c : {Case{1.0f, 60}, Case{0.35f, 21}, Case{2.5f, 150}, Case{0.1f, 6}, Case{1.85f, 111}}) {
        // The instant step at the end must not cost a frame of its own, or each count would be one
        // higher.
        Action* a = node->runAction(Sequence::create(MoveBy::create(c.seconds, Vec2(1, 0)), CallFunc::create([] {})));
        EXPECT_EQ(framesUntilDone(a), c.frames) << c.seconds;
    }
}

TEST_F(ActionTest, ZeroDurationActsOnTheFirstFrame) {
    node->runAction(MoveTo::create(0, Vec2(5, 5)));
    // Even with no duration the move waits for a tick; it is applied by the frame, and the test
    // checks the state after exactly one.
    tick();
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}

TEST_F(ActionTest, StackedMoveByAndDirectChangesAddUp) {
    node->runAction(MoveBy::create(1, Vec2(60, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    tick(30);
    // At this point x is 30 and y is 30. The jump makes x 130 and the remaining half of the first
    // move adds 30, giving 160. A move that wrote start plus offset would wipe out the 100.
    node->setPosition(node->getPosition() + Vec2(100, 0));
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionTest, AbsoluteActionsInterpolateFromTheirStartValue) {
    node->setPosition(100, 0);
    node->runAction(MoveTo::create(1, Vec2(200, 0)));
    node->setOpacity(40);
    node->runAction(FadeIn::create(1));
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    // Halfway from 0 to 255 is about 128. Had the fade begun at the 40 set above, it would be near
    // 148.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    tick(30);
    EXPECT_EQ(node->getOpacity(), 255);
    node->setOpacity(100);
    node->runAction(FadeOut::create(0.5f));
    tick(1);
    // FadeOut likewise begins at 255, not at 100: after 1 of 30 frames about 246 is left.
    EXPECT_GT(node->getOpacity(), 240);
}

TEST_F(ActionTest, SequenceRunsInstantStepsInTheFrameThePreviousEnds) {
    std::vector<uint64_t> at;
    // The frame under way is not yet in the total, so one is added to get its 1-based number.
    auto mark = [&] { at.push_back(Director::shared().getTotalFrames() + 1); };
    node->runAction(Sequence::create(CallFunc::create(mark), DelayTime::create(0.5f), CallFunc::create(mark),
                                     CallFunc::create(mark), DelayTime::create(0.5f), CallFunc::create(mark)));
    tick(70);
    // Each delay of 0.5 s takes 30 frames. Both marks between the delays fall in frame 30, and the
    // second delay counts from there to 60.
    EXPECT_EQ(at, (std::vector<uint64_t>{1, 30, 30, 60}));
}

TEST_F(ActionTest, RepeatSpawnAndRepeatForever) {
    int calls = 0;
    // One round is 6 frames, so the three rounds are over at frame 18 and the other 42 frames must
    // add no calls.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // The parts of a spawn have their own lengths: the move is finished at frame 30 while the turn
    // goes on to frame 60.
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(1, 90)));
    tick(60);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);

    int loops = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++loops; }))));
    tick(90);
    EXPECT_EQ(loops, 3);
    node->stopAllActions();
    // Two more rounds of 30 frames would fit in here, so an action that survived the stop would
    // raise loops to 5.
    tick(60);
    EXPECT_EQ(loops, 3);
}

TEST_F(ActionTest, BlinkJumpAndPathsEndWhereTheyShould) {
    node->runAction(Blink::create(1, 5));
    node->runAction(JumpBy::create(1, Vec2(100, 0), 50, 2));
    // Two jumps in 60 frames make 30 frames each, so frame 15 is the top of the first, near the
    // full height of 50.
    tick(15);
    EXPECT_GT(node->getPositionY(), 10);
    tick(45);
    // Blinking switches visibility on and off, so the end state needs its own check: the node must
    // not be left hidden.
    EXPECT_TRUE(node->isVisible());
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);

    node->runAction(BezierTo::create(0.5f, BezierConfig{{0, 100}, {200, 100}, {300, 0}}));
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 300, 1e-3);
    node->runAction(CatmullRomTo::create(0.5f, {{300, 0}, {350, 50}, {400, 0}}));
    // Half the time on a path of three points is the middle point, x = 350.
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 350, 1);
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 400, 1e-3);
}

TEST_F(ActionTest, EaseKeepsEndpointsAndBendsTheMiddle) {
    node->runAction(EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2));
    tick(30);
    // Rate 2 squares the time: 0.5 becomes 0.25, so x is 25 at the half.
    EXPECT_NEAR(node->getPositionX(), 25, 0.5);
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    node->runAction(EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2));
    tick(30);
    // EaseOut takes the root instead: 0.5 becomes about 0.707, which from x = 100 gives about 170.
    EXPECT_GT(node->getPositionX(), 160);
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
}

TEST_F(ActionTest, EaseBackOutOvershootsByATenthAndSettlesOnTheEnd) {
    // Going from 0 to 1 makes the scale equal to the ease curve's own value, so the curve can be
    // read off the node.
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(1, 1)));
    float peak = 0;
    int peakFrame = 0;
    for (int f = 1; f <= 60; ++f) {
        tick();
        if (f == 30) {
            EXPECT_NEAR(node->getScale(), 1.0877f, 1e-3);
        }
        if (node->getScale() > peak) {
            peak = node->getScale();
            peakFrame = f;
        }
    }
    // The curve tops out at about 0.58 of the time, which is frame 34.8, so frame 35 holds the
    // largest sampled value, just under 1.1.
    EXPECT_NEAR(peak, 1.1f, 1e-3);
    EXPECT_EQ(peakFrame, 35);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, ReverseUndoesAMoveSequence) {
    FiniteTimeAction* go = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 20)));
    node->runAction(Sequence::create(go, go->reverse()));
    // The way out takes 60 frames and ends at (10, 20); the reversed half needs the other 60 to
    // bring both axes back.
    tick(120);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, StopByTagAndLookup) {
    Action* a = MoveBy::create(1, Vec2(60, 0));
    a->setTag(5);
    node->runAction(a);
    EXPECT_EQ(node->getActionByTag(5), a);
    tick(10);
    node->stopActionByTag(5);
    tick(10);
    // 60 units in 60 frames is 1 a frame. The 10 ticks after the stop would have made it 20.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}
