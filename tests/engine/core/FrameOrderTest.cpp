// The order of one frame and the pause / clean-up rules, watched through a
// recording of what ran.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "action/Actions.h"
#include "core/Director.h"
#include "core/EventQueue.h"
#include "core/Scheduler.h"
#include "scene/Node.h"
#include "scene/Scene.h"

using namespace engine;

// Callbacks append to ran through note(), so comparing the whole vector checks order, number of
// runs and the absence of extras together.
class FrameOrderTest : public EngineFixture {
protected:
    std::vector<std::string> ran;
    void note(const std::string& s) { ran.push_back(s); }
};

// The three are registered in the reverse of the expected order, so the result can only come from
// the phases of the frame and not from who registered first.
TEST_F(FrameOrderTest, PostedWorkThenActionsThenUpdatesThenSceneChange) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule("u", [this](float) { note("update"); });
    n->runAction(CallFunc::create([this] { note("action end"); }));
    EventQueue::shared().post([this] { note("posted"); });
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "action end", "update"}));
}

// The delay spans two ticks. In the second, the action sets the flag and the update of that same
// frame must already read it; if updates ran before actions, seen would still be false.
TEST_F(FrameOrderTest, ActionCallbackChangesAreSeenBySameFrameUpdate) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    bool flag = false;
    bool seen = false;
    n->runAction(Sequence::create(DelayTime::create(2 / 60.0f), CallFunc::create([&] { flag = true; })));
    n->schedule("check", [&](float) { if (flag) seen = true; });
    tick(1);
    EXPECT_FALSE(flag);
    tick(1);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(seen);
}

// Node a enters the scene first but b is scheduled first, which separates schedule order from tree
// order. The entry with priority -5 is scheduled last and still runs first, because lower numbers
// go earlier.
TEST_F(FrameOrderTest, UpdatesRunByPriorityThenScheduleOrder) {
    Scene* scene = runEmptyScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    b->schedule("b", [this](float) { note("b"); });
    a->schedule("a", [this](float) { note("a"); });
    Scheduler::shared().schedule(a, "first", [this](float) { note("first"); }, 0, kRepeatForever, 0, -5);
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "b", "a"}));
}

TEST_F(FrameOrderTest, CallbackScheduledDuringAFrameFirstRunsInTheNext) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule("outer", [&](float) {
        note("outer");
        // The check keeps the second run of outer from scheduling inner again, so inner appears
        // exactly once after two frames.
        if (!n->isScheduled("inner")) n->schedule("inner", [this](float) { note("inner"); });
    });
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "outer", "inner"}));
}

// At 60 ticks a second, 0.5 s is 30 ticks and 0.25 s is 15. The frame index starts at 0, so the
// first calls fall on frames 29 and 14.
TEST_F(FrameOrderTest, IntervalsDelaysOneShotsAndUnscheduleFromInside) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<uint64_t> every, once, self;
    n->schedule("every", [&](float) { every.push_back(Director::shared().getTotalFrames()); }, 0.5f);
    n->scheduleOnce("once", [&](float) { once.push_back(Director::shared().getTotalFrames()); }, 0.25f);
    n->schedule("self", [&](float) {
        self.push_back(Director::shared().getTotalFrames());
        // The callback removes its own entry while it is running. It has no interval and would
        // otherwise run in all 61 ticks.
        if (self.size() == 2) n->unschedule("self");
    });
    tick(61);
    EXPECT_EQ(every, (std::vector<uint64_t>{29, 59}));  // frame index of the 30th and 60th tick
    EXPECT_EQ(once, (std::vector<uint64_t>{14}));
    EXPECT_EQ(self.size(), 2u);
}

// Pausing twice and resuming once must be enough to run again, which would fail if pauses were
// counted. The child keeps its own state and runs through all three ticks while its parent is
// paused.
TEST_F(FrameOrderTest, PauseIsNotRecursiveAndIsAFlag) {
    Scene* scene = runEmptyScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    int parentRuns = 0, childRuns = 0;
    parent->schedule("p", [&](float) { ++parentRuns; });
    child->schedule("c", [&](float) { ++childRuns; });
    parent->pauseSchedulerAndActions();
    parent->pauseSchedulerAndActions();
    tick(3);
    EXPECT_EQ(parentRuns, 0);
    EXPECT_EQ(childRuns, 3);
    parent->resumeSchedulerAndActions();
    tick(1);
    EXPECT_EQ(parentRuns, 1);
}

// An action can be started on a node that is off the scene or paused, but its clock must not
// advance. Ten ticks of this move would shift x by 10, so an unchanged 0 shows that no time was
// taken.
TEST_F(FrameOrderTest, ActionsStartedWhilePausedOrOffSceneWait) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    RefPtr<Node> keep(n);  // off the scene only this test holds it
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    tick(10);  // not in the running scene yet
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    n->pauseSchedulerAndActions();
    tick(10);
    EXPECT_EQ(n->getPositionX(), 0);
    n->resumeSchedulerAndActions();
    // The full second is still ahead after both waits, so 60 ticks cover the whole distance. The
    // tolerance allows for rounding over 60 float steps.
    tick(60);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
}

// The action would fire after about 6 ticks and the update after 30. Two ticks let both start
// without firing, and the 60 after the removal would expose either one.
TEST_F(FrameOrderTest, CleanupCancelsPendingCallbacks) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++fired; })));
    n->schedule("u", [&](float) { ++fired; }, 0.5f);
    tick(2);
    n->removeFromParentAndCleanup(true);
    tick(60);
    EXPECT_EQ(fired, 0);
}

// Two routes to the same removal are covered: a callback that is handed its node, and one that
// captures the node and goes through the parent. The second step of each sequence is instant, so
// it could run in the same frame unless the removal stops the sequence.
TEST_F(FrameOrderTest, CallbackMayRemoveItsOwnNodeAndLaterStepsDoNotRun) {
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    Node* other = Node::create();
    scene->addChild(n);
    scene->addChild(other);
    int after = 0;
    n->runAction(Sequence::create(CallFunc::create([](Node* self) { self->removeFromParentAndCleanup(true); }),
                                  CallFunc::create([&] { ++after; })));
    other->runAction(Sequence::create(CallFunc::create([&] { scene->removeChild(other); }),
                                      CallFunc::create([&] { ++after; })));
    tick(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

// Ticks while stopped are dropped, not saved up: after the restart one tick gives one run, not
// six.
TEST_F(FrameOrderTest, StoppedLoopDoesNothingAndRestarts) {
    Scene* scene = runEmptyScene();
    int runs = 0;
    scene->schedule("u", [&](float) { ++runs; });
    Director::shared().stopAnimation();
    tick(5);
    EXPECT_EQ(runs, 0);
    Director::shared().startAnimation();
    tick(1);
    EXPECT_EQ(runs, 1);
}
