// The in-race achievement popup after its start: its three phases (bar out,
// name with the reward paid, bar folding), the record written at its end,
// popups of achievements done together following in index order, a popup
// finishing under the pause overlay, a popup cut off by leaving the race,
// and a popup index that is no achievement.
#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/Chengjiu.h"
#include "race/Daoju.h"
#include "race/Money.h"
#include "RaceFixture.h"
#include "core/EventQueue.h"

namespace {

// What a popup shows on screen, read from sprite visibility and not from any state the race
// stores. A full run passes through Sliding, Name and Folding and ends in Idle.
enum class Phase { Idle, Sliding, Name, Folding };

const char* phaseName(Phase p) {
    switch (p) {
        case Phase::Idle: return "idle";
        case Phase::Sliding: return "sliding";
        case Phase::Name: return "name";
        case Phase::Folding: return "folding";
    }
    return "?";
}

using Paid = std::pair<int, int>;  // achievement, coins paid

}  // namespace

// A running race whose boat cannot be destroyed and whose coins and items
// are taken away before every frame, so only the popups change the coins.
class RacePopup : public RaceFixture {
protected:
    GameScene* race = nullptr;
    Hero* boat = nullptr;

    void SetUp() override {
        RaceFixture::SetUp();
        // With no achievement done and every announcement flag at 1, a case makes a popup due by
        // setting a single isChengjiu entry.
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        std::fill(std::begin(GameScene::isxianshiChenjiu), std::end(GameScene::isxianshiChenjiu), 1);
    }

    void begin() {
        // Cleared first so the check after the start proves that this race's countdown set it, not
        // an earlier race in the same test.
        GameScene::isDIanhua = 0;
        race = startRunningRace();
        ASSERT_NE(race, nullptr);
        boat = GameScene::bird0;
        ASSERT_EQ(GameScene::isDIanhua, 1) << "the countdown ended";
        Hero::maxBlood = boat->blood = boat->showBlood = 1e9f;
    }
    void step() {
        // Must come before the tick: a coin still visible could be picked up in that frame and be
        // mistaken for a popup's payment.
        for (Money* m : race->moneyArray) m->setVisible(false);
        for (Daoju* d : race->daojuArray) d->setVisible(false);
        tick();
    }
    // Tests the phases from last to first, so a sprite still showing from an earlier phase cannot
    // mask a later one. The index is checked before the name is looked up because it is -1 between
    // popups and only 0 to 18 have names.
    Phase phase() const {
        const int i = race->popupIndex;
        const bool name = i >= 0 && i < 19 && race->achievementNames[i]->isVisible();
        if (race->popupShines[1]->isVisible()) return Phase::Folding;
        if (race->popupShines[0]->isVisible() && name) return Phase::Name;
        if (race->popupBoard->isVisible()) return Phase::Sliding;
        return Phase::Idle;
    }
    // Steps until no popup is due or running (bounded), recording each
    // popup's payment.
    std::vector<Paid> runPopups(int maxFrames = 1500) {
        std::vector<Paid> paid;
        for (int f = 0; f < maxFrames; ++f) {
            const int coins = GameScene::moneys;
            step();
            // The index is read after the step, so a payment is credited to the popup that is
            // current at the end of the paying frame.
            if (GameScene::moneys != coins) paid.emplace_back(race->popupIndex, GameScene::moneys - coins);
            // An index of -1 alone is not the end, since the next popup may be due but not yet
            // started.
            if (race->popupIndex == -1 && !due()) break;
        }
        return paid;
    }
    // Due means done and not yet announced, with both flags exactly 1; an isChengjiu value of 2
    // does not count.
    bool due() const {
        for (int i = 0; i < 19; ++i)
            if (Chengjiu::isChengjiu[i] == 1 && GameScene::isxianshiChenjiu[i] == 1) return true;
        return false;
    }
    // The assertion ends only this helper, not the calling test, and it also fails when no popup
    // starts within 200 frames, as the index is then still -1.
    void stepUntilPopup(int achievement) {
        for (int f = 0; f < 200 && race->popupIndex == -1; ++f) step();
        ASSERT_EQ(race->popupIndex, achievement);
    }
};

TEST_F(RacePopup, SlidesOutShowsTheNameWhilePayingFoldsAwayAndWritesTheRecord) {
    begin();
    Chengjiu::isChengjiu[3] = 1;
    stepUntilPopup(3);
    const int coinsBefore = GameScene::moneys;
    const int raceCoinsBefore = GameScene::levelMoney;

    // Holds only changes of phase, starting with the current one, so a phase that flickers or
    // comes back would add an entry and fail the comparison.
    std::vector<Phase> phases{phase()};
    for (int f = 0; f < 600 && race->popupIndex != -1; ++f) {
        step();
        if (phase() != phases.back()) {
            phases.push_back(phase());
            if (phase() == Phase::Name) {
                EXPECT_EQ(GameScene::moneys, coinsBefore + 100) << "paid when the name shows";
                EXPECT_EQ(GameScene::levelMoney, raceCoinsBefore + 100);
                EXPECT_EQ(race->popupShines[0]->numberOfRunningActions(), 1);
            }
        }
    }
    std::vector<const char*> names;
    for (Phase p : phases) names.push_back(phaseName(p));
    EXPECT_EQ(names, (std::vector<const char*>{"sliding", "name", "folding", "idle"}));
    EXPECT_FALSE(race->popupBackdrop->isVisible());
    EXPECT_FALSE(race->popupBoard->isVisible());
    EXPECT_EQ(race->popupIndex, -1);
    EXPECT_EQ(GameScene::isxianshiChenjiu[3], 0);
    EXPECT_EQ(GameScene::moneys, coinsBefore + 100) << "paid once";

    const std::vector<int32_t> record = recordOnDisk();
    ASSERT_EQ(record.size(), static_cast<size_t>(Shop::kSlotCount));
    // Slot 1 of the record holds the coins, slots from 90 the done flags and slots from 110 the
    // announcement flags, so achievement 3 is read at 93 and 113.
    EXPECT_EQ(record[1], GameScene::moneys);
    EXPECT_EQ(record[110 + 3], 0);
    EXPECT_EQ(record[90 + 3], 1);

    // Announced once per install: never again in this race.
    for (int f = 0; f < 60; ++f) step();
    EXPECT_EQ(race->popupIndex, -1);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

struct TogetherCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and can only
    // change static state.
    void (*complete)();
    std::vector<Paid> paid;
};

// In the second case the rewards feed the marks: 10 pays 10000, which completes 5 and 6; 5 then
// pays 100, and the total of 10100 completes 13. After 6 and 13 the race holds 11300, short of the
// twenty thousand mark, so the chain stops.
const TogetherCase kTogether[] = {
    // Every coin mark passed at once: 14 and 15 share one test, 14 goes first.
    {"AllCoinMarksAtOnce", [] { GameScene::levelMoney = 100001; },
     {{5, 100}, {6, 1000}, {7, 5000}, {13, 200}, {14, 500}, {15, 2000}}},
    // The reward of 10 lifts the race's coins past 1000, 5000 and 10000.
    {"TheRewardOf10CompletesCoinMarks", [] { Chengjiu::isChengjiu[10] = 1; },
     {{10, 10000}, {5, 100}, {6, 1000}, {13, 200}}},
};

class RacePopupsTogether : public RacePopup, public ::testing::WithParamInterface<TogetherCase> {};

TEST_P(RacePopupsTogether, FollowOneAfterTheOtherInIndexOrder) {
    begin();
    // The coin marks depend on the exact race total, so the case must start from zero.
    GameScene::levelMoney = 0;
    GetParam().complete();
    EXPECT_EQ(runPopups(), GetParam().paid);
    EXPECT_EQ(race->popupIndex, -1);
    for (const Paid& p : GetParam().paid) EXPECT_EQ(GameScene::isxianshiChenjiu[p.first], 0) << p.first;
}

INSTANTIATE_TEST_SUITE_P(Achievements, RacePopupsTogether, ::testing::ValuesIn(kTogether),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RacePopup, ARunningPopupFinishesUnderThePauseButNoNewOneStarts) {
    begin();
    Chengjiu::isChengjiu[0] = 1;
    Chengjiu::isChengjiu[1] = 1;
    stepUntilPopup(0);
    const int coinsBefore = GameScene::moneys;
    // Posted, not called directly, so the pause runs from the event queue during the steps that
    // follow.
    engine::EventQueue::shared().post([this] { race->callbackPause(); });
    // A fixed number of frames is needed here: achievement 1 stays due under the pause, so
    // runPopups would not stop early.
    for (int f = 0; f < 300; ++f) step();
    ASSERT_NE(race->getParent()->getChildByTag(GameScene::kPauseOverlayTag), nullptr);
    EXPECT_EQ(GameScene::moneys, coinsBefore + 100);
    EXPECT_EQ(GameScene::isxianshiChenjiu[0], 0);
    EXPECT_EQ(recordOnDisk().at(110 + 0), 0) << "written under the pause";
    EXPECT_EQ(race->popupIndex, -1) << "achievement 1 waits for the race to run";
    EXPECT_EQ(GameScene::isxianshiChenjiu[1], 1);
}

// Leaving the race (the pause overlay's menu button writes the record,
// then the scene goes) while a popup runs.
class RacePopupCutOff : public RacePopup {
protected:
    // The record is written while the race still exists, then the scene is replaced and two ticks
    // let the change happen. Afterwards race and boat still hold the old addresses and must not be
    // used until begin() sets them again.
    void leaveRace() {
        Shop::saveToRMS_isBuy(0);
        runEmptyScene();
        tick(2);
    }
};

TEST_F(RacePopupCutOff, AfterItsPaymentTheAchievementIsNotPaidAgainNextRace) {
    begin();
    Chengjiu::isChengjiu[4] = 1;
    stepUntilPopup(4);
    const int coinsBefore = GameScene::moneys;
    for (int f = 0; f < 300 && phase() != Phase::Name; ++f) step();
    ASSERT_EQ(phase(), Phase::Name);
    leaveRace();
    const std::vector<int32_t> record = recordOnDisk();
    EXPECT_EQ(record.at(1), coinsBefore + 500);
    EXPECT_EQ(record.at(110 + 4), 0) << "reward and announcement are written together";

    // The achievement flags are static and not reset between the two races, so the second one
    // starts with 4 done and already announced.
    begin();
    for (int f = 0; f < 120; ++f) step();
    EXPECT_EQ(race->popupIndex, -1);
    EXPECT_EQ(GameScene::moneys, coinsBefore + 500);
}

TEST_F(RacePopupCutOff, BeforeItsPaymentALaterRaceAnnouncesAndPaysIt) {
    begin();
    Chengjiu::isChengjiu[4] = 1;
    stepUntilPopup(4);
    // Pins the moment of leaving to before the payment, which comes with the name.
    ASSERT_EQ(phase(), Phase::Sliding);
    const int coinsBefore = GameScene::moneys;
    leaveRace();
    EXPECT_EQ(recordOnDisk().at(110 + 4), 1);
    EXPECT_EQ(GameScene::moneys, coinsBefore);

    begin();  // its popup may already run during the countdown
    // The payment may already have happened inside begin(), so the case compares the coin total
    // and ignores the returned list.
    runPopups();
    EXPECT_EQ(GameScene::moneys, coinsBefore + 500);
    EXPECT_EQ(GameScene::isxianshiChenjiu[4], 0);
}

TEST_F(RacePopup, AnIndexThatIsNoAchievementEndsThePopupWithoutPaying) {
    begin();
    // With the race's own schedule and actions stopped, only the direct callback calls below can
    // move the popup on.
    race->pauseSchedulerAndActions();
    const int coinsBefore = GameScene::moneys;
    for (int bad : {19, -1, 1000}) {
        race->popupIndex = bad;
        // Shown by hand so that the checks below prove the callback hides them.
        race->popupBackdrop->setVisible(true);
        race->popupBoard->setVisible(true);
        race->callchengjiu0(nullptr);
        EXPECT_EQ(race->popupIndex, -1) << bad;
        EXPECT_FALSE(race->popupBackdrop->isVisible()) << bad;
        EXPECT_FALSE(race->popupBoard->isVisible()) << bad;
        EXPECT_FALSE(race->popupShines[0]->isVisible()) << bad;
    }
    race->popupIndex = 77;
    race->callchengjiu2(nullptr);
    EXPECT_EQ(race->popupIndex, -1);
    EXPECT_EQ(GameScene::moneys, coinsBefore);
    EXPECT_TRUE(logged("no achievement"));
}
