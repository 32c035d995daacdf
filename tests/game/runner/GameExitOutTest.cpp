// The exit toast on the title scene, opened and closed by direct calls (no
// button opens it): one at a time, modal while present, cancel sliding it
// away for good, sure ending the app.
#include <gtest/gtest.h>

#include "RunnerHomeFixture.h"
#include "runner/GameExitOut.h"
#include "runner/GameStageFirst.h"
#include "runner/GameVaskCover.h"
#include "runner/RunnerState.h"
#include "scene/Menu.h"

namespace {

using engine::Vec2;

// A layer beneath the toast that takes every touch offered to it.
class TouchRecorder : public engine::Layer {
public:
    // The layer is autoreleased, so the caller must add it to a node to keep it. OneByOne mode is
    // what delivers touches through the single-touch touchBegan below.
    static TouchRecorder* create() {
        auto* layer = new TouchRecorder();
        layer->autorelease();
        layer->setTouchMode(engine::TouchMode::OneByOne);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Counts the touch and claims it by returning true. The count is therefore the number of
    // touches that got past whatever lies above this layer.
    bool touchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class GameExitOutTest : public RunnerHomeFixture {
protected:
    // Twenty ticks let the drop finish, so callers see the content at rest. The result is null if
    // no toast opened, which callers using it must assert.
    GameExitOut* openToast() {
        home->openOutLayer();
        tick(20);
        return home->exitOut();
    }
    // Looks only in the first menu among the content's children. The cast is unchecked, so the tag
    // must belong to a menu item; content() must be non-null, which holds once the toast has
    // entered the scene.
    engine::MenuItem* button(GameExitOut* toast, int tag) {
        for (engine::Node* child : toast->content()->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(child))
                return static_cast<engine::MenuItem*>(menu->getChildByTag(tag));
        return nullptr;
    }
};

TEST_F(GameExitOutTest, OpenedTwiceThereIsOneToastDroppedIn) {
    openHome();
    GameExitOut* toast = openToast();
    ASSERT_NE(toast, nullptr);
    // A second open while the first toast is present must keep the same object. The pointer check
    // rules out a replacement, and the count below rules out a second one added beside it.
    home->openOutLayer();
    tick();
    EXPECT_EQ(home->exitOut(), toast);
    int toasts = 0;
    for (engine::Node* child : home->getChildren()) toasts += dynamic_cast<GameExitOut*>(child) != nullptr;
    EXPECT_EQ(toasts, 1);
    EXPECT_EQ(toast->content()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(home->getChildren().back(), toast) << "on top";
}

TEST_F(GameExitOutTest, WhileItIsThereNothingBeneathIsReached) {
    openHome();
    TouchRecorder* beneath = TouchRecorder::create();
    // Added before the toast opens, so it lies above the title's three layers but beneath the
    // toast.
    home->addChild(beneath);
    harness::tap(Vec2(700, 50));
    ASSERT_EQ(beneath->touches, 1) << "before the toast a touch gets there";
    openToast();
    GameVaskCover* cover = home->cover();
    EXPECT_FALSE(cover->startButton()->isEnabled());
    EXPECT_FALSE(cover->musicButton()->isEnabled());

    // These are taps at screen points rather than direct presses, so they also test that the toast
    // stops touches on their way down.
    harness::tap(harness::worldCentre(cover->musicButton()));
    harness::tap(harness::worldCentre(cover->startButton()));
    harness::tap(Vec2(700, 50));  // outside the toast's buttons
    // The key must be absent, not merely false: pressing the music button would have stored a
    // value.
    EXPECT_FALSE(store.contains(kKeyIsMusicOn));
    EXPECT_EQ(home->stageChoice()->getPositionX(), 800) << "start was not reached";
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(beneath->touches, 1);

    harness::backKey();
    EXPECT_EQ(clicks(), 1) << "the Back key only clicks";
    EXPECT_EQ(host->exitGameCalls, 0);
    EXPECT_FALSE(logged("pay---->click cExitGame"));
}

TEST_F(GameExitOutTest, CancelSlidesItUpAndRemovesItThenAnotherOpens) {
    openHome();
    GameExitOut* toast = openToast();
    // Holds a reference across the removal, so that the content's final position and the null
    // parent can still be read.
    engine::RefPtr<GameExitOut> hold(toast);
    ASSERT_TRUE(harness::pressMenuItem(button(toast, GameExitOut::kCancelTag)));
    EXPECT_EQ(clicks(), 0) << "the toast's buttons play no click";
    EXPECT_TRUE(home->cover()->startButton()->isEnabled()) << "the cover is on from the start of the slide";
    tick(20);
    EXPECT_EQ(toast->content()->getPositionY(), GameExitOut::kHiddenY);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_EQ(home->exitOut(), nullptr);
    // Lets the first toast go before another opens; the raw pointer is not used after this.
    hold = engine::RefPtr<GameExitOut>();

    harness::backKey();
    EXPECT_EQ(host->exitGameCalls, 1) << "the cover's Back key acts again";
    GameExitOut* again = openToast();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->content()->getPosition(), Vec2(0, 0));
}

TEST_F(GameExitOutTest, CloseWithoutAToastAndSlidingBeforeEnteringDoNothing) {
    openHome();
    home->closeOutLayer();
    tick();
    EXPECT_EQ(home->exitOut(), nullptr);

    // This toast is never added to a scene, so it has no content yet. Both slides have to cope
    // with that null, and the cover must stay enabled.
    GameExitOut* loose = GameExitOut::create();
    loose->comein();
    loose->backout();
    EXPECT_EQ(loose->content(), nullptr);
    EXPECT_TRUE(home->cover()->startButton()->isEnabled());
}

TEST_F(GameExitOutTest, SureAsksTheAppToEnd) {
    openHome();
    // The director is shared, so a request already pending would let the last check pass without
    // the button doing anything.
    ASSERT_FALSE(engine::Director::shared().isEndRequested());
    GameExitOut* toast = openToast();
    ASSERT_TRUE(harness::pressMenuItem(button(toast, GameExitOut::kSureTag)));
    EXPECT_TRUE(engine::Director::shared().isEndRequested());
}

}  // namespace
