// The host-activity port and the native entry: the stand-in host and the
// scripted one, and the revive reports moved onto the frame thread in order,
// from any thread, to the handler registered when the frame runs, logged
// when none is.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "ScriptedActivity.h"
#include "app/Activity.h"
#include "app/NativeEntry.h"
#include "core/Director.h"
#include "core/EventQueue.h"

namespace {

// Leaves the process-wide activity, handlers, queue and log as it found them.
class PlatformState : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so an event left by an earlier test would be
    // counted by pending() and run by runPending() here.
    void SetUp() override {
        engine::EventQueue::shared().clear();
        engine::setLogEcho(false);
        // The sink holds a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // Registered handlers capture the fixture or a test's local variables, so none may stay
        // behind once the test is over.
        setReviveHandlers({}, {});
        Activity::setCurrent(nullptr);
        engine::EventQueue::shared().clear();
        engine::setLogSink({});
        engine::setLogEcho(true);
    }
    // One entry per line given to the sink, in order. Tests compare the whole vector, so an extra
    // line fails them as surely as a missing one.
    std::vector<std::string> logged;
};

// ---- stand-ins -------------------------------------------------------------

using ActivityTest = PlatformState;

TEST_F(ActivityTest, DefaultIsTheStandInWithSoundOnAndNullRestoresIt) {
    Activity::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<StandInActivity*>(&Activity::current()), nullptr);
    // Comparing with an engaged optional matters: an answer of false would also pass a plain
    // has-a-value check.
    EXPECT_EQ(Activity::current().gameStart(), std::optional<bool>(true));

    auto scripted = std::make_unique<ScriptedActivity>(false);
    // The address is taken before the move, since the unique_ptr is null afterwards. It serves
    // only for the identity check below.
    ScriptedActivity* raw = scripted.get();
    Activity::setCurrent(std::move(scripted));
    EXPECT_EQ(&Activity::current(), raw);

    Activity::setCurrent(nullptr);
    EXPECT_NE(dynamic_cast<StandInActivity*>(&Activity::current()), nullptr);
}

TEST_F(ActivityTest, StandInAnswersItsSwitchAndLogsVibration) {
    for (bool sound : {true, false}) {
        StandInActivity standIn(sound);
        EXPECT_EQ(standIn.gameStart(), std::optional<bool>(sound)) << "sound " << sound;
    }
    StandInActivity standIn(false);
    EXPECT_TRUE(standIn.vibrate());
    // Exact equality also shows that the gameStart() calls in the loop above logged nothing.
    EXPECT_EQ(logged, std::vector<std::string>{"vibrate"});
}

TEST_F(ActivityTest, StandInsExitEndsTheAppAndNothingElseDoes) {
    engine::Director& director = engine::Director::shared();
    // The end request lives in the shared director, so one left from before would fail the
    // EXPECT_FALSE below. The closing reset keeps this test's own request from reaching later
    // tests.
    director.reset();
    StandInActivity standIn;
    EXPECT_TRUE(standIn.vibrate());
    EXPECT_TRUE(standIn.moreGame());
    EXPECT_FALSE(director.isEndRequested());
    EXPECT_TRUE(standIn.exitGame());
    EXPECT_TRUE(director.isEndRequested());
    EXPECT_EQ(logged, (std::vector<std::string>{"vibrate", "moreGame", "exitGame"}));
    director.reset();
}

TEST_F(ActivityTest, ScriptedAnswersAsToldAndCountsEveryCall) {
    const std::optional<bool> answers[] = {true, false, std::nullopt};
    for (const auto& answer : answers) {
        ScriptedActivity scripted(answer);
        EXPECT_EQ(scripted.gameStart(), answer);
        // Asking again shows that an answer is not used up by being given; the count reaches 2 for
        // each instance.
        EXPECT_EQ(scripted.gameStart(), answer);
        EXPECT_EQ(scripted.gameStartCalls(), 2);
    }

    ScriptedActivity scripted;
    EXPECT_TRUE(scripted.vibrate());
    scripted.setVibrateMissing(true);
    EXPECT_FALSE(scripted.vibrate());
    EXPECT_EQ(scripted.vibrateCalls(), 2) << "a call to a missing Vibrate is still counted";

    scripted.setAnswer(std::nullopt);
    EXPECT_EQ(scripted.gameStart(), std::nullopt);
    EXPECT_TRUE(logged.empty()) << "stand-ins leave logging to their caller";
}

// ---- native entry ------------------------------------------------------------

class NativeEntryTest : public PlatformState {
protected:
    // Both handlers append to one vector, so the order between successes and cancels is recorded
    // along with each value.
    void recordHandlers() {
        setReviveHandlers([this](int v) { calls.push_back("success " + std::to_string(v)); },
                          [this](int v) { calls.push_back("cancel " + std::to_string(v)); });
    }
    std::vector<std::string> calls;
};

TEST_F(NativeEntryTest, ReportsWaitForTheFrameThenArriveInOrderUnchanged) {
    recordHandlers();
    nativeSuccess0(7);
    nativeCancel0(INT_MIN);
    nativeSuccess0(INT_MAX);
    nativeCancel0(0);
    nativeSuccess0(-1);
    EXPECT_TRUE(calls.empty());
    // Five reports make five events: repeated reports of the same kind are not merged.
    EXPECT_EQ(engine::EventQueue::shared().pending(), 5u);

    engine::EventQueue::shared().runPending();
    const std::vector<std::string> expected = {"success 7", "cancel -2147483648", "success 2147483647",
                                               "cancel 0", "success -1"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(engine::EventQueue::shared().pending(), 0u);
}

TEST_F(NativeEntryTest, ReportFromAnotherThreadRunsOnTheFrameThread) {
    std::thread::id ranOn;
    setReviveHandlers([&ranOn](int) { ranOn = std::this_thread::get_id(); }, {});
    // join() ends the other thread before ranOn is read, so there is no race, and the report is
    // already queued by then.
    std::thread([] { nativeSuccess0(3); }).join();
    // A default-constructed id stands for no thread, so equality means the handler has not run
    // yet.
    EXPECT_EQ(ranOn, std::thread::id());

    engine::EventQueue::shared().runPending();
    // The test's thread plays the frame thread because it is the one that calls runPending().
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(NativeEntryTest, HandlerIsTheOneRegisteredWhenTheFrameRuns) {
    nativeCancel0(4);
    recordHandlers();
    engine::EventQueue::shared().runPending();
    EXPECT_EQ(calls, std::vector<std::string>{"cancel 4"});
}

TEST_F(NativeEntryTest, WithoutHandlersReportsAreLoggedNotLost) {
    // Registering first and then passing empty functions shows that empty ones unregister, rather
    // than leave the old handlers in place.
    recordHandlers();
    setReviveHandlers({}, {});
    nativeSuccess0(5);
    nativeCancel0(-2);
    engine::EventQueue::shared().runPending();
    EXPECT_TRUE(calls.empty());
    const std::vector<std::string> expected = {"nativeSuccess0 5: no handler", "nativeCancel0 -2: no handler"};
    EXPECT_EQ(logged, expected);
}

// The handlers are replaced from inside a running handler. Both reports are queued beforehand: 1
// reaches the first lambda, which installs the recording pair, and 2 then finds that pair, giving
// "first 1" and "success 2".
TEST_F(NativeEntryTest, HandlerMayReplaceTheHandlers) {
    setReviveHandlers(
        [this](int v) {
            calls.push_back("first " + std::to_string(v));
            recordHandlers();
        },
        {});
    nativeSuccess0(1);
    nativeSuccess0(2);
    engine::EventQueue::shared().runPending();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "success 2"}));
}

}  // namespace
