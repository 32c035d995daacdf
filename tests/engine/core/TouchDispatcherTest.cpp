// Who gets a touch, in which order, and when nobody does.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Harness.h"
#include "InputProbe.h"
#include "core/Director.h"
#include "core/Input.h"
#include "core/TouchDispatcher.h"
#include "core/Transitions.h"
#include "scene/Scene.h"

using namespace engine;
using Log = InputProbe::Log;

// Runs an empty scene and gives the probes one shared log. As they all append to the same list,
// comparing it checks the order between delegates as well as what each one received.
class TouchDispatcherTest : public EngineFixture {
protected:
    Log log;
    Scene* scene = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    // A touch-enabled probe added to parent (the scene by default).
    InputProbe* probe(const std::string& name, TouchMode mode = TouchMode::OneByOne, Node* parent = nullptr) {
        // Touch is enabled before the probe joins the tree, so it registers as it enters the
        // running scene. The order of probe() calls is therefore the order of registration that
        // the tests rely on.
        InputProbe* p = InputProbe::create(&log, name, mode);
        p->setTouchEnabled(true);
        (parent ? parent : scene)->addChild(p);
        return p;
    }
    // One full gesture. The harness calls deliver their events before they return, so a test can
    // read the log right after.
    void press() {
        harness::touchDown(Vec2(10, 10));
        harness::touchMove(Vec2(12, 30));
        harness::touchUp(Vec2(12, 30));
    }
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstThenMostRecentFirst) {
    InputProbe* a = probe("a");
    // The one-by-one probes must not swallow here, or the first to claim the touch would end the
    // chain and the order could not be seen.
    a->setSwallowsTouches(false);
    InputProbe* b = probe("b");
    b->setSwallowsTouches(false);
    probe("all", TouchMode::AllAtOnce);
    InputProbe* urgent = probe("urgent");
    urgent->setSwallowsTouches(false);
    // The priority changes when the probe is already registered, so the dispatcher has to move it
    // and not just insert it in the right place.
    urgent->setTouchPriority(-5);
    InputProbe* late = probe("late");
    late->setSwallowsTouches(false);
    late->setTouchPriority(5);
    harness::touchDown(Vec2(10, 10));
    // Priority -5 comes first and 5 last. In between, the three of equal priority answer in
    // reverse order of adding: all, b, a. The star marks a probe in the all-at-once mode.
    EXPECT_EQ(log, (Log{"urgent began", "all began*", "b began", "a began", "late began"}));
}

TEST_F(TouchDispatcherTest, SwallowingClaimHidesTheTouchFromLowerDelegates) {
    struct Case {
        bool upperClaims, upperSwallows;
        Log expected;
    };
    // Swallowing counts only together with a claim. In the last case upper would swallow but does
    // not claim, so the touch goes on to lower and upper hears no more of it.
    const Case cases[] = {
        {true, true, {"upper began", "upper moved", "upper ended"}},
        {true, false, {"upper began", "lower began", "upper moved", "lower moved", "upper ended", "lower ended"}},
        {false, true, {"upper began", "lower began", "lower moved", "lower ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "claims " << c.upperClaims << " swallows " << c.upperSwallows);
        log.clear();
        scene->removeAllChildren();
        // Added first, so that upper is the more recent one and is asked before it.
        probe("lower");
        InputProbe* upper = probe("upper");
        upper->claims = c.upperClaims;
        upper->setSwallowsTouches(c.upperSwallows);
        press();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TouchDispatcherTest, OnlyThoseThatTookTheTouchDownSeeItsMovesAndEnd) {
    InputProbe* declines = probe("declines");
    declines->claims = false;
    probe("standard", TouchMode::AllAtOnce);
    harness::touchDown(Vec2(10, 10));
    // Registered while the touch is down: sees none of it.
    probe("newcomer");
    harness::touchMove(Vec2(11, 11));
    harness::touchUp(Vec2(11, 11));
    // The newcomer would be first in line by age, yet it logs nothing. The probe that declined saw
    // the touch go down but gets neither the move nor the end.
    EXPECT_EQ(log, (Log{"standard began*", "declines began", "standard moved*", "standard ended*"}));
}

TEST_F(TouchDispatcherTest, HiddenOrNotRunningDelegatesTakeNoTouches) {
    struct Case {
        const char* what;
        // Gets the probe and its parent, so that a case can change either of them.
        std::function<void(Layer*, Node*)> setUp;
    };
    const Case cases[] = {
        {"hidden itself", [](Layer* l, Node*) { l->setVisible(false); }},
        {"hidden parent", [](Layer*, Node* parent) { parent->setVisible(false); }},
        {"removed", [](Layer* l, Node*) { l->removeFromParent(); }},
        {"touch off", [](Layer* l, Node*) { l->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        scene->removeAllChildren();
        Node* parent = Node::create();
        scene->addChild(parent);
        // Both modes are tried under the same parent, so the single check below covers the two
        // ways of delivery.
        for (TouchMode mode : {TouchMode::OneByOne, TouchMode::AllAtOnce}) c.setUp(probe("p", mode, parent), parent);
        press();
        EXPECT_EQ(log, Log{});
    }
}

TEST_F(TouchDispatcherTest, HidingTheClaimerCancelsItsTouchOnce) {
    InputProbe* p = probe("p");
    harness::touchDown(Vec2(10, 10));
    // The probe has claimed the touch by now, so it is owed an ending. It gets a cancel in place
    // of the move, and the later touch up adds nothing more.
    p->setVisible(false);
    harness::touchMove(Vec2(11, 11));
    harness::touchUp(Vec2(11, 11));
    EXPECT_EQ(log, (Log{"p began", "p cancelled"}));
}

TEST_F(TouchDispatcherTest, EnabledBeforeEnteringRegistersOnEnterAndAgainOnReEnter) {
    InputProbe* first = InputProbe::create(&log, "first");
    first->setTouchEnabled(true);
    first->setSwallowsTouches(false);
    // Enabling touch outside a running scene only records the wish; registration waits until the
    // node enters.
    EXPECT_FALSE(TouchDispatcher::shared().isRegistered(first));
    // Keeps the probe alive once the tree has let go of it, since it is added a second time below.
    RefPtr<InputProbe> hold(first);
    scene->addChild(first);
    InputProbe* second = probe("second");
    second->setSwallowsTouches(false);
    harness::tap(Vec2(5, 5));
    EXPECT_EQ(log, (Log{"second began", "first began", "second ended", "first ended"}));

    first->removeFromParent();
    // Leaving the tree takes the probe out of the dispatcher, so entering again is a new
    // registration that puts it ahead of second.
    EXPECT_FALSE(TouchDispatcher::shared().isRegistered(first));
    scene->addChild(first);  // now the most recent
    log.clear();
    harness::touchDown(Vec2(5, 5));
    EXPECT_EQ(log, (Log{"first began", "second began"}));
}

TEST_F(TouchDispatcherTest, ScreenMayRegisterItselfWithItsOwnPriority) {
    struct Custom : public Layer {
        Log* out = nullptr;
        static Custom* make(Log* l) {
            // The new object is handed to the autorelease pool, so a caller who wants to keep it
            // has to retain it, here by adding it to the scene.
            auto* c = new Custom();
            c->autorelease();
            c->out = l;
            return c;
        }
        // Replaces the default registration: the layer enters itself as a targeted delegate that
        // swallows, at whatever priority it has at that moment.
        void registerWithTouchDispatcher() override {
            TouchDispatcher::shared().addTargetedDelegate(this, getTouchPriority(), true);
        }
        bool touchBegan(Touch*) override {
            out->push_back("custom began");
            return true;
        }
    };
    probe("plain")->setTouchPriority(-1);
    Custom* c = Custom::make(&log);
    // Set before the layer enters the scene, because the registration reads the priority then.
    // With -2 it comes ahead of the plain probe at -1, and as it claims and swallows, that probe
    // logs nothing.
    c->setTouchPriority(-2);
    c->setTouchEnabled(true);
    scene->addChild(c);
    harness::touchDown(Vec2(5, 5));
    EXPECT_EQ(log, (Log{"custom began"}));
}

TEST_F(TouchDispatcherTest, RemovingOrAddingDelegatesDuringDispatchIsSafe) {
    InputProbe* lower = probe("lower");
    InputProbe* upper = probe("upper");
    // As upper declines, the touch would normally go on to lower. That lower stays silent can then
    // only come from its removal.
    upper->claims = false;
    InputProbe* added = nullptr;
    upper->onBegan = [&] {
        // Removes itself (the last reference goes) and the next in line, and
        // registers a new one.
        lower->removeFromParent();
        upper->removeFromParent();
        // The new probe registers in the middle of a dispatch. It must miss the touch already
        // under way and get the next one.
        added = probe("added");
    };
    tick();  // the pool lets go: the tree alone holds them
    harness::touchDown(Vec2(5, 5));
    harness::touchUp(Vec2(5, 5));
    // The touch up brings nothing either: upper and lower are gone, and the new probe never took
    // this touch down.
    EXPECT_EQ(log, (Log{"upper began"}));
    log.clear();
    harness::tap(Vec2(5, 5));
    EXPECT_EQ(log, (Log{"added began", "added ended"}));
    ASSERT_NE(added, nullptr);
}

TEST_F(TouchDispatcherTest, HandlerReplacingTheSceneIsSafe) {
    InputProbe* p = probe("p");
    p->onBegan = [] { Director::shared().replaceScene(Scene::create()); };
    harness::tap(Vec2(5, 5));
    // The old scene goes away with the touch still down, and its probe logs neither an end nor a
    // cancel.
    EXPECT_EQ(log, (Log{"p began"}));
    // The new scene is empty, so a delegate still listed here would belong to the replaced one.
    EXPECT_TRUE(TouchDispatcher::shared().delegatesInOrder().empty());
}

TEST_F(TouchDispatcherTest, NoInputDuringATransition) {
    Scene* next = Scene::create();
    InputProbe* p = InputProbe::create(&log, "p");
    p->setTouchEnabled(true);
    p->setAccelerometerEnabled(true);
    p->setKeypadEnabled(true);
    next->addChild(p);
    Director::shared().replaceScene(TransitionFade::create(0.5f, next));
    tick();
    ASSERT_TRUE(Director::shared().isInTransition());
    // The probe is already running, so being on stage is not enough to get input; the transition
    // itself has to hold it back.
    ASSERT_TRUE(p->isRunning());
    harness::tap(Vec2(5, 5));
    harness::tilt(0.5, 0);
    harness::backKey();
    EXPECT_EQ(log, Log{});
    // Thirty more ticks outlast the half-second fade, as the next check confirms.
    tick(30);
    ASSERT_FALSE(Director::shared().isInTransition());
    harness::tap(Vec2(5, 5));
    harness::tilt(0.5, 0);
    harness::backKey();
    // One set of entries shows that the input during the fade was dropped and not kept for later.
    // The tilt of 0.5 is logged as 5.
    EXPECT_EQ(log, (Log{"p began", "p ended", "p tilt 5", "p back"}));
}

TEST_F(TouchDispatcherTest, PostedEventsRunAtTheNextTickNotBefore) {
    probe("p");
    postTouchBegan(0, Vec2(5, 5));
    postTouchEnded(0, Vec2(5, 5));
    // Posting only queues an event; no delegate is called before the tick, which then runs both in
    // the order posted.
    EXPECT_EQ(log, Log{});
    tick();
    EXPECT_EQ(log, (Log{"p began", "p ended"}));
}

TEST_F(TouchDispatcherTest, WindowTouchesAreConvertedToDesignPoints) {
    Director::shared().setFrameSize(1080, 1920);
    struct Where : public Layer {
        Vec2 began, ended, start;
        static Where* make() {
            auto* w = new Where();
            w->autorelease();
            return w;
        }
        bool touchBegan(Touch* t) override {
            began = t->location;
            return true;
        }
        void touchEnded(Touch* t) override {
            ended = t->location;
            start = t->startLocation;
        }
    };
    Where* w = Where::make();
    w->setTouchMode(TouchMode::OneByOne);
    w->setTouchEnabled(true);
    scene->addChild(w);
    postWindowTouchBegan(3, Vec2(100, 1920));
    postWindowTouchEnded(3, Vec2(1080, 0));
    tick();
    EXPECT_EQ(w->began, Vec2(50, 0));
    EXPECT_EQ(w->start, Vec2(50, 0));
    EXPECT_EQ(w->ended, Vec2(540, 960));
}

TEST_F(TouchDispatcherTest, BadTouchSequencesAreLoggedAndSurvived) {
    probe("p");
    // Touch 7 never went down, so its move is logged and reaches no delegate.
    postTouchMoved(7, Vec2(1, 1));
    postTouchBegan(0, Vec2(1, 1));
    // A second down for a touch that is already down cancels the first and starts afresh, which
    // gives the claimer a cancel and then a new began.
    postTouchBegan(0, Vec2(2, 2));
    postTouchEnded(0, Vec2(2, 2));
    // The touch is already up, so this second end must add nothing to the log.
    postTouchEnded(0, Vec2(2, 2));
    tick();
    EXPECT_EQ(log, (Log{"p began", "p cancelled", "p began", "p ended"}));
    EXPECT_TRUE(logged("touch 7 moved but is not down"));
    EXPECT_TRUE(logged("touch 0 went down while already down"));
    // No touch may be left behind as down, or the next touch with that number would start with a
    // cancel.
    EXPECT_EQ(TouchDispatcher::shared().touchesDown(), 0u);
}
