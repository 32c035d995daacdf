// The runner's bridge to its host class: each Pay operation logs its line,
// then the bridge calls the host and logs the method's name only when the
// host has it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "ScriptedHostSdk.h"
#include "runner/HostSdk.h"
#include "runner/Pay.h"

namespace {

class PayTest : public EngineFixture {
protected:
    // Not owned: HostSdk holds the object. The pointer is good until setCurrent() installs
    // something else, so it must not be read after that.
    ScriptedHostSdk* host = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        auto scripted = std::make_unique<ScriptedHostSdk>();
        // Taken before the move, which leaves the unique_ptr empty.
        host = scripted.get();
        HostSdk::setCurrent(std::move(scripted));
    }
    void TearDown() override {
        // Removes the scripted host so that the next test does not inherit its counters or its
        // missing flag.
        HostSdk::setCurrent(nullptr);
        EngineFixture::TearDown();
    }
};

// One operation with the two lines it must log. calls is a pointer to the counter member, so one
// loop can check a different counter for each case.
struct PayCase {
    const char* what;
    std::function<void(Pay&)> call;
    const char* payLine;
    const char* bridgeLine;
    int ScriptedHostSdk::*calls;
};

const PayCase kCases[] = {
    {"more games", [](Pay& p) { p.cMoreGame(); }, "pay---->click cMoreGame", "moreGame",
     &ScriptedHostSdk::moreGameCalls},
    {"exit", [](Pay& p) { p.cExitGame(); }, "pay---->click cExitGame", "exitGame", &ScriptedHostSdk::exitGameCalls},
    {"about", [](Pay& p) { p.cAbout(); }, "pay---->click about", "about", &ScriptedHostSdk::aboutCalls},
};

TEST_F(PayTest, EachOperationLogsThenCallsTheHostThenLogsTheMethod) {
    Pay* pay = Pay::getInstance();
    ASSERT_EQ(pay, Pay::getInstance());
    ASSERT_EQ(Pay::mPay, pay);
    for (const PayCase& c : kCases) {
        // Cleared per case so that the whole log can be compared, which checks the order and rules
        // out extra lines.
        logLines.clear();
        c.call(*pay);
        EXPECT_EQ(logLines, (std::vector<std::string>{c.payLine, c.bridgeLine})) << c.what;
        // Stays at 1 without a reset because each case has a counter of its own.
        EXPECT_EQ(host->*c.calls, 1) << c.what;
    }
}

TEST_F(PayTest, AMissingMethodIsCalledForButNothingMoreHappens) {
    host->missing = true;
    for (const PayCase& c : kCases) {
        logLines.clear();
        c.call(*Pay::getInstance());
        EXPECT_EQ(logLines, std::vector<std::string>{c.payLine}) << c.what;
        // The call is still attempted and counted. What a missing method takes away is the second
        // log line.
        EXPECT_EQ(host->*c.calls, 1) << c.what;
    }
    // With no method to ask, the answer falls to false.
    EXPECT_FALSE(Pay::getInstance()->getMusicOn());
}

TEST_F(PayTest, TheMusicQuestionIsTheHostsAnswer) {
    for (bool on : {true, false}) {
        host->musicOn = on;
        logLines.clear();
        EXPECT_EQ(Pay::getInstance()->getMusicOn(), on);
        // One line only: unlike the other operations, the question does not log the bridge's
        // method name.
        EXPECT_EQ(logLines, std::vector<std::string>{"pay---->getMusicOn"});
    }
    // Two questions, two calls, so the answer is not cached.
    EXPECT_EQ(host->musicCalls, 2);
}

TEST_F(PayTest, WithoutAHostTheStandInLogsEachCallAndAnswersMusicOn) {
    // This destroys the scripted host, so host is not used below. The bridge functions are called
    // without Pay, hence no pay lines, and isOpenMusic() adds no line either.
    HostSdk::setCurrent(nullptr);
    logLines.clear();
    exitGame();
    moreGame();
    about();
    EXPECT_TRUE(isOpenMusic());
    EXPECT_EQ(logLines, (std::vector<std::string>{"HostSdk.exitGame", "exitGame", "HostSdk.moreGame", "moreGame",
                                                  "HostSdk.about", "about"}));
    HostSdk::setCurrent(std::make_unique<StandInHostSdk>(false));
    EXPECT_FALSE(isOpenMusic());
}

}  // namespace
