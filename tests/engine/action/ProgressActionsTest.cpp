// The progress-timer actions: from the current or a given value to the
// target, ending exactly on their last frame, zero durations, reversal, and
// running harmlessly on a node that is no progress timer.
#include "action/ProgressActions.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "action/Actions.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// Each test starts with an empty running scene holding one progress timer, so an action run on the
// timer advances as tick() steps the frames. The scene is made only after EngineFixture::SetUp.
class ProgressActionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
        timer = ProgressTimer::create(Sprite::create());
        scene->addChild(timer);
    }
    Scene* scene = nullptr;
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressActionsTest, ProgressToStartsFromTheCurrentValueAndEndsExactlyOnItsLastFrame) {
    timer->setPercentage(10.1f);
    timer->runAction(ProgressTo::create(0.5f, 33.3f));  // 30 frames
    timer->setPercentage(20.1f);                          // the start is taken on the first frame
    tick(15);
    // After 15 of 30 frames the value is halfway from 20.1 to 33.3, which is 26.7. A start taken
    // when the action was created or run would give 10.1 + 23.2 / 2 = 21.7 instead.
    EXPECT_NEAR(timer->getPercentage(), 20.1f + (33.3f - 20.1f) / 2, 1e-4);
    tick(14);
    EXPECT_LT(timer->getPercentage(), 33.3f);
    tick(1);
    // Equality is exact here, without a tolerance: adding up float steps could end a rounding
    // error away from 33.3.
    EXPECT_EQ(timer->getPercentage(), 33.3f);
    EXPECT_EQ(timer->numberOfRunningActions(), 0);
}

TEST_F(ProgressActionsTest, ProgressFromToSetsItsOwnStartAndItsReverseRunsBack) {
    // 55 is neither end of the action. Starting at 100, the first of 30 frames gives 96.67;
    // starting at the timer's own value would give about 53.2.
    timer->setPercentage(55);
    timer->runAction(ProgressFromTo::create(0.5f, 100, 0));
    tick(1);
    EXPECT_NEAR(timer->getPercentage(), 100 - 100.0f / 30, 1e-4);
    tick(29);
    EXPECT_EQ(timer->getPercentage(), 0);

    // The reverse swaps the two ends, running from 87.5 to 12.5, and keeps the length of 12
    // frames.
    FiniteTimeAction* back = ProgressFromTo::create(0.2f, 12.5f, 87.5f)->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getFrames(), 12);
    timer->runAction(back);
    tick(12);
    EXPECT_EQ(timer->getPercentage(), 12.5f);
}

TEST_F(ProgressActionsTest, ZeroDurationActsAtOnceAndAnEndCallbackSeesTheTarget) {
    timer->runAction(ProgressTo::create(0, 40));
    tick(1);
    EXPECT_EQ(timer->getPercentage(), 40);

    // -1 is no value the timer takes here, so a callback that never ran cannot pass. It must run
    // within the same 12 frames and already see the final 100.
    float seen = -1;
    timer->runAction(Sequence::create(ProgressTo::create(0.2f, 100),
                                      CallFunc::create([&] { seen = timer->getPercentage(); })));
    tick(12);
    EXPECT_EQ(seen, 100);
}

TEST_F(ProgressActionsTest, OnAnotherNodeTheyDoNothingAndStillEnd) {
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    plain->runAction(ProgressFromTo::create(0.1f, 0, 50));
    // 0.1 s is 6 frames. A plain node has no percentage to look at, so the test can only see that
    // both actions finish and are removed.
    tick(6);
    EXPECT_EQ(plain->numberOfRunningActions(), 0);
}

}  // namespace
