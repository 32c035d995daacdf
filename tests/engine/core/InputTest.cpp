// Tilt samples and the Back key: who gets them, in which order, and when.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Harness.h"
#include "InputProbe.h"
#include "core/Input.h"
#include "scene/Scene.h"

using namespace engine;
using Log = InputProbe::Log;

// Probes hold a plain pointer to log, so it must outlive any event delivered to them.
class InputTest : public EngineFixture {
protected:
    Log log;
    Scene* scene = nullptr;
    void SetUp() override {
        // The base set-up has to come first, since the empty scene is run on the engine it
        // prepares.
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    // The probe is autoreleased and has no owner yet, so a test must add it to a node or hold it
    // before the pool is next drained.
    InputProbe* listener(const std::string& name) {
        InputProbe* p = InputProbe::create(&log, name);
        p->setAccelerometerEnabled(true);
        p->setKeypadEnabled(true);
        return p;
    }
};

// The probes get z-orders 5 and 1 in the opposite sense to their registration, so the expected log
// shows that drawing order plays no part. Pausing a layer does not stop its input, whereas hiding,
// disabling or removing it does.
TEST_F(InputTest, EveryEnabledRunningLayerInRegistrationOrderHiddenOnesExcepted) {
    InputProbe* first = listener("first");
    scene->addChild(first, 5);  // enabled before entering: registers on enter
    InputProbe* paused = listener("paused");
    scene->addChild(paused, 1);
    paused->pauseSchedulerAndActions();
    InputProbe* hidden = listener("hidden");
    scene->addChild(hidden);
    hidden->setVisible(false);
    InputProbe* off = listener("off");
    scene->addChild(off);
    off->setAccelerometerEnabled(false);
    off->setKeypadEnabled(false);
    InputProbe* gone = listener("gone");
    scene->addChild(gone);
    gone->removeFromParent();
    InputProbe* outside = listener("outside");  // never in the running scene

    harness::tilt(0.3, 0.1);
    harness::backKey();
    // The probe logs x times 10 cut to an int, so 0.3 reads as "tilt 3".
    EXPECT_EQ(log, (Log{"first tilt 3", "paused tilt 3", "first back", "paused back"}));
    // Setting the enabled flags alone does not register a layer; it has to enter the running
    // scene.
    EXPECT_FALSE(InputDispatcher::shared().hasKeypadDelegate(outside));
}

TEST_F(InputTest, LeavingUnregistersAndEnteringAgainRegistersAtTheEnd) {
    InputProbe* a = listener("a");
    // Without this reference the removal could destroy the layer before it is added again.
    RefPtr<InputProbe> hold(a);
    scene->addChild(a);
    scene->addChild(listener("b"));
    a->removeFromParent();
    harness::backKey();
    EXPECT_EQ(log, (Log{"b back"}));
    scene->addChild(a);
    log.clear();
    harness::backKey();
    EXPECT_EQ(log, (Log{"b back", "a back"}));
}

// The first Back press makes the handler remove the listener due next and then its own layer, so
// the dispatcher must cope with its list changing during delivery. The log stays empty because
// next is gone before its turn, and the second press finds nobody.
TEST_F(InputTest, HandlerRemovingOthersOrItselfIsSafe) {
    struct Remover : public Layer {
        std::vector<Node*> victims;
        int backs = 0;
        static Remover* make() {
            auto* r = new Remover();
            r->autorelease();
            return r;
        }
        void keyBackClicked() override {
            ++backs;
            for (Node* v : victims) v->removeFromParent();
        }
    };
    Remover* r = Remover::make();
    r->setKeypadEnabled(true);
    scene->addChild(r);
    InputProbe* next = listener("next");
    scene->addChild(next);
    r->victims = {next, r};
    tick();  // the pool lets go: the tree alone holds them
    harness::backKey();
    harness::backKey();
    EXPECT_EQ(log, Log{});
}

// Posting only queues the sample: x is still 0 right after the call and changes with the tick. The
// values are exact in binary, so plain equality works.
TEST_F(InputTest, SampleValuesAndTimeArriveAsPosted) {
    struct Keeper : public Layer {
        Acceleration last;
        static Keeper* make() {
            auto* k = new Keeper();
            k->autorelease();
            return k;
        }
        void didAccelerate(const Acceleration& a) override { last = a; }
    };
    Keeper* k = Keeper::make();
    k->setAccelerometerEnabled(true);
    scene->addChild(k);
    postAcceleration(Acceleration{0.25, -0.5, -1, 2.5});
    EXPECT_EQ(k->last.x, 0);
    tick();
    EXPECT_EQ(k->last.x, 0.25);
    EXPECT_EQ(k->last.y, -0.5);
    EXPECT_EQ(k->last.z, -1);
    EXPECT_EQ(k->last.timestamp, 2.5);
}
