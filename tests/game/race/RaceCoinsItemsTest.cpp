// Coins and items in a real race: the normal formations and the bonus grids
// the coin spawner lays, coin and diamond pickup with its counters, sounds,
// effect and achievements, culling, item pickup with each kind's effect, the
// combo bonus with its popups and points achievements, and the landed gold
// brick.
//
// The race is run past its start countdown and then held (its own frame
// stopped), so only the calls under test change what the cases read; cases
// that need actions to run tick the director.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "frontend/Chengjiu.h"
#include "race/Daoju.h"
#include "frontend/MainMenuScene.h"
#include "race/Money.h"
#include "RaceFixture.h"
#include "base/Random.h"
#include "CaseName.h"

namespace {

// Moves the shared generator to the first state whose next rand(n) is want.
bool forceNextDraw(int n, int want) {
    engine::Random48& g = engine::gameRandom();
    for (int i = 0; i < 10000; ++i) {
        // The state is saved before each trial draw and put back on a match, so the game's next
        // draw repeats the wanted value. The game must draw with the same n, and nothing may draw
        // in between. On failure the generator stays 10000 draws further on.
        const uint64_t s = g.state();
        if (g.below(n) == want) {
            g.setState(s);
            return true;
        }
    }
    return false;
}

const char* coinFrame(int tag) {
    return tag == Money::kGreenDiamond ? "diamond_green.png"
                                       : tag == Money::kPurpleDiamond ? "diamond_purple.png" : "jinbixuanzhuan_0.png";
}

// Any tag without its own frame gets the gold brick's, which lets a case build an item of an
// unknown kind such as 303.
const char* itemFrame(int tag) {
    switch (tag) {
        case Daoju::kShield: return "hudun_01.png";
        case Daoju::kComboTwo: return "combo+2_01.png";
        case Daoju::kComboFive: return "combo+5_01.png";
        case Daoju::kHeal: return "yaoping_01.png";
        case Daoju::kWeaponCharge: return "Boss-gun_01.png";
        default: return "jinzhuan_01.png";
    }
}

// Collects every non-zero mark, so comparing the whole set also catches achievements marked by
// mistake.
std::set<int> doneAchievements() {
    std::set<int> out;
    for (int i = 0; i < 19; ++i)
        if (Chengjiu::isChengjiu[i] != 0) out.insert(i);
    return out;
}

}  // namespace

class CoinsItems : public OpenRaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        openRunningRace();
        // A failed assertion inside openRunningRace returns only from that helper, so the setup
        // has to stop here before it uses race.
        if (HasFatalFailure()) return;
        race->pauseSchedulerAndActions();
        // A pickup is held both as a child of the race and in its array, so each has to be
        // emptied. The loop walks a snapshot, not the live array.
        for (Money* m : race->moneyArray.snapshot()) race->removeChild(m, true);
        race->moneyArray.clear();
        for (Daoju* d : race->daojuArray.snapshot()) race->removeChild(d, true);
        race->daojuArray.clear();
        // These counters are static and outlive a race, so values from an earlier case would
        // otherwise leak into this one.
        GameScene::moneys = GameScene::levelMoney = GameScene::baoshi = GameScene::isDouble = 0;
        GameScene::mingci = GameScene::fenshu = 0;
        for (int& c : Chengjiu::isChengjiu) c = 0;
        MainMenuScene::gameDay = 0;
        // Comes last so that sounds played while the race was opening are not counted by played().
        audio().clear();
    }

    // Puts the pickup exactly on the boat so their boxes meet. laneOffset changes only the lane
    // number and not the position, which lets a case test the lane rule apart from the overlap.
    // The tag given to addChild is what decides the pickup's kind.
    Money* coinAtBoat(int tag, int laneOffset = 0) {
        Money* m = Money::MoneyWithSpriteFrameName(coinFrame(tag));
        race->addChild(m, 5, tag);
        m->setPosition(boat->getPosition());
        m->lane = boat->lane + laneOffset;
        race->moneyArray.add(m);
        return m;
    }
    Daoju* itemAtBoat(int tag) {
        Daoju* d = Daoju::DaojuWithSpriteFrameName(itemFrame(tag));
        race->addChild(d, 0, tag);
        d->setPosition(boat->getPosition());
        d->lane = boat->lane;
        race->daojuArray.add(d);
        return d;
    }
    int played(const std::string& name) {
        const auto all = audio().effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
    std::vector<Money*> pickups() { return race->moneyArray.snapshot(); }
};

// ---- Formations ----
struct LaneSpan {
    // Rows from and to are both included, so {2, 0, 16} is a coin in lane 2 on all 17 rows.
    int lane, from, to;
};
struct FormationCase {
    int pattern;
    std::vector<LaneSpan> runs;
};

class CoinFormations : public CoinsItems, public ::testing::WithParamInterface<FormationCase> {};

TEST_P(CoinFormations, LaysThePatternsCoinsRowByRow) {
    const FormationCase& c = GetParam();
    // Has to stay directly before createMoney, as any draw in between would select another
    // pattern.
    ASSERT_TRUE(forceNextDraw(7, c.pattern));
    race->createMoney();
    // Built row by row and by rising lane within a row, because the coins are compared by index.
    // Pattern 6, for example, has one coin in each of rows 0 to 9 and two in each of rows 10 to
    // 16, lane 2 before lane 4, which makes 24.
    std::vector<std::pair<int, int>> want;  // (row, lane) in laying order
    for (int r = 0; r < 17; ++r)
        for (int j = 0; j < 5; ++j)
            for (const LaneSpan& run : c.runs)
                if (run.lane == j && r >= run.from && r <= run.to) {
                    want.emplace_back(r, j);
                    // One coin per cell, even if two runs of a pattern covered the same one.
                    break;
                }
    const auto laid = pickups();
    ASSERT_EQ(laid.size(), want.size());
    for (size_t i = 0; i < laid.size(); ++i) {
        const Money* m = laid[i];
        // Lanes are 80 apart from x 110 and rows 45 apart from y 960, so lane 3 in row 9 lies at
        // (350, 1365).
        EXPECT_EQ(m->getPosition(), engine::Vec2(110.f + 80 * want[i].second, 960.f + 45 * want[i].first)) << i;
        EXPECT_EQ(m->lane, want[i].second);
        EXPECT_EQ(m->getTag(), Money::kCoin);
        EXPECT_EQ(m->getZOrder(), 5);
        EXPECT_EQ(m->getParent(), race);
        EXPECT_EQ(m->numberOfRunningActions(), 1) << "the coin spins";
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, CoinFormations,
                         ::testing::Values(FormationCase{0, {{2, 0, 16}}}, FormationCase{1, {{4, 0, 16}}},
                                           FormationCase{2, {{3, 0, 16}}},
                                           FormationCase{3, {{3, 0, 8}, {1, 9, 16}}},
                                           FormationCase{4, {{3, 0, 8}, {1, 9, 16}}},
                                           FormationCase{5, {{2, 0, 3}, {3, 4, 9}, {1, 10, 16}}},
                                           FormationCase{6, {{4, 0, 4}, {3, 5, 9}, {2, 10, 16}, {4, 10, 16}}}), CaseName());

struct GridCount {
    int coins, green, purple;
};
// Each grid's pickups by kind.
const GridCount kGridCounts[17] = {{20, 6, 2},  {28, 2, 10}, {40, 2, 2}, {43, 2, 4}, {46, 0, 6}, {30, 2, 2},
                                   {44, 4, 4},  {8, 0, 0},   {51, 0, 0}, {8, 0, 0},  {25, 4, 4}, {15, 2, 1},
                                   {18, 1, 2},  {54, 4, 6},  {24, 4, 4}, {38, 3, 3}, {26, 2, 1}};

TEST_F(CoinsItems, BonusGridsComeInOrderAndTheEighteenthIsGridZeroAgain) {
    race->isBonusCoin = true;
    race->bonusGridIndex = 0;
    for (int call = 0; call < 18; ++call) {
        // The last call, number 17, expects grid 0 again. The index is then 17, one past the last
        // grid, and must come out as 1.
        const int grid = call % 17;
        // Only the array is emptied; the sprites of earlier grids stay children of the race, which
        // does not matter because pickups() reads the array.
        race->moneyArray.clear();
        const uint64_t before = engine::gameRandom().state();
        race->createMoney();
        // A second generator started from the same state and advanced twice shows where the shared
        // one must stand. A call that drew more or less often would shift every later random
        // choice in the race.
        engine::Random48 twoDraws;
        twoDraws.setState(before);
        twoDraws.next();
        twoDraws.next();
        EXPECT_EQ(engine::gameRandom().state(), twoDraws.state()) << "two draws, call " << call;
        EXPECT_EQ(race->bonusGridIndex, grid + 1);
        GridCount got{0, 0, 0};
        for (const Money* m : pickups()) {
            const float x = m->getPositionX(), y = m->getPositionY();
            // The grid has 8 columns, x 120 to 400 in steps of 40, and 17 rows, y 960 to 1680 in
            // steps of 45. These are whole numbers that a float holds exactly, so the remainder
            // can be compared with zero.
            EXPECT_TRUE(x >= 120 && x <= 400 && std::fmod(x - 120, 40.f) == 0) << x;
            EXPECT_TRUE(y >= 960 && y <= 1680 && std::fmod(y - 960, 45.f) == 0) << y;
            EXPECT_EQ(m->getZOrder(), 5);
            // Coins carry their spin action, while diamonds stand still.
            EXPECT_EQ(m->numberOfRunningActions(), m->getTag() == Money::kCoin ? 1 : 0);
            if (m->getTag() == Money::kCoin) ++got.coins;
            else if (m->getTag() == Money::kGreenDiamond) ++got.green;
            else if (m->getTag() == Money::kPurpleDiamond) ++got.purple;
            else ADD_FAILURE() << "tag " << m->getTag();
        }
        EXPECT_EQ(got.coins, kGridCounts[grid].coins) << "grid " << grid;
        EXPECT_EQ(got.green, kGridCounts[grid].green) << "grid " << grid;
        EXPECT_EQ(got.purple, kGridCounts[grid].purple) << "grid " << grid;
    }
}

TEST_F(CoinsItems, BonusGridRowsAreLaidTopFirstFromTheTrackEdge) {
    race->isBonusCoin = true;
    race->bonusGridIndex = 7;  // one coin per row, a diagonal from the top right
    race->createMoney();
    std::set<std::pair<float, float>> at;
    for (const Money* m : pickups()) at.insert({m->getPositionX(), m->getPositionY()});
    std::set<std::pair<float, float>> want;
    // Here i counts rows down from the top row at y 1680, which is empty in this grid. i = 1 gives
    // (400, 1635) and i = 8 gives (120, 1320), so the diagonal runs down to the left.
    for (int i = 1; i <= 8; ++i) want.insert({30.f + 90 + 40 * (8 - i), 960.f + 45 * (16 - i)});
    EXPECT_EQ(at, want);
}

TEST_F(CoinsItems, AnOutOfRangeGridNumberLaysGridZero) {
    race->isBonusCoin = true;
    // 17 is the value left behind by the last grid, while 40 and -3 never come from normal
    // counting. Each must lay grid 0 with its 20 + 6 + 2 = 28 pickups and leave the index at 1.
    for (int n : {17, 40, -3}) {
        race->moneyArray.clear();
        race->bonusGridIndex = n;
        race->createMoney();
        EXPECT_EQ(race->bonusGridIndex, 1) << n;
        EXPECT_EQ(race->moneyArray.size(), 28u) << n;
    }
}

TEST_F(CoinsItems, BonusPickupsGetTheLaneNearestTheirX) {
    race->isBonusCoin = true;
    race->bonusGridIndex = 1;  // full rows: every column
    race->createMoney();
    ASSERT_FALSE(race->moneyArray.empty());
    for (const Money* m : pickups()) {
        ASSERT_GE(m->lane, 0);
        // Lanes are 80 apart, so a distance of at most 40 means no other lane is nearer. Column
        // 240, for example, is 30 from lane 2 at 270 and 50 from lane 1 at 190. No column falls on
        // a midpoint, so the nearest lane is unique.
        EXPECT_LE(std::fabs(m->getPositionX() - (110.f + 80 * m->lane)), 40.f) << m->getPositionX();
    }
}

TEST_F(CoinsItems, NothingIsLaidDuringTheStageEndOrOutsideTheTutorialsBlock) {
    const uint64_t before = engine::gameRandom().state();
    race->stageEndCount = 5;
    race->createMoney();
    // Reset so that the second call can be stopped only by the tutorial flag.
    race->stageEndCount = 0;
    GameScene::teacheIsOver = 0;
    race->createMoney();
    EXPECT_TRUE(race->moneyArray.empty());
    EXPECT_EQ(engine::gameRandom().state(), before) << "no draw";
}

// ---- Coin pickup ----
struct CoinCase {
    const char* name;
    bool bonus;
    int tag;
    int isDouble;
    // Difference in lane number only; the pickup still overlaps the boat.
    int laneOffset;
    bool jumping;
    bool caught;
    int coins;     // added to the coins held and to the race's coins
    int diamonds;  // added to the diamonds held
    // Number of times the gold sound is played, which is not the same for every kind: a purple
    // diamond outside the bonus gives one, the other caught pickups two.
    int goldSounds;
};

class CoinPickup : public CoinsItems, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinPickup, PaysByModeAndKind) {
    const CoinCase& c = GetParam();
    race->isBonusCoin = c.bonus;
    GameScene::isDouble = c.isDouble;
    // A start value other than zero tells the coins held apart from the race's own count, which
    // begins at 0.
    GameScene::moneys = 100;
    boat->isJump = c.jumping;
    Money* m = coinAtBoat(c.tag, c.laneOffset);
    // The first call pays and hides the pickup, and the second removes the hidden one without
    // paying again. Both calls are needed to see the whole life of a caught pickup.
    race->moneyLogic();
    EXPECT_EQ(GameScene::moneys, 100 + c.coins);
    EXPECT_EQ(GameScene::levelMoney, c.coins);
    EXPECT_EQ(GameScene::baoshi, c.diamonds);
    EXPECT_EQ(played("Sound/Gold.ogg"), c.goldSounds);
    EXPECT_EQ(m->isVisible(), !c.caught);
    EXPECT_EQ(static_cast<bool>(boat->coinEffectSprite), c.caught);
    ASSERT_TRUE(race->moneyArray.contains(m)) << "a caught pickup goes on the next call";
    race->moneyLogic();
    EXPECT_EQ(race->moneyArray.contains(m), !c.caught);
    EXPECT_EQ(GameScene::levelMoney, c.coins) << "taken once";
}

// Outside the bonus the lane has to match and nothing adds diamonds: green pays as a coin and
// purple pays nothing, even when doubled. In the bonus any lane will do and diamonds go to their
// own counter, with 2 for a green one and 4 for a purple one under doubling.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinPickup,
    ::testing::Values(CoinCase{"Coin", false, 300, 0, 0, false, true, 1, 0, 2},
                      CoinCase{"CoinDouble", false, 300, 1, 0, false, true, 2, 0, 2},
                      CoinCase{"GreenDiamondCountsAsACoin", false, 301, 0, 0, false, true, 1, 0, 2},
                      CoinCase{"PurpleDiamondPaysNothing", false, 302, 1, 0, false, true, 0, 0, 1},
                      CoinCase{"WhileJumping", false, 300, 0, 0, true, true, 1, 0, 2},
                      CoinCase{"OneLaneAwayDespiteTheBoxes", false, 300, 0, 1, false, false, 0, 0, 0},
                      CoinCase{"BonusAnyLane", true, 300, 0, 1, false, true, 1, 0, 2},
                      CoinCase{"BonusCoinDouble", true, 300, 1, 0, false, true, 2, 0, 2},
                      CoinCase{"BonusGreen", true, 301, 0, 0, false, true, 0, 2, 2},
                      CoinCase{"BonusPurpleDouble", true, 302, 1, 0, false, true, 0, 4, 2}),
    [](const ::testing::TestParamInfo<CoinCase>& i) { return std::string(i.param.name); });

TEST_F(CoinsItems, WithSoundOffAPickupPlaysNothingAndDrawsNothing) {
    iTools::isSound0 = 0;
    coinAtBoat(Money::kCoin);
    // Taken after the coin is made, so the comparison covers only moneyLogic.
    const uint64_t before = engine::gameRandom().state();
    race->moneyLogic();
    EXPECT_EQ(GameScene::levelMoney, 1);
    EXPECT_TRUE(audio().effectsPlayed().empty());
    EXPECT_EQ(engine::gameRandom().state(), before);
}

TEST_F(CoinsItems, OneCoinEffectAtATimeClearedWhenItEnds) {
    coinAtBoat(Money::kCoin);
    race->moneyLogic();
    // The reference keeps the sprite alive after the boat lets go of it. Its parent can then still
    // be read, and its address cannot be reused by the next effect, which the last check relies
    // on.
    engine::RefPtr<engine::Sprite> fx = boat->coinEffectSprite;
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->getParent(), boat);
    EXPECT_EQ(fx->getZOrder(), 2);
    const engine::Size bs = boat->getContentSize();
    EXPECT_EQ(fx->getPosition(), engine::Vec2(bs.width * 0.5f, bs.height - 20));
    coinAtBoat(Money::kCoin);
    race->moneyLogic();
    EXPECT_EQ(boat->coinEffectSprite.get(), fx.get()) << "no second effect while one plays";
    EXPECT_EQ(GameScene::levelMoney, 2);
    // Six frames of 0.08 s last 0.48 s, about 29 ticks at 60 a second, so 40 ticks are enough for
    // it to end.
    tick(40);  // "eatjin": 6 frames of 0.08 s
    EXPECT_FALSE(boat->coinEffectSprite);
    EXPECT_EQ(fx->getParent(), nullptr);
    coinAtBoat(Money::kCoin);
    race->moneyLogic();
    EXPECT_TRUE(boat->coinEffectSprite);
    EXPECT_NE(boat->coinEffectSprite.get(), fx.get());
}

TEST_F(CoinsItems, PickupsPastTheBottomOrHiddenAreRemoved) {
    auto place = [&](float x, float y, int lane) {
        Money* m = Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png");
        race->addChild(m, 5, Money::kCoin);
        m->setPosition(x, y);
        m->lane = lane;
        race->moneyArray.add(m);
        return m;
    };
    // The references keep removed coins alive for the checks on their parent. The heights -51 and
    // -49 lie on either side of the limit for removal.
    engine::RefPtr<Money> below = place(110, -51, 0);
    engine::RefPtr<Money> stays = place(110, -49, 0);
    engine::RefPtr<Money> hidden = place(430, 500, 4);
    hidden->setVisible(false);
    race->moneyLogic();
    EXPECT_FALSE(race->moneyArray.contains(below.get()));
    EXPECT_EQ(below->getParent(), nullptr);
    EXPECT_FALSE(race->moneyArray.contains(hidden.get()));
    EXPECT_EQ(hidden->getParent(), nullptr);
    EXPECT_TRUE(race->moneyArray.contains(stays.get()));
    EXPECT_TRUE(stays->isVisible());
    EXPECT_EQ(GameScene::levelMoney, 0);
}

// ---- Coin achievements ----
struct CoinAchievementCase {
    const char* name;
    int levelMoney;
    int gameDay;
    std::set<int> done;
};

class CoinAchievements : public CoinsItems, public ::testing::WithParamInterface<CoinAchievementCase> {};

TEST_P(CoinAchievements, AreMarkedEveryCall) {
    const CoinAchievementCase& c = GetParam();
    GameScene::levelMoney = c.levelMoney;
    MainMenuScene::gameDay = c.gameDay;
    // No pickup is laid, so the marks come from the totals alone and not from catching something.
    race->moneyLogic();
    EXPECT_EQ(doneAchievements(), c.done);
}

// A coin mark has to be passed and not just reached: 1000 completes nothing, 1001 completes 5.
// Days count as soon as they are reached, so 4 gives nothing and 5 gives achievement 16. 14 and 15
// are completed together.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoinAchievements,
    ::testing::Values(CoinAchievementCase{"AtAThousand", 1000, 4, {}},
                      CoinAchievementCase{"PastAThousand", 1001, 0, {5}},
                      CoinAchievementCase{"PastFiveThousand", 5001, 0, {5, 6}},
                      CoinAchievementCase{"PastTenThousand", 10001, 0, {5, 6, 13}},
                      CoinAchievementCase{"PastTwentyThousand", 20001, 0, {5, 6, 7, 13}},
                      CoinAchievementCase{"PastAHundredThousand", 100001, 0, {5, 6, 7, 13, 14, 15}},
                      CoinAchievementCase{"FiveDaysPlayed", 0, 5, {16}}),
    [](const ::testing::TestParamInfo<CoinAchievementCase>& i) { return std::string(i.param.name); });

TEST_F(CoinsItems, AnAchievementAlreadyMarkedKeepsItsValue) {
    // 2 stands for a mark that is already set but differs from the 1 that moneyLogic writes, so an
    // overwrite would show. 5001 passes the marks of both 5 and 6.
    Chengjiu::isChengjiu[5] = 2;
    GameScene::levelMoney = 5001;
    race->moneyLogic();
    EXPECT_EQ(Chengjiu::isChengjiu[5], 2);
    EXPECT_EQ(Chengjiu::isChengjiu[6], 1);
}

// ---- Item pickup ----
struct ItemCase {
    const char* name;
    int tag;
    // The defaults describe a plain pickup with no modifiers and no effect, so a case sets only
    // what differs from that.
    bool jumpCard = false;
    bool tutorial = false;
    int combo = 0;
    bool comboItem = false;
    bool scoreItem = false;
    int isDouble = 0;
    // Expected.
    bool shieldStart = false;
    int shieldTime = 0;
    bool heal = false;
    bool energy = false;
    // 0 means that the combo stays as it was, which leaves out an expected combo of zero after a
    // change.
    int comboAfter = 0;
    int points = 0;
    int coins = 0;
    bool achievement0 = false;
};

ItemCase itemCase(const char* name, int tag) {
    ItemCase c;
    c.name = name;
    c.tag = tag;
    return c;
}

// A combo item adds 2 or 5, twice that with the combo item active, and the total is capped at 20.
// The points are ten times the new combo, so 3 + 2 = 5 gives 50. From 17, adding 5 would make 22,
// which becomes 20 and gives 200, or 220 with the score item. Reaching 20 also completes
// achievement 0, which 19 does not.
std::vector<ItemCase> itemCases() {
    std::vector<ItemCase> v;
    ItemCase c = itemCase("Shield", 302);
    c.shieldStart = true, c.shieldTime = 260;
    v.push_back(c);
    c = itemCase("ShieldInTheTutorial", 302);
    c.tutorial = true, c.shieldStart = true, c.shieldTime = 400;
    v.push_back(c);
    c = itemCase("ShieldInJumpCardModeDoesNothing", 302);
    c.jumpCard = true;
    v.push_back(c);
    c = itemCase("ComboTwo", 304);
    c.combo = 3, c.comboAfter = 5, c.points = 50;
    v.push_back(c);
    c = itemCase("ComboTwoWithTheComboItem", 304);
    c.comboItem = true, c.comboAfter = 4, c.points = 40;
    v.push_back(c);
    c = itemCase("ComboTwoToNineteenStays", 304);
    c.combo = 17, c.comboAfter = 19, c.points = 190;
    v.push_back(c);
    c = itemCase("ComboFiveAtSeventeenCaps", 305);
    c.combo = 17, c.comboAfter = 20, c.points = 200, c.achievement0 = true;
    v.push_back(c);
    c = itemCase("ComboFiveAtSeventeenWithTheScoreItem", 305);
    c.combo = 17, c.scoreItem = true, c.comboAfter = 20, c.points = 220, c.achievement0 = true;
    v.push_back(c);
    c = itemCase("ComboFiveWithTheComboItem", 305);
    c.comboItem = true, c.comboAfter = 10, c.points = 100;
    v.push_back(c);
    c = itemCase("Heal", 306);
    c.heal = true;
    v.push_back(c);
    c = itemCase("WeaponCharge", 307);
    c.energy = true;
    v.push_back(c);
    c = itemCase("GoldBrick", 308);
    c.coins = 20;
    v.push_back(c);
    c = itemCase("GoldBrickDouble", 308);
    c.isDouble = 1, c.coins = 40;
    v.push_back(c);
    return v;
}

class ItemPickup : public CoinsItems, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemPickup, AppliesItsKindsEffectOnce) {
    const ItemCase& c = GetParam();
    race->isJumpCard = c.jumpCard;
    race->isComboItem = c.comboItem;
    race->isScoreItem = c.scoreItem;
    GameScene::teacheIsOver = c.tutorial ? 0 : 1;
    GameScene::mingci = c.combo;
    GameScene::isDouble = c.isDouble;
    // Cleared so that a shield or heal seen afterwards can only come from this item.
    boat->shieldStart = boat->healStart = false;
    boat->shieldTime = 0;
    Daoju* item = itemAtBoat(c.tag);
    race->daojuLogic();
    race->daojuLogic();  // taken once
    EXPECT_EQ(boat->shieldStart, c.shieldStart);
    EXPECT_EQ(boat->shieldTime, c.shieldTime);
    EXPECT_EQ(boat->healStart, c.heal);
    EXPECT_EQ(race->isEnergyBoost, c.energy);
    // Resolves the table's 0 to the combo the case started with.
    EXPECT_EQ(GameScene::mingci, c.comboAfter == 0 ? c.combo : c.comboAfter);
    EXPECT_EQ(GameScene::fenshu, c.points);
    EXPECT_EQ(GameScene::moneys, c.coins);
    EXPECT_EQ(GameScene::levelMoney, c.coins);
    EXPECT_EQ(Chengjiu::isChengjiu[0], c.achievement0 ? 1 : 0);
    EXPECT_EQ(played("Sound/daoju.ogg"), 1);
    // Unlike a caught coin, a taken item stays visible and in the array; only isActive keeps it
    // from being taken again.
    EXPECT_FALSE(item->isActive);
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(race->daojuArray.contains(item));
    EXPECT_TRUE(boat->itemEffectSprite->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemPickup, ::testing::ValuesIn(itemCases()),
                         [](const ::testing::TestParamInfo<ItemCase>& i) { return std::string(i.param.name); });

TEST_F(CoinsItems, PointsAchievementsAtAComboPickup) {
    struct Case {
        int pointsBefore;
        std::set<int> done;
    };
    // From a combo of 0 the item makes 2 and adds 20 points. 10980 becomes 11000 and completes
    // nothing, while 10990 becomes 11010 and completes 8. 50990 and 100990 likewise end at 51010
    // and 101010.
    for (const Case& c : {Case{10980, {}}, Case{10990, {8}}, Case{50990, {8, 9}}, Case{100990, {8, 9, 10}}}) {
        for (int& a : Chengjiu::isChengjiu) a = 0;
        // Without this the combo would grow with each round and the gain would no longer be 20
        // points.
        GameScene::mingci = 0;
        GameScene::fenshu = c.pointsBefore;
        itemAtBoat(Daoju::kComboTwo);
        race->daojuLogic();
        EXPECT_EQ(doneAchievements(), c.done) << c.pointsBefore;
    }
}

TEST_F(CoinsItems, AnItemIsNotTakenWhileJumpingInAnotherLaneOrOnceTaken) {
    Daoju* item = itemAtBoat(Daoju::kHeal);
    boat->isJump = true;
    race->daojuLogic();
    EXPECT_TRUE(item->isActive);
    boat->isJump = false;
    item->lane = boat->lane + 1;
    race->daojuLogic();
    EXPECT_TRUE(item->isActive);
    // Now the lane and the boxes fit and the boat is not jumping, so isActive is the only thing
    // left that can prevent the pickup.
    item->isActive = false;
    item->lane = boat->lane;
    race->daojuLogic();
    EXPECT_FALSE(boat->healStart);
    item->isActive = true;  // the jump has ended and the boxes still meet
    race->daojuLogic();
    EXPECT_TRUE(boat->healStart);
    EXPECT_EQ(played("Sound/daoju.ogg"), 1);
}

TEST_F(CoinsItems, ATakenItemFadesOutAndItsEffectHidesWhenItEnds) {
    Daoju* item = itemAtBoat(Daoju::kWeaponCharge);
    race->daojuLogic();
    engine::Sprite* fx = boat->itemEffectSprite.get();
    const engine::Size bs = boat->getContentSize();
    EXPECT_EQ(fx->getPosition(), engine::Vec2(bs.width * 0.5f, bs.height - 20));
    tick(31);
    EXPECT_EQ(item->getOpacity(), 0);
    // The item fades by opacity and stays visible, since daojuLogic removes hidden items from the
    // array at once.
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(fx->isVisible()) << "\"eatdaoju\" has ended";
    race->daojuLogic();
    EXPECT_TRUE(race->daojuArray.contains(item)) << "kept until it passes the bottom";
}

TEST_F(CoinsItems, ASecondItemTakenWhileTheEffectPlaysRestartsIt) {
    itemAtBoat(Daoju::kHeal);
    race->daojuLogic();
    tick(20);
    itemAtBoat(Daoju::kWeaponCharge);
    race->daojuLogic();
    // 35 ticks after the first pickup but only 15 after the second. The effect ends within 31
    // ticks, so it can still be showing only if it was started again.
    tick(15);  // past the first run's end
    EXPECT_TRUE(boat->itemEffectSprite->isVisible());
    // Now 35 ticks after the second pickup, so the restarted effect has ended as well.
    tick(20);
    EXPECT_FALSE(boat->itemEffectSprite->isVisible());
}

TEST_F(CoinsItems, AnItemOfNoKnownKindIsTakenWithoutEffect) {
    Daoju* odd = itemAtBoat(303);
    race->daojuLogic();
    EXPECT_FALSE(odd->isActive);
    EXPECT_EQ(GameScene::mingci, 0);
    EXPECT_EQ(GameScene::levelMoney, 0);
    EXPECT_FALSE(boat->healStart || boat->shieldStart || race->isEnergyBoost);
}

TEST_F(CoinsItems, ItemsPastTheBottomOrHiddenAreRemovedAndEachDrawsOnce) {
    engine::RefPtr<Daoju> low = itemAtBoat(Daoju::kHeal);
    low->setPosition(110, -51);
    engine::RefPtr<Daoju> hidden = itemAtBoat(Daoju::kHeal);
    hidden->setVisible(false);
    // Moved out of the boat's lane, so the item cannot be taken and only its being hidden is
    // tested.
    hidden->lane = boat->lane + 1;
    engine::RefPtr<Daoju> kept = itemAtBoat(Daoju::kHeal);
    kept->setPosition(110, -49);
    kept->lane = 0;
    engine::Random48 reference;
    reference.setState(engine::gameRandom().state());
    race->daojuLogic();
    // One draw for each of the three items, including the two that this call removes.
    for (int i = 0; i < 3; ++i) reference.next();
    EXPECT_EQ(engine::gameRandom().state(), reference.state());
    EXPECT_FALSE(race->daojuArray.contains(low.get()));
    EXPECT_EQ(low->getParent(), nullptr);
    EXPECT_FALSE(race->daojuArray.contains(hidden.get()));
    EXPECT_TRUE(race->daojuArray.contains(kept.get()));
    EXPECT_FALSE(boat->healStart);
}

// ---- Combo popups ----
struct PopupCase {
    int tag;
    int praise;          // the item's rand(4)
    float numberTime;    // seconds of the number's rise
    // Counted from the pickup. The number may vanish before its rise ends: for the combo of two it
    // is shown for 0.7 s and moves for 1.2 s.
    float numberShown;   // fade-in + hold + fade-out
    float praiseShown;
};

class ComboPopups : public CoinsItems, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(ComboPopups, PraiseAndNumberRiseAndFade) {
    const PopupCase& c = GetParam();
    engine::Sprite* number = c.tag == Daoju::kComboTwo ? boat->plusTwoSprite.get() : boat->plusFiveSprite.get();
    engine::Sprite* praise = race->praiseSprites[c.praise];
    const engine::Vec2 b = boat->getPosition();
    itemAtBoat(c.tag);
    // Done after the item is made and right before daojuLogic, so that the item's draw is the one
    // being forced.
    ASSERT_TRUE(forceNextDraw(4, c.praise));
    race->daojuLogic();
    EXPECT_EQ(number->getPosition(), engine::Vec2(b.x, b.y + 100));
    EXPECT_EQ(praise->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(praise->getPosition(), engine::Vec2(5, 550));
    EXPECT_EQ(praise->getScale(), 1.0f);
    // Rounded, not cut off, because a float product just under a whole number would lose a frame.
    // 1.2 s gives 72 ticks and 1.0 s gives 60.
    const int numberEnd = static_cast<int>(std::lround(c.numberTime * 60));
    tick(30);
    EXPECT_FLOAT_EQ(praise->getScale(), 1.8f);
    EXPECT_GT(praise->getOpacity(), 0);
    // The ticks here add up to absolute times. For 72 it is 30, then 42, then 18, which reaches
    // tick 90, the end of the praise's move. A case's numberTime therefore has to lie between 0.5
    // and 1.5 s.
    tick(numberEnd - 30);
    EXPECT_NEAR(number->getPositionX(), b.x + 20, 0.01);
    EXPECT_NEAR(number->getPositionY(), b.y + 100 + 280, 0.01);
    tick(90 - numberEnd);
    EXPECT_NEAR(praise->getPositionX(), 55, 0.01);
    EXPECT_NEAR(praise->getPositionY(), 650, 0.01);
    const int lastShown = static_cast<int>(std::lround(std::max(c.numberShown, c.praiseShown) * 60));
    // Both cases have a longest time of 1.5 s, so this is one tick past the 90 already run. A case
    // in which both times were shorter would ask for zero or fewer ticks.
    tick(lastShown - 90 + 1);
    EXPECT_EQ(praise->getOpacity(), 0);
    EXPECT_EQ(number->getOpacity(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ComboPopups,
                         ::testing::Values(PopupCase{304, 2, 1.2f, 0.7f, 1.5f}, PopupCase{305, 3, 1.0f, 1.5f, 0.8f}), CaseName());

TEST_F(CoinsItems, APraisePopupStartsOverOnTheNextPickup) {
    engine::Sprite* praise = race->praiseSprites[0];
    for (int i = 0; i < 2; ++i) {
        itemAtBoat(Daoju::kComboTwo);
        ASSERT_TRUE(forceNextDraw(4, 0));
        race->daojuLogic();
        tick(20);
    }
    // 20 of 90 ticks into a move of 50 gives x of about 16.1. One tick moves it by about 0.56, so
    // the tolerance is less than a single frame and a first move still running would show.
    EXPECT_NEAR(praise->getPositionX(), 5 + 50 * 20 / 90.f, 0.5) << "the first popup's move was stopped";
}

// ---- Gold brick ----
TEST_F(CoinsItems, ALandedGoldBrickBecomesAnItemInTheLaneOfItsX) {
    struct Case {
        float x;
        int lane;
    };
    // The lane is the one nearest to x: 309.9 is just below the midpoint 310 between lanes 2 and 3
    // and gives 2. Positions beyond the track are held to the outer lanes, so 700 gives 4 and -100
    // gives 0.
    for (const Case& c : {Case{110, 0}, Case{190, 1}, Case{270, 2}, Case{350, 3}, Case{430, 4}, Case{351.5f, 3},
                          Case{309.9f, 2}, Case{700, 4}, Case{-100, 0}}) {
        Daoju* brick = Daoju::DaojuWithSpriteFrameName("jinzhuan_01.png");
        race->addChild(brick, 0, Daoju::kGoldBrick);
        brick->setPosition(c.x, 900);
        race->createDaojujinbi(brick);
        // The second call must neither add the brick again nor change its lane.
        race->createDaojujinbi(brick);
        EXPECT_EQ(brick->lane, c.lane) << c.x;
        EXPECT_EQ(std::count(race->daojuArray.begin(), race->daojuArray.end(), brick), 1) << "added once";
        EXPECT_GE(brick->numberOfRunningActions(), 1) << "it glints";
    }
    // A null brick is accepted; the case passes if the call returns.
    race->createDaojujinbi(nullptr);
}

TEST_F(CoinsItems, ABrickTakenPaysCoinsAndFormationsAndPickupsMissNoAsset) {
    Daoju* brick = Daoju::DaojuWithSpriteFrameName("jinzhuan_01.png");
    race->addChild(brick, 0, Daoju::kGoldBrick);
    brick->setPosition(boat->getPosition());
    race->createDaojujinbi(brick);
    race->daojuLogic();
    EXPECT_EQ(GameScene::levelMoney, 20);
    race->createMoney();
    race->isBonusCoin = true;
    // Seventeen calls go through the whole cycle of grids whatever valid index they start from, so
    // the frames of every grid are requested.
    for (int i = 0; i < 17; ++i) race->createMoney();
    // 302 is in both lists: among the coins it is the purple diamond and among the items the
    // shield. The array that holds the pickup decides which logic reads the tag.
    for (int tag : {300, 301, 302}) coinAtBoat(tag);
    for (int tag : {302, 304, 305, 306, 307}) itemAtBoat(tag);
    race->moneyLogic();
    race->daojuLogic();
    // Gives the effects and popups started above time to run, so that a file they ask for later is
    // also covered by the check.
    tick(100);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}
