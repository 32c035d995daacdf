// The revive offer after the boat's explosion (prices, paying, declining,
// the ring's time-out), the activity's two revive reports, and game over:
// curtains, the record write, the result overlay's roll-up, badge, stars and
// buttons; and one whole race from its start to the result screen.
#include <string>
#include <vector>

#include "garage/BuyGood.h"
#include "race/GameOverLayer.h"
#include "Harness.h"
#include "race/PauseLayer.h"
#include "RaceFixture.h"
#include "common/AppShell.h"
#include "app/NativeEntry.h"
#include "core/Transitions.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

using Kind = engine::RecordingAudioBackend::Kind;

namespace {

// Takes a race from the boat's death to the result screen and checks each branch on the way. A
// death runs the explosion, then opens the revive offer over the frozen race; paying leads back
// through the resume countdown, while declining or letting the ring fill ends the race. The end
// closes the curtains, writes the record and fills the result overlay, whose stars must finish
// before its numbers roll up. Reports from the activity can arrive at any of these stages and are
// accepted or refused by the race's state. Prices, holdings and scores are static fields, so tests
// set them just before the step that reads them.
constexpr int kRaceStartFrames = 210;  // the race-start countdown
constexpr int kResumeFrames = 111;     // the resume countdown, 1.85 s
constexpr int kRingFrames = 600;       // 10 s
constexpr int kCurtainFrames = 90;     // 1 s closing, 0.5 s held
constexpr int kFadeFrames = 30;        // the 0.5 s fade
const char* const kClick = "Sound/MouseClick.ogg";

}  // namespace

// A race past its start countdown; die() destroys the boat and runs on
// until the revive offer is open.
class RaceRevive : public OpenRaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        openRace();
        if (HasFatalFailure()) return;
        tick(kRaceStartFrames);
        // A value of 1 means that the start countdown has ended and the race is live.
        ASSERT_EQ(GameScene::isDIanhua, 1);
    }

    void die() {
        // Far beyond any HP used here, so the boat is destroyed whatever its hull or current HP.
        boat->setBlood(-100000);
        // Waits for the offer instead of counting the explosion's frames; 600 is a limit that
        // turns a missing offer into a failure rather than an endless loop.
        for (int f = 0; f < 600 && !race->isReviveOpen(); ++f) tick();
        ASSERT_TRUE(race->isReviveOpen()) << "the explosion's end opens the offer";
    }

    GameOverLayer* overlay() const {
        // Looked up in the running scene on every call, so it follows a rebuilt race. Fetch the
        // pointer before a fade starts, because the running scene is then the transition.
        return dynamic_cast<GameOverLayer*>(
            engine::Director::shared().getRunningScene()->getChildByTag(GameScene::kGameOverOverlayTag));
    }
    PauseLayer* pauseOverlay() const {
        return dynamic_cast<PauseLayer*>(
            engine::Director::shared().getRunningScene()->getChildByTag(GameScene::kPauseOverlayTag));
    }

    // Game over from the open offer, run until the overlay is filled.
    void declineAndFill() {
        ASSERT_TRUE(harness::pressMenuItem(race->reviveDeclineButton));
        // One second of closing and half a second held, after which the overlay builds its labels;
        // until then resultPointsLabel is null.
        tick(kCurtainFrames);
        ASSERT_NE(race->resultPointsLabel, nullptr) << "the overlay is filled";
    }
};

// ---- The offer ----
TEST_F(RaceRevive, TheOfferOpensOnTheHudOverTheFrozenRace) {
    // Set before the death, because the offer reads the held amount once, when it opens.
    GameScene::moneys = 345;
    die();
    engine::Node* hud = GameScene::uiLayer;
    struct Placed {
        engine::Node* node;
        engine::Vec2 pos;
        int z;
    };
    // The z values matter where nodes share a place: at (270, 522) the fuel lies at 100, the
    // ring's board at 102 and the ring at 120. The menu stands at the origin, so its buttons'
    // positions are also their places on the HUD.
    const Placed placed[] = {
        {race->reviveDim, {0, 0}, 100},           {race->reviveBoard, {270, 480}, 100},
        {race->reviveFuel, {270, 522}, 100},      {race->reviveRingBoard, {270, 522}, 102},
        {race->reviveRing, {270, 522}, 120},      {race->reviveMenu, {0, 0}, 101},
        {race->revivePriceIcon, {242, 390}, 105}, {race->revivePriceLabel, {279, 398}, 105},
        {race->reviveHeldIcon, {142, 618}, 105},  {race->reviveHeldLabel, {175, 620}, 105},
    };
    for (const Placed& p : placed) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->getParent(), hud);
        EXPECT_EQ(p.node->getPosition(), p.pos) << p.node->getName();
        EXPECT_EQ(p.node->getZOrder(), p.z) << p.node->getName();
    }
    EXPECT_EQ(race->reviveDim->getOpacity(), 200);
    EXPECT_EQ(race->reviveBuyButton->getPosition(), engine::Vec2(280, 401));
    EXPECT_EQ(race->reviveDeclineButton->getPosition(), engine::Vec2(375, 605));
    EXPECT_EQ(race->revivePriceLabel->getString(), "200");
    EXPECT_EQ(race->reviveHeldLabel->getString(), "345");
    EXPECT_EQ(race->revivePriceIcon->frameName(), "jinbi_shadow.png");
    EXPECT_FLOAT_EQ(race->revivePriceIcon->getScale(), 0.8f);
    EXPECT_EQ(GameScene::isDIanhua, 0);
    EXPECT_TRUE(boat->isPaused());
    EXPECT_TRUE(boat->isVisible());
    EXPECT_TRUE(race->isPaused());

    // The ring fills over 10 s; the held amount is not updated.
    const float start = race->reviveRing->getPercentage();
    // The held label must keep 345, which shows that it is a copy made at the opening.
    GameScene::moneys = 1;
    tick(300);
    EXPECT_NEAR(race->reviveRing->getPercentage() - start, 50, 0.5);
    EXPECT_EQ(race->reviveHeldLabel->getString(), "345");

    // Back from the background: no pause overlay over the offer.
    AppShell().enterForeground();
    tick();
    EXPECT_FALSE(pauseOverlay()->isVisible());
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

struct PriceCase {
    const char* name;
    // Counts from 0, so it selects the price of the next revive.
    int bought;  // reviveCount before the death
    const char* price;
    const char* icon;
    bool paysInCoins;
};
// The count selects a step: 0 costs 200 coins, 1 costs 5 diamonds, and 2 or more costs 20
// diamonds. The last two rows check that counts past the table's end stay at the last price.
const PriceCase kPriceCases[] = {
    {"First", 0, "200", "jinbi_shadow.png", true},
    {"Second", 1, "5", "zuanshi_shadow.png", false},
    {"Third", 2, "20", "zuanshi_shadow.png", false},
    {"AfterThreeBought", 3, "20", "zuanshi_shadow.png", false},
    {"OutOfRange", 9, "20", "zuanshi_shadow.png", false},
};
class RevivePrice : public RaceRevive, public ::testing::WithParamInterface<PriceCase> {};

// Holds different amounts of coins and diamonds, so the held label also shows which currency was
// picked. 111 coins are fewer than the price of 200, and the offer opens all the same.
TEST_P(RevivePrice, ThePriceRisesWithTheRevivesBought) {
    const PriceCase& c = GetParam();
    GameScene::moneys = 111;
    GameScene::baoshi = 22;
    // Must come before the death, as the offer picks its price while opening.
    race->reviveCount = c.bought;
    die();
    EXPECT_EQ(race->revivePriceLabel->getString(), c.price);
    EXPECT_EQ(race->revivePriceIcon->frameName(), c.icon);
    EXPECT_EQ(race->reviveHeldIcon->frameName(), c.icon);
    EXPECT_EQ(race->reviveHeldLabel->getString(), c.paysInCoins ? "111" : "22");
}
INSTANTIATE_TEST_SUITE_P(Counts, RevivePrice, ::testing::ValuesIn(kPriceCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// ---- Buying ----
struct BuyCase {
    const char* name;
    int bought, coins, diamonds;
    // False when the holding is too small; the two amounts after it must then equal those before.
    bool revives;
    int coinsAfter, diamondsAfter;
};
// Each price is tried just below and at or above its limit: 199 and 200, 4 and 5, 19 and 20 or 25.
// The short rows with plenty of the other currency (50 diamonds, 900 coins) show that one never
// stands in for the other.
const BuyCase kBuyCases[] = {
    {"CoinsShortByOne", 0, 199, 50, false, 199, 50},  {"CoinsExact", 0, 200, 0, true, 0, 0},
    {"DiamondsShort", 1, 900, 4, false, 900, 4},      {"FiveDiamonds", 1, 0, 5, true, 0, 0},
    {"TwentyShortByOne", 2, 0, 19, false, 0, 19},     {"TwentyOfTwentyFive", 2, 0, 25, true, 0, 5},
    {"LaterRevivesCostTwenty", 3, 0, 20, true, 0, 0},
};
class ReviveBuy : public RaceRevive, public ::testing::WithParamInterface<BuyCase> {};

// One body serves both outcomes: a refused payment returns early with the offer still open, and an
// accepted one is followed through the countdown and past the old ring's time.
TEST_P(ReviveBuy, PaysOnlyWithEnoughAndThenResumesShieldedThroughTheCountdown) {
    const BuyCase& c = GetParam();
    GameScene::moneys = c.coins;
    GameScene::baoshi = c.diamonds;
    race->reviveCount = c.bought;
    // Opening the offer brings the count down to 2 at most. With 3 bought it becomes 2, and the
    // purchase takes it back to 3.
    const int countAtOffer = std::min(c.bought, 2);
    die();
    // Read from disk before the press, so the comparison catches any change to the record and not
    // just one to the money.
    const std::vector<int32_t> recordBefore = recordOnDisk();
    audio().clear();
    ASSERT_TRUE(harness::pressMenuItem(race->reviveBuyButton));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{kClick});
    EXPECT_EQ(GameScene::moneys, c.coinsAfter);
    EXPECT_EQ(GameScene::baoshi, c.diamondsAfter);
    EXPECT_EQ(recordOnDisk(), recordBefore) << "a revive does not write the record";
    if (!c.revives) {
        EXPECT_TRUE(race->isReviveOpen());
        EXPECT_EQ(race->reviveCount, countAtOffer);
        // A refused press must not stop or restart the ring; the player's time keeps running out.
        const float ring = race->reviveRing->getPercentage();
        tick(60);
        EXPECT_GT(race->reviveRing->getPercentage(), ring) << "the ring runs on";
        EXPECT_TRUE(boat->isDying);
        return;
    }
    EXPECT_FALSE(race->isReviveOpen());
    EXPECT_EQ(race->reviveRing, nullptr);
    EXPECT_EQ(race->reviveBoard, nullptr);
    EXPECT_EQ(race->reviveCount, countAtOffer + 1);
    EXPECT_EQ(GameScene::isDIanhua, 1);
    // Full HP applies here because the race does not have the break item.
    EXPECT_FLOAT_EQ(boat->blood, Hero::maxBlood);
    EXPECT_EQ(boat->showBlood, 0) << "the eased bar climbs from where it was";
    EXPECT_FALSE(boat->isDying);
    EXPECT_FALSE(Hero::isOver);
    EXPECT_FALSE(GameScene::isOver);
    EXPECT_EQ(boat->isShield, 1);
    EXPECT_TRUE(boat->shieldSprite->isVisible()) << "shielded before the countdown shows 3";
    // Still the full 300 because the boat is frozen; the shield starts to run down only when the
    // countdown has ended.
    EXPECT_EQ(boat->shieldTime, 300);
    EXPECT_TRUE(race->isPaused()) << "frozen until the countdown ends";

    // The extra frame lets the woken boat run, so that its shield time has dropped and its HP bar
    // has begun to climb.
    tick(kResumeFrames + 1);
    EXPECT_FALSE(race->isPaused());
    EXPECT_FALSE(boat->isPaused());
    EXPECT_TRUE(race->pauseMenu->isEnabled());
    EXPECT_TRUE(race->areControlsEnabled());
    EXPECT_LT(boat->shieldTime, 300);
    EXPECT_GT(boat->showBlood, 0);
    // The ring's time-out was cancelled with the ring.
    tick(kRingFrames);
    EXPECT_FALSE(race->isRaceEnded());
    EXPECT_FALSE(overlay()->isVisible());
}
INSTANTIATE_TEST_SUITE_P(Holdings, ReviveBuy, ::testing::ValuesIn(kBuyCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RaceRevive, WithTheBreakItemAPaidReviveRestoresThirtyPercentOfTheHullsHp) {
    race->isBreakItem = true;
    GameScene::moneys = 200;
    // Changes the hull level in the garage table, not on the boat, so the expected 500 * 0.3 = 150
    // HP shows that the table is read again.
    HeroType::dps[0][1] = 3;  // hull level read at the revive: 500 HP
    die();
    ASSERT_TRUE(harness::pressMenuItem(race->reviveBuyButton));
    EXPECT_FLOAT_EQ(boat->blood, static_cast<float>(500 * 0.3));
}

// ---- Declining and the time-out ----
TEST_F(RaceRevive, DecliningOrWaitingEndsTheRaceUnderClosingCurtainsAndWritesTheRecordOnce) {
    // Both ways out must leave the same end state, so they share the checks below and differ only
    // in how the end is reached.
    for (const bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "decline" : "time-out");
        TearDown();
        SetUp();
        die();
        audio().clear();
        const int moneySlot = slotOf(GameScene::moneys);
        // Set after the death and before the end, so the record can hold 4321 only through the
        // write made by game over.
        GameScene::moneys = 4321;
        if (decline) {
            ASSERT_TRUE(harness::pressMenuItem(race->reviveDeclineButton));
        } else {
            // Stops 60 frames short of the ring's 10 s to show that the race does not end early.
            tick(kRingFrames - 60);
            EXPECT_FALSE(race->isRaceEnded());
            // Leaves the loop in the very frame of the end, so the curtain checks below see the
            // start of their move.
            for (int f = 0; f < 61 && !race->isRaceEnded(); ++f) tick();
            ASSERT_TRUE(race->isRaceEnded());
            EXPECT_FALSE(race->reviveMenu->isEnabled()) << "no revive bought under the result overlay";
        }
        EXPECT_EQ(race->reviveDim, nullptr);
        EXPECT_TRUE(race->reviveBoard->isVisible()) << "the board stays beneath the curtains";
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/jishu.ogg"});
        EXPECT_EQ(audio().count(Kind::StopMusic), 1);
        EXPECT_EQ(GameScene::isDIanhua, 0);
        EXPECT_TRUE(GameScene::isOver);
        EXPECT_TRUE(race->isPaused());
        EXPECT_FALSE(race->skillButton->isEnabled());
        EXPECT_FALSE(race->pauseMenu->isEnabled());
        GameOverLayer* over = overlay();
        ASSERT_TRUE(over->isVisible());
        ASSERT_NE(over->topCurtain, nullptr);
        // The move starts in the frame of the end (by one frame's 8 points at most).
        EXPECT_NEAR(over->topCurtain->getPosition().y, 960, 8.01);
        EXPECT_NEAR(over->bottomCurtain->getPosition().y, -960, 8.01);
        EXPECT_EQ(over->topCurtain->getPosition().x, -50);
        EXPECT_EQ(over->topCurtain->getContentSize(), engine::Size(640, 960));
        EXPECT_EQ(over->topCurtain->getOpacity(), 200);

        int filled = 0;
        for (int f = 1; f <= 100 && !filled; ++f) {
            // Checked before each tick, so the last check falls right before the frame that fills
            // the overlay. A write at the end of the race or during the closing would fail here.
            EXPECT_FALSE(recordHolds(moneySlot, 4321)) << "frame " << f;
            tick();
            // One frame past the 60 of the move, when both curtains must rest exactly on their end
            // positions.
            if (f == 61) {
                EXPECT_EQ(over->topCurtain->getPosition(), engine::Vec2(-50, 480));
                EXPECT_EQ(over->bottomCurtain->getPosition(), engine::Vec2(-50, -480));
            }
            if (over->menu) filled = f;
        }
        // The frame in which the race ended already counts towards the 90, which leaves about 89
        // here.
        EXPECT_NEAR(filled, kCurtainFrames - 1, 1) << "1 s closing, 0.5 s closed";
        EXPECT_TRUE(recordHolds(moneySlot, 4321)) << "written when the overlay is filled";
        // A second end (a late time-out or decline) changes nothing.
        race->gameOver();
        race->callgameover(nullptr);
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/jishu.ogg"});
    }
}

// ---- The result overlay ----
// The roll-up: the frame numbers count from the roll-up's first frame.
struct RollCase {
    const char* name;
    // Target is the mubiaoScore to beat, and comboFrames is shown as it is, without turning it
    // into seconds.
    int points, target, comboFrames, coins;
    int pointsFrames, coinsFrames;  // frames until each label shows its final value
    bool badge;
};
// Points rise by 100 a frame and coins by 50, with the rest in the last step. 12345 points take
// 123 full steps and one of 45, so 124 frames, and 1000 coins take 20. Zero still needs one frame.
// The badge needs more points than the target: 901 against 900 gets it, 700 against 700 does not.
const RollCase kRollCases[] = {
    {"TwelveThousand", 12345, 0, 250, 1000, 124, 20, true},
    {"ZeroPoints", 0, 0, 0, 0, 1, 1, false},
    {"PausedAtTheEnd", 700, 700, 0, 30, 7, 1, false},
    {"BelowTheTarget", 500, 9000, 0, 0, 5, 1, false},
    {"JustAboveTheTarget", 901, 900, 0, 0, 10, 1, true},
};
class ResultRollUp : public RaceRevive, public ::testing::WithParamInterface<RollCase> {};

// Records what both labels show frame by frame and then checks the last step and the one before
// it, which fixes the step size as well as the end value.
TEST_P(ResultRollUp, CountsUpToTheRacesValuesAndShowsTheBadgeOnlyForANewRecord) {
    const RollCase& c = GetParam();
    die();
    // Written between the death and the end, when the frozen race adds nothing more and the
    // overlay has not read them yet.
    GameScene::fenshu = c.points;
    GameScene::mubiaoScore = c.target;
    GameScene::levelMoney = c.coins;
    race->fullComboTime = c.comboFrames;
    declineAndFill();
    GameOverLayer* over = overlay();
    EXPECT_FALSE(race->resultPointsLabel->isVisible());
    EXPECT_GT(race->resultPointsLabel->getScale(), 1.15f) << "popping from 1.2";
    // Roll-up starts when the third star's animation has ended.
    int first = 0;
    for (int f = 1; f <= 200 && !first; ++f) {
        tick();
        // Any sign of progress counts as the first frame. With no points and no coins the counters
        // have nothing to add, so recordState, or at the latest the limit of 200, ends the wait.
        if (over->recordState > 0 || over->pointsShown > 0 || over->coinsShown > 0 || over->timeShown > 0 ||
            race->resultPointsLabel->getString() != "0" || (c.points == 0 && f == 200))
            first = f;
    }
    EXPECT_TRUE(race->resultPointsLabel->isVisible());
    EXPECT_FLOAT_EQ(race->resultPointsLabel->getScale(), 1);
    // Entry 0 is the first roll-up frame, so frame n is found at index n - 1.
    std::vector<std::string> points{race->resultPointsLabel->getString()};
    std::vector<std::string> coins{race->resultCoinsLabel->getString()};
    for (int f = 2; f <= 200; ++f) {
        tick();
        points.push_back(race->resultPointsLabel->getString());
        coins.push_back(race->resultCoinsLabel->getString());
    }
    // Left out for zero points, where pointsFrames is 1 and the index pointsFrames - 2 would be
    // negative. For 12345 the entry at 122 must be 12300.
    if (c.points > 0) {
        EXPECT_EQ(points[0], "100");
        EXPECT_EQ(points[static_cast<size_t>(c.pointsFrames - 2)], std::to_string((c.pointsFrames - 1) * 100));
    }
    EXPECT_EQ(points[static_cast<size_t>(c.pointsFrames - 1)], std::to_string(c.points));
    EXPECT_EQ(points.back(), std::to_string(c.points));
    EXPECT_EQ(coins[static_cast<size_t>(c.coinsFrames - 1)], std::to_string(c.coins));
    // Coins that fit in one step have no earlier frame to look at. For 1000 the entry at index 18
    // must be 950.
    if (c.coinsFrames > 1) {
        EXPECT_EQ(coins[static_cast<size_t>(c.coinsFrames - 2)], std::to_string(c.coins - 50));
    }
    EXPECT_EQ(race->resultTimeLabel->getString(), std::to_string(c.comboFrames));
    EXPECT_EQ(over->getChildByTag(GameOverLayer::kBadgeTag) != nullptr, c.badge);
    // The state ends at 2 when the badge was given and at 1 when the points were compared and fell
    // short.
    EXPECT_EQ(over->recordState, c.badge ? 2 : 1);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}
INSTANTIATE_TEST_SUITE_P(Values, ResultRollUp, ::testing::ValuesIn(kRollCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Puts the counters close to the largest int. The next steps, 2147483550 + 100 and 2147483640 +
// 50, would both pass 2147483647, so the overlay must settle on the final values without
// overflowing.
TEST_F(RaceRevive, CountersThatRanForDaysStillShowTheFinalValues) {
    die();
    GameScene::fenshu = 2147483600;
    // The largest int as target rules out the badge, so this run is about the counters alone.
    GameScene::mubiaoScore = 2147483647;
    declineAndFill();
    // Lets the stars finish, so the roll-up is already running when the counters are overwritten.
    tick(120);
    GameOverLayer* over = overlay();
    over->pointsShown = 2147483550;
    over->coinsShown = 2147483640;
    tick(3);
    EXPECT_EQ(race->resultPointsLabel->getString(), "2147483600");
    // The coin counter was set far above the race's coins and must still show the real amount.
    EXPECT_EQ(race->resultCoinsLabel->getString(), std::to_string(GameScene::levelMoney));
}

TEST_F(RaceRevive, TheOverlayShowsItsBoardSixStarsAndTheLightSweep) {
    die();
    declineAndFill();
    GameOverLayer* over = overlay();
    EXPECT_EQ(over->getChildByTag(GameOverLayer::kMenuTag), over->menu);
    EXPECT_EQ(over->againButton->getPosition(), engine::Vec2(382, 139));
    EXPECT_EQ(over->backButton->getPosition(), engine::Vec2(160, 139));
    EXPECT_EQ(race->resultPointsLabel->getPosition(), engine::Vec2(235, 518));
    EXPECT_EQ(race->resultTimeLabel->getPosition(), engine::Vec2(238, 410));
    EXPECT_EQ(race->resultCoinsLabel->getPosition(), engine::Vec2(232, 285));
    // The stars have no names or tags to ask for, so they are found by their exact position; the
    // cast skips nodes at the same place that are not sprites.
    auto starAt = [over](engine::Vec2 pos) -> engine::Node* {
        for (engine::Node* n : over->getChildren())
            if (n->getPosition() == pos && dynamic_cast<engine::Sprite*>(n)) return n;
        return nullptr;
    };
    int added = 0;
    for (int f = 1; f <= 30 && !added; ++f) {
        tick();
        if (starAt({100, 693})) added = f;
    }
    // 0.2 s is 12 frames, with one frame of leeway for where the wait begins.
    EXPECT_NEAR(added, 12, 1) << "the stars come 0.2 s after the pop starts";
    engine::Node* second = starAt({73, 817});
    engine::Node* sixth = starAt({429, 676});
    ASSERT_NE(second, nullptr);
    ASSERT_NE(sixth, nullptr);
    // All the stars are added together but only the first is shown at once; the others wait their
    // turn, hidden.
    EXPECT_TRUE(starAt({100, 693})->isVisible());
    EXPECT_FLOAT_EQ(sixth->getScale(), 0.9f);
    EXPECT_FLOAT_EQ(sixth->getRotation(), -15);
    int shown = 0;
    for (int f = 1; f <= 30 && !shown; ++f) {
        // Checked before each tick, so the star must be hidden in every frame up to the one that
        // shows it.
        EXPECT_FALSE(second->isVisible());
        tick();
        if (second->isVisible()) shown = f;
    }
    EXPECT_NEAR(shown, 12, 1) << "the second star waits 0.2 s";
    // Two seconds, enough for the remaining stars to play one after another and for the last to
    // start the sweep.
    tick(120);
    bool sweep = false;
    for (engine::Node* n : over->getChildren())
        if (n->getPosition() == engine::Vec2(270, 600)) sweep = true;
    EXPECT_TRUE(sweep) << "the sixth star's end adds the light sweep";
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(RaceRevive, AgainAndBackStopTheMusicAndFadeToTheirScreen) {
    struct Case {
        const char* name;
        // A pointer to the member, not to a button, since each case works on a newly built
        // overlay.
        engine::MenuItem* GameOverLayer::*button;
        bool toShop;
        bool clicks;
    };
    // The two buttons differ in sound as well as target: again clicks, back is silent.
    const Case cases[] = {
        {"again", &GameOverLayer::againButton, true, true},
        {"back", &GameOverLayer::backButton, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        die();
        declineAndFill();  // pressed before the roll-up has started
        // Taken before the press, after which the running scene is the fade and the lookup by tag
        // would search the wrong scene.
        GameOverLayer* over = overlay();
        // Game over has stopped the music, so a track is started again to give the button
        // something to stop.
        engine::AudioEngine::shared().playBackgroundMusic("Sound/bgmusic.mp3", true);
        audio().clear();
        // Already 0 since the race ended; raised here so that the check below shows the button
        // clearing it.
        GameScene::isDIanhua = 1;
        ASSERT_TRUE(harness::pressMenuItem(over->*c.button));
        EXPECT_EQ(GameScene::isDIanhua, 0);
        EXPECT_EQ(audio().effectsPlayed(), c.clicks ? std::vector<std::string>{kClick} : std::vector<std::string>{});
        EXPECT_EQ(audio().count(Kind::StopMusic), 1);
        // Again pauses the overlay while the fade runs; back leaves it running.
        EXPECT_EQ(over->isPaused(), c.toShop);
        ASSERT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene()), nullptr);
        tick(kFadeFrames);
        EXPECT_FALSE(engine::Director::shared().isInTransition());
        EXPECT_EQ(runningScreen<BuyGood>() != nullptr, c.toShop);
        EXPECT_EQ(runningScreen<HeroType>() != nullptr, !c.toShop);
        // The race scene is gone and its handlers with it.
        logLines.clear();
        // The report is handled in the next frame, and with the race scene gone it must end in a
        // log line and reach no deleted layer.
        nativeSuccess0(4);
        tick();
        EXPECT_TRUE(logged("nativeSuccess0 4: no handler"));
    }
}

// ---- The activity's reports ----
TEST_F(RaceRevive, AConfirmedReviveDuringTheOfferRestoresFullHpAndOpensThePause) {
    GameScene::baoshi = 3;
    // Would cut a bought revive to 30 percent; set here to show that a confirmed one ignores it.
    race->isBreakItem = true;
    die();
    const int diamondSlot = slotOf(GameScene::baoshi);
    nativeSuccess0(7);
    tick();
    EXPECT_EQ(GameScene::baoshi, 2);
    EXPECT_TRUE(recordHolds(diamondSlot, 2));
    EXPECT_FLOAT_EQ(boat->blood, Hero::maxBlood) << "full HP, whatever the break item";
    EXPECT_FLOAT_EQ(boat->showBlood, Hero::maxBlood);
    EXPECT_FALSE(Hero::isOver);
    EXPECT_FALSE(GameScene::isOver);
    EXPECT_TRUE(pauseOverlay()->isVisible());
    EXPECT_FALSE(race->isReviveOpen()) << "the offer closes, so its ring cannot end the race";
    EXPECT_FALSE(boat->isDying);
    // Continue: the race runs on past the old ring's time.
    tick(30);
    ASSERT_TRUE(harness::pressMenuItem(pauseOverlay()->continueItem));
    // 21 frames for the choice, 111 for the countdown and 2 to spare, 134 in all.
    tick(21 + kResumeFrames + 2);  // the choice 0.35 s after the press, then the countdown
    EXPECT_FALSE(race->isPaused());
    EXPECT_FALSE(boat->isPaused());
    tick(kRingFrames);
    EXPECT_FALSE(race->isRaceEnded());
}

// With no diamonds the balance must stay at 0 and not become -1; the shortage is logged.
TEST_F(RaceRevive, AConfirmedReviveTakesNoDiamondItDoesNotHave) {
    GameScene::baoshi = 0;
    die();
    // Called directly and not through the native entry, so it takes effect without a frame in
    // between.
    GameScene::sendSuccessLogic0(0);
    EXPECT_EQ(GameScene::baoshi, 0);
    EXPECT_TRUE(logged("no diamond to take"));
}

// A cancel has the same result as a death, with the race frozen from the start: the explosion must
// still play to its end, because that is what opens the offer.
TEST_F(RaceRevive, ACancelledReviveBlowsTheBoatUpFreezesTheRaceAndOffersAgain) {
    GameScene::sendMessageCancel0(1);
    EXPECT_TRUE(GameScene::isOver);
    EXPECT_TRUE(Hero::isOver);
    ASSERT_NE(boat->explosionSprite, nullptr);
    tick();
    EXPECT_TRUE(race->isPaused()) << "no offer over a running race";
    for (int f = 0; f < 120 && !race->isReviveOpen(); ++f) tick();
    ASSERT_TRUE(race->isReviveOpen());
    // Kept to compare addresses: a second offer would have made a new ring.
    engine::ProgressTimer* ring = race->reviveRing;
    // A second cancel while the offer is open stacks no second offer.
    GameScene::sendMessageCancel0(2);
    tick(60);
    EXPECT_EQ(race->reviveRing, ring);
    EXPECT_EQ(boat->explosionSprite, nullptr);
    EXPECT_TRUE(logged("nativeCancel0 2: the race is already ending"));
}

// Reports can come late, so both handlers must check first whether the race has ended and then
// whether there is one at all.
TEST_F(RaceRevive, ReportsAfterGameOverOrWithoutARaceChangeNothing) {
    die();
    declineAndFill();
    GameScene::baoshi = 9;
    GameScene::sendSuccessLogic0(1);
    GameScene::sendMessageCancel0(1);
    EXPECT_EQ(GameScene::baoshi, 9);
    EXPECT_FALSE(pauseOverlay()->isVisible());
    EXPECT_EQ(boat->explosionSprite, nullptr);
    EXPECT_TRUE(GameScene::isOver);

    runEmptyScene();
    tick(2);
    // Without this the calls below would test a race that still exists. The static pointer must be
    // cleared when the race scene goes.
    ASSERT_EQ(GameScene::gameLayer, nullptr);
    GameScene::sendSuccessLogic0(5);
    GameScene::sendMessageCancel0(6);
    EXPECT_TRUE(logged("nativeSuccess0 5: no race is running"));
    EXPECT_TRUE(logged("nativeCancel0 6: no race is running"));
}

// ---- A whole race ----
class RaceReviveWholeRace : public RaceFixture {};

// Before GO a confirmed revive still takes its diamond, but must not open the pause, which would
// keep the countdown from ending and the race from starting.
TEST_F(RaceReviveWholeRace, AConfirmedReviveDuringTheStartCountdownLetsTheRaceStart) {
    GameScene::baoshi = 2;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    tick(30);
    nativeSuccess0(1);
    tick();
    EXPECT_EQ(GameScene::baoshi, 1);
    EXPECT_TRUE(logged("the race has not started"));
    // Another full 210 frames on top of the 31 already run, so the countdown must be over wherever
    // the report found it.
    tick(kRaceStartFrames);
    EXPECT_EQ(GameScene::isDIanhua, 1) << "the race-start end ran";
    EXPECT_TRUE(race->pauseMenu->isEnabled());
}

// Strings the single steps together in one race, to catch state that the first death leaves behind
// for the second. The money is chosen to pay once: 260 coins cover the 200, and 1 diamond falls
// short of the 5.
TEST_F(RaceReviveWholeRace, AWholeRaceFromGoThroughAPaidReviveToTheResultScreenKeepsItsRecord) {
    GameScene::moneys = 260;
    GameScene::baoshi = 1;
    // With a target of 0, any points at all make a new record, which is what the badge check
    // relies on.
    GameScene::mubiaoScore = 0;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    GameOverLayer* over = dynamic_cast<GameOverLayer*>(
        engine::Director::shared().getRunningScene()->getChildByTag(GameScene::kGameOverOverlayTag));
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->isVisible());
    tick(kRaceStartFrames);
    ASSERT_EQ(GameScene::isDIanhua, 1) << "GO";
    tick(300);
    const int pointsBeforeDeath = GameScene::fenshu;
    EXPECT_GT(GameScene::score, 0);

    // First death: 200 coins buy the boat back.
    GameScene::bird0->setBlood(-100000);
    for (int f = 0; f < 600 && !race->isReviveOpen(); ++f) tick();
    ASSERT_TRUE(race->isReviveOpen());
    ASSERT_TRUE(harness::pressMenuItem(race->reviveBuyButton));
    tick(kResumeFrames + 1);
    ASSERT_FALSE(race->isPaused());
    tick(120);
    EXPECT_GE(GameScene::fenshu, pointsBeforeDeath);

    // Second death: 5 diamonds asked, 1 held; declined.
    GameScene::bird0->setBlood(-100000);
    for (int f = 0; f < 600 && !race->isReviveOpen(); ++f) tick();
    ASSERT_TRUE(race->isReviveOpen());
    EXPECT_EQ(race->revivePriceLabel->getString(), "5");
    // Pressed although it cannot be paid, to show that a refused purchase leaves the decline open.
    ASSERT_TRUE(harness::pressMenuItem(race->reviveBuyButton));
    ASSERT_TRUE(race->isReviveOpen());
    ASSERT_TRUE(harness::pressMenuItem(race->reviveDeclineButton));
    tick(kCurtainFrames);
    ASSERT_NE(race->resultPointsLabel, nullptr);
    // Read after the end, when no more points are added, so it is the number the label must reach.
    const int finalPoints = GameScene::fenshu;
    // Waits for the label, as the score is not known beforehand; at 100 points a frame the limit
    // leaves room for nearly 300000.
    for (int f = 0; f < 3000 && race->resultPointsLabel->getString() != std::to_string(finalPoints); ++f) tick();
    EXPECT_EQ(race->resultPointsLabel->getString(), std::to_string(finalPoints));
    EXPECT_EQ(over->getChildByTag(GameOverLayer::kBadgeTag) != nullptr, finalPoints > 0);
    const std::vector<int32_t> rec = recordOnDisk();
    const int moneySlot = slotOf(GameScene::moneys), diamondSlot = slotOf(GameScene::baoshi);
    // Indexing the vector is unchecked, so its size has to cover both slots first.
    ASSERT_GT(static_cast<int>(rec.size()), std::max(moneySlot, diamondSlot));
    EXPECT_EQ(rec[static_cast<size_t>(moneySlot)], GameScene::moneys);
    // 260 - 200 leaves 60, and coins picked up on the way can only add to it.
    EXPECT_GE(GameScene::moneys, 60) << "the revive's 200 coins are spent";
    EXPECT_EQ(rec[static_cast<size_t>(diamondSlot)], 1);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());

    ASSERT_TRUE(harness::pressMenuItem(over->againButton));
    tick(kFadeFrames);
    // Leaving for the shop destroys the race, and the static pointer must not outlive it.
    EXPECT_EQ(GameScene::gameLayer, nullptr);
    EXPECT_EQ(GameScene::isDIanhua, 0);
}
