// The per-frame race update and the scrolling: the speed model and the
// riding height, the score, the distance spawns and their call order, the
// enemy loop with its rams, the stage-end countdown, the energy bar, the HUD
// counters, the pause request, and the water tiles' wrap-around.
//
// Most cases drive GameScene::step directly on a freshly built race, so one
// call is exactly one frame of the update and nothing else runs; the cases
// that need actions to run (pulses, flights, freezing) tick the director.
#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "frontend/Chengjiu.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "ScriptedActivity.h"
#include "app/Activity.h"
#include "CaseName.h"

namespace {

using Calls = std::vector<std::string>;

// Keeps the recorded order and repeats, so comparing the result checks both the sequence and how
// often each of the named calls was made, while calls outside the list cannot disturb it.
Calls only(const Calls& calls, const Calls& names) {
    Calls out;
    for (const auto& c : calls)
        if (std::find(names.begin(), names.end(), c) != names.end()) out.push_back(c);
    return out;
}

// Listed in the order the frame makes them, because the tests compare this as a whole sequence.
// The enemy spawn intCar is left out on purpose: it also runs while the boat is still below its
// riding height, which these three do not.
const Calls kDistanceSpawns = {"createMoney", "updateQi", "updateCrow"};

}  // namespace

// A built race whose frames the test runs one by one, with every race-world
// call of a frame recorded.
class RaceFrame : public OpenRaceFixture {
protected:
    // Grows across frames, since frame() does not empty it. A test that looks at a single frame
    // out of several has to clear it first.
    Calls calls;
    ScriptedActivity* activity = nullptr;

    // Calls RaceFixture::SetUp directly instead of the immediate base's version, so that the
    // scripted activity is in place before openRace builds the race.
    void SetUp() override {
        RaceFixture::SetUp();
        activity = useScriptedActivity();
        openRace();
        // A fatal assertion inside openRace returns from that helper alone, so without this check
        // the set-up would go on to use a race that may not have been built.
        if (HasFatalFailure()) return;
        // Installed after the race is built, so calls made during construction are not in the
        // list. The lambda captures this fixture and must not be called once the fixture is gone.
        race->worldCallProbe = [this](const char* name) { calls.emplace_back(name); };
    }
    void TearDown() override {
        // Every frame, picture, animation and sound the update names is there.
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        // The current activity and the achievement flags are static and outlive the test. Left
        // set, they would leak into whichever test runs next, for example the one that expects
        // every achievement flag but one to be 0.
        Activity::setCurrent(nullptr);
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        RaceFixture::TearDown();
    }

    // The boat rides above its rest height at a steady speed of 600, so a
    // frame scrolls exactly 16 points; nothing is due to spawn.
    void cruise() {
        // Speed equals cruising speed, so the speed model leaves it alone. The scroll is 600 / 60
        // * 1.6 = 16 points, which takes the score from 10000 to 10016 in the first frame.
        GameScene::carSpeed = GameScene::carSpeedMax = 600;
        GameScene::maxCarSpeed = 1200;
        race->restHeight = 240;
        // The boat is at 250, above the rest height of 240. At or below it the coin, row and
        // scenery spawns would be held back and the distance cases could not fire.
        race->boatPos = engine::Vec2(270, 250);
        boat->setPosition(race->boatPos);
        GameScene::score = 10000;
        // The marks equal the score after the first frame's scroll, so every measured distance is
        // 0 in that frame. A test makes one spawn due by lowering its mark alone.
        race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = race->lastCarScore = 10016;
        race->lastDropsScore = 10016;
        race->stageStartScore = 10000;
    }
    // Calls the update directly without the director, so actions such as pulses and flights do not
    // advance. Tests that depend on them use tick() instead.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) race->step(1.0f / 60);
    }
};

// ---- Speed model and riding height ----

struct SpeedCase {
    const char* name;
    float speed;
    int boost;
    int boostTime;
    int fullBoostTime;
    bool jumpCard;
    float restBefore;
    // Expected after one frame (cruising speed 340).
    float speedAfter;
    float capAfter;
    int fullBoostAfter;
    float restAfter;
};

std::ostream& operator<<(std::ostream& os, const SpeedCase& c) { return os << c.name; }

class RaceSpeedModel : public RaceFrame, public ::testing::WithParamInterface<SpeedCase> {};

// Sets every input of the speed model by hand, runs one update and compares speed, cap, full-boost
// counter and rest height. The boat's own position is not part of the check.
TEST_P(RaceSpeedModel, OneFrame) {
    const SpeedCase& c = GetParam();
    // All expected values in the table are worked out from a cruising speed of 340, so another
    // starting value would make every row meaningless.
    ASSERT_EQ(GameScene::carSpeedMax, 340);
    GameScene::carSpeed = c.speed;
    GameScene::maxCarSpeed = 680;
    boat->isBoost = c.boost;
    boat->boostTime = c.boostTime;
    race->fullBoostTime = c.fullBoostTime;
    race->isJumpCard = c.jumpCard;
    race->restHeight = c.restBefore;
    frame();
    EXPECT_FLOAT_EQ(GameScene::carSpeed, c.speedAfter);
    EXPECT_FLOAT_EQ(GameScene::maxCarSpeed, c.capAfter);
    EXPECT_EQ(race->fullBoostTime, c.fullBoostAfter);
    EXPECT_FLOAT_EQ(race->restHeight, c.restAfter);
}

// Plain acceleration adds 2.5 and slowing takes off 10, or 20 with the jump card, stopping at 340:
// 350 - 20 = 330 becomes 340. A boost adds 10, or 100 with the card, up to a cap of 680 (2 x 340),
// 1360 (4 x) in full boost, or 5100 (15 x) in full boost with the card. With boostTime down at 80
// the speed falls again, and the cap is not applied to it: 700 becomes 690, not 680. Without a
// boost the rest height sinks by 5 to a floor of 240.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceSpeedModel,
    ::testing::Values(
        SpeedCase{"FromRest", 0, 0, 0, 0, false, 0, 2.5f, 680, 0, 240},
        SpeedCase{"NegativeSpeedRaisedToZeroFirst", -50, 0, 0, 0, false, 0, 2.5f, 680, 0, 240},
        SpeedCase{"AccelerationHasNoClampThisFrame", 339, 0, 0, 0, false, 300, 341.5f, 680, 0, 295},
        SpeedCase{"Cruising", 340, 0, 0, 0, false, 300, 340, 680, 0, 295},
        SpeedCase{"Decelerating", 600, 0, 0, 0, false, 250, 590, 680, 0, 245},
        SpeedCase{"JumpCardDecelerating", 600, 0, 0, 0, true, 315, 580, 680, 0, 310},
        SpeedCase{"JumpCardDecelerationStopsAtCruise", 350, 0, 0, 0, true, 240, 340, 680, 0, 240},
        SpeedCase{"GateBoost", 400, 1, 200, 0, false, 315, 410, 680, 0, 240},
        SpeedCase{"GateBoostCappedAtTwice", 675, 1, 200, 0, false, 240, 680, 680, 0, 240},
        SpeedCase{"GateBoostWithJumpCard", 400, 1, 200, 0, true, 240, 500, 680, 0, 240},
        SpeedCase{"FullBoost", 1000, 1, 200, 10, false, 240, 1010, 1360, 9, 315},
        SpeedCase{"FullBoostCappedAtFourTimes", 1355, 1, 200, 10, false, 240, 1360, 1360, 9, 315},
        SpeedCase{"FullBoostWithJumpCard", 1000, 1, 200, 10, true, 240, 1100, 5100, 9, 315},
        SpeedCase{"FullBoostLastFrameRidesLow", 1000, 1, 200, 1, false, 315, 1010, 1360, 0, 240},
        SpeedCase{"BoostRunningOut", 700, 1, 80, 0, false, 240, 690, 680, 0, 240},
        SpeedCase{"BoostRunningOutStopsAtCruise", 345, 1, 50, 0, false, 240, 340, 680, 0, 240},
        SpeedCase{"FullBoostRunningOut", 900, 1, 80, 5, false, 240, 890, 1360, 4, 315}), CaseName());

// Runs through the director from a standing start, predicting each frame's speed from the frame
// before, so an error shows at the first frame where the two part.
TEST_F(RaceFrame, FromRestBoatZeroRisesByTwoAndAHalfToCruiseAndTheScoreByTheWholeScroll) {
    ASSERT_EQ(GameScene::carSpeed, 0);
    ASSERT_EQ(GameScene::carSpeedMax, 340);
    float speed = 0;
    int frames = 0;
    for (int f = 1; f <= 400; ++f) {
        const int scoreBefore = GameScene::score;
        tick(1);
        const float expected = speed < 340 ? speed + 2.5f : 340;
        ASSERT_FLOAT_EQ(GameScene::carSpeed, expected) << "frame " << f;
        speed = GameScene::carSpeed;
        // Repeats the game's mix of float and double steps, because another rounding could give a
        // different whole number. At 340 the value is 340 / 60 * 1.6 = 9.07, so the score gains 9
        // while mapSpeed keeps the fraction.
        const int scroll = static_cast<int>(static_cast<float>(static_cast<double>(speed / 60) * 1.6));
        ASSERT_EQ(GameScene::score - scoreBefore, scroll) << "frame " << f;
        ASSERT_FLOAT_EQ(GameScene::mapSpeed, static_cast<float>(static_cast<double>(speed / 60) * 1.6));
        // Remembers the last frame still below cruising speed. After 135 steps the speed is 337.5,
        // and step 136 reaches 340.
        if (speed < 340) frames = f;
    }
    EXPECT_EQ(frames, 135);  // 136 steps of 2.5 reach 340
    EXPECT_FLOAT_EQ(race->restHeight, 240);
    // The settled boat sits above the rest height by one frame's worth of speed, 340 / 60 = 5.67
    // points, before the 1.6 scroll factor.
    EXPECT_NEAR(boat->getPositionY(), 240 + 340.0f / 60, 0.01);
}

// Overdue marks leave the boat's height as the one thing that can hold the spawns back, so the
// first spawn frame shows exactly when that gate opens.
TEST_F(RaceFrame, NoDistanceSpawnBeforeTheBoatFirstRisesAboveItsRidingHeight) {
    // From set-up: at rest, y 100, rest height 0; every spawn long overdue.
    race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = -100000;
    int firstSpawn = 0;
    int firstAbove = 0;
    for (int f = 1; f <= 120 && !firstSpawn; ++f) {
        // Read before the update, because the gate looks at the height the boat has on entering
        // the frame. Reading it afterwards would put the expected frame one too early.
        const bool above = race->boatPos.y > 240;
        if (above && !firstAbove) firstAbove = f;
        calls.clear();
        frame();
        const Calls spawns = only(calls, kDistanceSpawns);
        if (!spawns.empty()) {
            firstSpawn = f;
            EXPECT_EQ(spawns, kDistanceSpawns);
        }
    }
    // Guards against a hollow pass: if the boat started above the line, or never rose above it,
    // the comparison below would prove nothing about the gate.
    ASSERT_GT(firstAbove, 50);
    EXPECT_EQ(firstSpawn, firstAbove);
}

// ---- Frame order ----

TEST_F(RaceFrame, RaceWorldCallsKeepTheFrameOrderAtTheRidingHeight) {
    // Every spawn is made due, with the boat high enough, so the frame goes through its longest
    // sequence: the logic calls first, then the movers, then the spawns and last showWall.
    cruise();
    boat->isBoost = 1;
    boat->boostTime = 200;
    race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = race->lastCarScore = 0;
    race->lastDropsScore = -100000;
    frame();
    EXPECT_EQ(calls, (Calls{"bulletLogic", "moneyLogic", "daojuLogic", "dropLogic", "crowLogic", "qiziLogic",
                            "moneyIsFlay", "mapPos", "moneyPos", "daojuPos", "dropPos", "crowPos", "qiziPos",
                            "bulletPos", "platformPos", "createMoney", "updateQi", "updateCrow", "intCar",
                            "updateDrops", "showWall"}));
}

TEST_F(RaceFrame, RaceWorldCallsWhileTheBoatRisesSkipTheDistanceSpawns) {
    cruise();
    // Below the rest height of 240 the frame takes its other path. Here platformPos follows mapPos
    // directly instead of closing the movers, daojuPos moves to after qiziPos, and the coin, row
    // and scenery spawns drop out.
    race->boatPos.y = 200;
    race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = race->lastCarScore = 0;
    race->lastDropsScore = -100000;
    frame();
    EXPECT_EQ(calls, (Calls{"bulletLogic", "moneyLogic", "daojuLogic", "dropLogic", "crowLogic", "qiziLogic",
                            "mapPos", "platformPos", "moneyPos", "dropPos", "crowPos", "qiziPos", "daojuPos",
                            "bulletPos", "intCar", "updateDrops", "showWall"}));
    EXPECT_EQ(GameScene::score, 10016);
    // The held-back spawn keeps its old mark, so it stays overdue and can fire as soon as the boat
    // is high enough. The enemy spawn did run, so its mark moves up to the new score.
    EXPECT_EQ(race->lastMoneyScore, 0);
    EXPECT_EQ(race->lastCarScore, 10016);
}

// ---- Distance spawns ----

struct SpawnCase {
    const char* name;
    const char* call;
    // A pointer to the member that holds the score of the last spawn of this kind, which lets one
    // test body serve all four spawns.
    int GameScene::*mark;
    bool bonusCoin;
    bool tutorial;
    int distance;  // score minus the mark after this frame's scroll
    bool fires;
};

std::ostream& operator<<(std::ostream& os, const SpawnCase& c) { return os << c.name; }

class RaceSpawnTrigger : public RaceFrame, public ::testing::WithParamInterface<SpawnCase> {};

// The mark is set back from the score the frame will reach, not from the one it starts with. For a
// distance of 1920 it is 10016 - 1920 = 8096, and the trigger sees exactly 1920 after the scroll.
TEST_P(RaceSpawnTrigger, FiresAtItsDistance) {
    const SpawnCase& c = GetParam();
    cruise();
    race->isBonusCoin = c.bonusCoin;
    if (c.tutorial) GameScene::teacheIsOver = 0;
    race->*c.mark = 10016 - c.distance;
    frame();
    const Calls spawns = only(calls, {"createMoney", "updateQi", "updateCrow", "intCar"});
    EXPECT_EQ(spawns, c.fires ? Calls{c.call} : Calls{});
    // A spawn that fires moves its mark to the current score. One that does not must leave it
    // untouched, or the distance would never add up.
    EXPECT_EQ(race->*c.mark, c.fires ? 10016 : 10016 - c.distance);
}

// Each pair sits one point either side of a limit. Coins and enemies fire on reaching theirs
// (1920, or 810 in the bonus phase, and 5760), while rows and scenery need one point more than
// 2880, 3840 and 860.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceSpawnTrigger,
    ::testing::Values(SpawnCase{"CoinsAtTwoScreens", "createMoney", &GameScene::lastMoneyScore, false, false, 1920, true},
                      SpawnCase{"CoinsNotBefore", "createMoney", &GameScene::lastMoneyScore, false, false, 1919, false},
                      SpawnCase{"BonusCoins", "createMoney", &GameScene::lastMoneyScore, true, false, 810, true},
                      SpawnCase{"BonusCoinsNotBefore", "createMoney", &GameScene::lastMoneyScore, true, false, 809,
                                false},
                      SpawnCase{"RowsPastThreeScreens", "updateQi", &GameScene::lastQiScore, false, false, 2881, true},
                      SpawnCase{"RowsNotAtThreeScreens", "updateQi", &GameScene::lastQiScore, false, false, 2880,
                                false},
                      SpawnCase{"TutorialRowsPastFour", "updateQi", &GameScene::lastQiScore, false, true, 3841, true},
                      SpawnCase{"TutorialRowsNotAtFour", "updateQi", &GameScene::lastQiScore, false, true, 3840,
                                false},
                      SpawnCase{"SceneryPastAScreenLess100", "updateCrow", &GameScene::lastCrowScore, false, false,
                                861, true},
                      SpawnCase{"SceneryNotAt860", "updateCrow", &GameScene::lastCrowScore, false, false, 860, false},
                      SpawnCase{"EnemiesAtSixScreens", "intCar", &GameScene::lastCarScore, false, false, 5760, true},
                      SpawnCase{"EnemiesNotBefore", "intCar", &GameScene::lastCarScore, false, false, 5759, false}), CaseName());

TEST_F(RaceFrame, AllSpawnsDueInOneFrameComeInTheirOrder) {
    cruise();
    race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = race->lastCarScore = 0;
    frame();
    EXPECT_EQ(only(calls, {"createMoney", "updateQi", "updateCrow", "intCar"}),
              (Calls{"createMoney", "updateQi", "updateCrow", "intCar"}));
    // All four marks take the score after the scroll, 10000 + 16, not the score the frame began
    // with.
    EXPECT_EQ(std::vector<int>({race->lastMoneyScore, race->lastQiScore, race->lastCrowScore, race->lastCarScore}),
              std::vector<int>(4, 10016));
}

// ---- Scrolling ----

class RaceScroll : public RaceFrame {
protected:
    void placeTiles(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c) {
        race->waterTiles[0]->setPosition(a);
        race->waterTiles[1]->setPosition(b);
        race->waterTiles[2]->setPosition(c);
    }
    engine::Vec2 tile(int i) const { return race->waterTiles[i]->getPosition(); }
};

// A distance of 6.25 times 1.6 scrolls 10 points, taking the first tile from -1430 to -1440, the
// wrap line. The highest tile is measured after the move: 480 + 960 = 1440.
TEST_F(RaceScroll, ATileReachingTheWrapLineExactlyMovesAHeightAboveTheHighest) {
    placeTiles({270, -1430}, {270, -470}, {270, 490});
    race->mapPos(6.25f);  // 10 points
    EXPECT_EQ(GameScene::mapSpeed, 10);
    EXPECT_EQ(tile(0), engine::Vec2(270, 1440));
    EXPECT_EQ(tile(1), engine::Vec2(270, -480));
    EXPECT_EQ(tile(2), engine::Vec2(270, 480));
}

// The x values differ so that the result shows which tile was picked: the wrapped tile takes over
// x 300 from the third one. Its height is 500 - 10 + 960 = 1450.
TEST_F(RaceScroll, OnEqualHeightsTheLaterTileCountsAsTheHighest) {
    placeTiles({100, -1435}, {200, 500}, {300, 500});
    race->mapPos(6.25f);
    EXPECT_EQ(tile(0), engine::Vec2(300, 1450));
}

TEST_F(RaceScroll, DistanceZeroMovesNothingButATileAlreadyPastTheLineWraps) {
    placeTiles({270, 0}, {270, 960}, {270, 1920});
    race->mapPos(0);
    EXPECT_EQ(GameScene::mapSpeed, 0);
    EXPECT_EQ(tile(0), engine::Vec2(270, 0));
    EXPECT_EQ(tile(2), engine::Vec2(270, 1920));
    // The wrap check runs even without movement: -1500 is already past -1440, so the tile goes to
    // 420 + 960 = 1380.
    placeTiles({270, -1500}, {270, -540}, {270, 420});
    race->mapPos(0);
    EXPECT_EQ(tile(0), engine::Vec2(270, 1380));
}

// Mixes distances from 0 to 40 so that tiles cross the wrap line by varying amounts, and checks
// after each frame that the three stay 960 apart in whatever order they stand.
TEST_F(RaceScroll, TheTilesCoverTheScreenWithoutASeamOverALongRun) {
    int wraps = 0;
    for (int f = 0; f < 3000; ++f) {
        const float before = tile(0).y + tile(1).y + tile(2).y;
        race->mapPos(static_cast<float>(f % 41));  // up to 64 points a frame
        // Scrolling lowers the sum by at most 3 x 64 = 192, while a wrap lifts one tile by about
        // 2880. The sum can therefore rise in a frame only when a tile has wrapped.
        if (tile(0).y + tile(1).y + tile(2).y > before) ++wraps;
        std::vector<float> ys = {tile(0).y, tile(1).y, tile(2).y};
        std::sort(ys.begin(), ys.end());
        ASSERT_LE(ys[0], 0) << f;
        ASSERT_GE(ys[0], -1440) << f;
        // The tolerance allows for float rounding that builds up over thousands of small moves.
        ASSERT_NEAR(ys[1] - ys[0], 960, 0.5) << f;
        ASSERT_NEAR(ys[2] - ys[1], 960, 0.5) << f;
        ASSERT_EQ(tile(0).x, 270);
    }
    // Makes sure the loop really exercised the wrap. The run scrolls about 95800 points, close to
    // a hundred tile heights.
    EXPECT_GT(wraps, 50);
}

TEST_F(RaceScroll, PlainMoversMoveEveryObjectDownAndOnlyAHitRockPileStands) {
    Money* coin = Money::MoneyWithSpriteFrameName("bramvelx0.png");
    Daoju* item = Daoju::DaojuWithSpriteFrameName("bramvelx0.png");
    Crow* bank = Crow::CrowWithSpriteFrameName("bramvelx0.png");
    Qizi* pole = Qizi::QiziWithSpriteFrameName("bramvelx0.png");
    DropGood* rocksHit = DropGood::DropGoodWithSpriteFrameName("bramvelx0.png");
    DropGood* rocks = DropGood::DropGoodWithSpriteFrameName("bramvelx0.png");
    DropGood* mineHit = DropGood::DropGoodWithSpriteFrameName("bramvelx0.png");
    race->moneyArray.add(coin);
    race->daojuArray.add(item);
    race->crowArray.add(bank);
    race->qiziArray.add(pole);
    // The three drops differ in tag and hit state, so the test shows that standing still takes
    // both: an unhit rock pile and a hit mine move like everything else.
    for (DropGood* o : {rocksHit, rocks, mineHit}) race->dropArray.add(o);
    rocksHit->setTag(DropGood::kRocks);
    rocksHit->isHit = true;
    rocks->setTag(DropGood::kRocks);
    mineHit->setTag(DropGood::kMine);
    mineHit->isHit = true;
    engine::Node* all[] = {coin, item, bank, pole, rocksHit, rocks, mineHit};
    for (engine::Node* n : all) n->setPosition(123, 500);

    cruise();
    frame();
    // One cruising frame scrolls 16 points, so a moved object goes from 500 to 484 and keeps its
    // x.
    for (engine::Node* n : all)
        EXPECT_EQ(n->getPosition(), engine::Vec2(123, n == rocksHit ? 500.0f : 484.0f)) << n->getTag();
}

// ---- Enemy loop and rams ----

struct RamCase {
    const char* name;
    float enemyDy;  // enemy y minus boat y
    bool overtaking, shield, pushed, jumping, blinking, exploded;
    int enemyLane, boatLane;
    // Expected.
    bool hurt;
    int vibrations;
    float speedAfter;  // 590 untouched, 340 halved cap
    bool pushedAfter;
    int laneAfter;
    bool pushRight, pushUp, knockedAway;
    // The number of actions left running on the enemy after the frame, which shows whether a
    // flight was started.
    int flightActions;
    bool scraping;
};

std::ostream& operator<<(std::ostream& os, const RamCase& c) { return os << c.name; }

class RaceRam : public RaceFrame, public ::testing::WithParamInterface<RamCase> {};

// An enemy ahead is pushed up and one lane down in number; one level or behind is pushed right and
// one lane up, within lanes 0 to 4. A shield prevents the damage and the speed loss. A ram needs
// the same lane, overlapping boxes, a boat neither jumping nor blinking, and an enemy neither
// exploded nor already pushed.
TEST_P(RaceRam, OneFrame) {
    const RamCase& c = GetParam();
    cruise();
    // Lowered after cruise() so that 600 is above cruising speed and the model gives 600 - 10 =
    // 590. A ram that halves the cap gives 680 / 2 = 340, so the two outcomes cannot be confused.
    GameScene::carSpeedMax = 340;
    GameScene::maxCarSpeed = 680;  // the speed model leaves 590 this frame
    boat->lane = c.boatLane;
    boat->isShield = c.shield ? 1 : 0;
    boat->isJump = c.jumping;
    boat->isHitFlash = c.blinking;
    // A starting value other than 0, so that the reset to 0 by a hit can be told from a counter
    // that was never touched. The 12 push frames below serve the same end.
    boat->hitFlashFrames = 7;
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
    e->setPosition(270, 250 + c.enemyDy);
    e->lane = c.enemyLane;
    e->ramDamage = 30;
    e->isOvertaking = c.overtaking;
    e->isPushed = c.pushed;
    e->isExploded = c.exploded;
    e->pushFrames = 12;
    e->laneChangeState = 1;  // settled: the frame's movement makes no swerve
    race->addChild(e, 3);
    race->platformArray.add(e);
    const float bloodBefore = boat->blood;
    // Defence is taken off the ram damage, but a hit still costs 0.2 when defence covers it all.
    // With a defence of 10 the loss is -20; with 30 or more the sum is not negative and becomes
    // -0.2.
    float loss = -30.0f + static_cast<float>(boat->defence);
    if (loss >= 0) loss = -0.2f;

    frame();
    EXPECT_FLOAT_EQ(boat->blood, c.hurt ? bloodBefore + loss : bloodBefore);
    EXPECT_EQ(activity->vibrateCalls(), c.vibrations);
    EXPECT_FLOAT_EQ(GameScene::carSpeed, c.speedAfter);
    EXPECT_EQ(e->isPushed, c.pushedAfter);
    EXPECT_EQ(e->lane, c.laneAfter);
    EXPECT_EQ(e->isKnockedAway, c.knockedAway);
    EXPECT_EQ(e->numberOfRunningActions(), c.flightActions);
    // The direction flags are checked just for a push that began in this frame; otherwise they are
    // not part of the case's outcome.
    if (c.pushedAfter && !c.pushed) {
        EXPECT_EQ(e->pushRight, c.pushRight);
        EXPECT_EQ(e->pushUp, c.pushUp);
        // The frame's enemy movement takes the push's first step, except
        // for an oncoming boat flung off by its own flight.
        EXPECT_EQ(e->pushFrames, c.knockedAway && !c.overtaking ? 30 : 29);
    } else {
        // A push already under way uses up one of its 12 frames, while an enemy that is not pushed
        // keeps its counter.
        EXPECT_EQ(e->pushFrames, c.pushed ? 11 : 12);
    }
    if (c.hurt) {
        EXPECT_TRUE(boat->isHitFlash);
        EXPECT_EQ(boat->hitFlashFrames, 0);
    }
    EXPECT_EQ(boat->isScraping, c.scraping);
    EXPECT_EQ(boat->sparkSprites[1]->isVisible(), c.scraping);
    const auto effects = audio().effectsPlayed();
    // Accepts either of the two scrape sounds, but exactly one play in total. The additions are
    // done before the comparison, so two plays would count as not scraped.
    const bool scraped = std::count(effects.begin(), effects.end(), "Sound/jisha0.ogg") +
                             std::count(effects.begin(), effects.end(), "Sound/jisha1.ogg") ==
                         1;
    EXPECT_EQ(scraped, c.scraping);
}

// Speed 590: untouched this frame; 340: half the cap of 680.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceRam,
    ::testing::Values(
        //       name                   dy   over   shield pushed jump   blink  expl   eL bL  hurt   vib speed  pushd lane  right  up     knock  fly scrape
        RamCase{"AheadNoShield", 50, false, false, false, false, false, false, 2, 2, true, 1, 590, true, 1, false, true, false, 0, false},
        RamCase{"AheadShieldOncomingFlies", 50, false, true, false, false, false, false, 2, 2, false, 1, 590, true, 1, false, true, true, 2, false},
        RamCase{"AheadShieldOvertaking", 50, true, true, false, false, false, false, 2, 2, false, 1, 590, true, 1, false, true, true, 0, false},
        RamCase{"AheadInLaneZeroKeepsIt", 50, false, false, false, false, false, false, 0, 0, true, 1, 590, true, 0, false, true, false, 0, false},
        RamCase{"BehindNoShield", -50, false, false, false, false, false, false, 2, 2, true, 0, 340, true, 3, true, false, false, 0, false},
        RamCase{"LevelCountsAsBehind", 0, true, false, false, false, false, false, 2, 2, true, 0, 340, true, 3, true, false, false, 0, false},
        RamCase{"BehindShieldOncomingFlies", -50, false, true, false, false, false, false, 2, 2, false, 0, 590, true, 3, true, false, false, 3, false},
        RamCase{"BehindShieldOvertaking", -50, true, true, false, false, false, false, 2, 2, false, 0, 590, true, 3, true, false, false, 0, false},
        RamCase{"BehindInLaneFourKeepsIt", -50, false, false, false, false, false, false, 4, 4, true, 0, 340, true, 4, true, false, false, 0, false},
        RamCase{"AlreadyPushedScrapes", 50, false, false, true, false, false, false, 2, 2, false, 0, 590, true, 2, false, false, false, 0, true},
        RamCase{"JumpingPassesThrough", 50, false, false, false, true, false, false, 2, 2, false, 0, 590, false, 2, false, false, false, 0, false},
        RamCase{"BlinkingPassesThrough", -50, false, false, false, false, true, false, 2, 2, false, 0, 590, false, 2, false, false, false, 0, false},
        RamCase{"OtherLaneMisses", 50, false, false, false, false, false, false, 3, 2, false, 0, 590, false, 3, false, false, false, 0, false},
        RamCase{"ExplodedNeitherRamsNorFires", 50, true, false, false, false, false, true, 2, 2, false, 0, 590, false, 2, false, false, false, 0, false},
        RamCase{"BoxesApartMiss", 140, false, false, false, false, false, false, 2, 2, false, 0, 590, false, 2, false, false, false, 0, false}), CaseName());

TEST_F(RaceFrame, OnlyAVisibleLiveOvertakingEnemyFires) {
    cruise();
    struct E {
        bool overtaking, visible, exploded;
    };
    // The first enemy meets all conditions and each of the others fails just one of them, so a
    // single recorded call means none of the three conditions was ignored.
    for (const E& s : {E{true, true, false}, E{false, true, false}, E{true, true, true}, E{true, false, false}}) {
        Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
        e->setPosition(100, 800);
        e->isOvertaking = s.overtaking;
        e->setVisible(s.visible);
        e->isExploded = s.exploded;
        race->addChild(e);
        race->platformArray.add(e);
    }
    frame();
    EXPECT_EQ(only(calls, {"platformBulletLogic"}), Calls{"platformBulletLogic"});
}

// Uses the director because the flight is an action and would never advance under frame(). The ram
// happens in the tick after the shield is set, and the enemy must stay visible and listed until
// the flight has finished.
TEST_F(RaceFrame, AShieldedRamFromAheadFliesForASecondThenTheEnemyIsCountedAndRemoved) {
    tick(1);
    cruise();
    boat->isShield = 1;
    boat->shieldTime = 600;
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
    e->setPosition(270, 300);
    e->lane = 2;
    race->addChild(e, 3);
    race->platformArray.add(e);
    // The race lets go of the enemy at the end of the flight. This reference keeps it alive so
    // that its state can still be read afterwards.
    engine::RefPtr<Platform> keep(e);
    tick(1);
    ASSERT_TRUE(e->isKnockedAway);
    tick(59);
    EXPECT_TRUE(e->isVisible());
    EXPECT_TRUE(race->platformArray.contains(e));
    tick(1);  // the flight ends in this frame's actions, before its update
    EXPECT_FALSE(e->isVisible());
    EXPECT_TRUE(e->isCounted);
    EXPECT_EQ(race->enemiesGone, 1);
    EXPECT_TRUE(race->platformArray.empty());
    EXPECT_EQ(e->getParent(), nullptr);
    const float x = e->getPositionX();
    // Either side is a valid landing place, and the height is checked as a range from 600 up to
    // but not including 900.
    EXPECT_TRUE(x == 700 || x == -100) << x;
    EXPECT_GE(e->getPositionY(), 600);
    EXPECT_LT(e->getPositionY(), 900);
}

// The count before the frame; the enemy in the test adds one. The 5th, 20th and 200th enemy set
// flags 11, 12 and 18, so 4 leads to 11, while 5 and 0 set nothing.
struct CountCase {
    int goneBefore;
    int achievement;  // -1: none
};

class RaceEnemyCount : public RaceFrame, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RaceEnemyCount, AHiddenEnemyIsCountedOnceAndMarksTheRightAchievement) {
    const CountCase& c = GetParam();
    cruise();
    race->enemiesGone = c.goneBefore;
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
    // Being hidden while still in the list is what makes the frame count and remove the enemy.
    e->setVisible(false);
    race->addChild(e);
    race->platformArray.add(e);
    frame();
    EXPECT_EQ(race->enemiesGone, c.goneBefore + 1);
    // Goes through all the flags checked here rather than the expected one alone, so a mark on the
    // wrong achievement is caught too.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(Chengjiu::isChengjiu[i], i == c.achievement ? 1 : 0) << i;
    EXPECT_TRUE(race->platformArray.empty());
}

INSTANTIATE_TEST_SUITE_P(Marks, RaceEnemyCount,
                         ::testing::Values(CountCase{4, 11}, CountCase{19, 12}, CountCase{199, 18}, CountCase{5, -1},
                                           CountCase{0, -1}), CaseName());

TEST_F(RaceFrame, EnemiesLeaveAtTheirEdgeOfTheScreen) {
    cruise();
    struct Place {
        bool overtaking;
        float y;
        bool stays;
    };
    // Overtaking enemies leave above 1060 and the others below -100, with the limits themselves
    // still inside. The last two rows put each kind far past the other's edge, where it must stay.
    const Place places[] = {{true, 1060, true}, {true, 1061, false}, {false, -100, true}, {false, -101, false},
                            {true, -500, true}, {false, 2000, true}};
    // Holds a reference to each enemy, because the race drops its own for those that leave and the
    // checks below still read them.
    std::vector<engine::RefPtr<Platform>> enemies;
    for (const Place& p : places) {
        Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
        e->setPosition(100, p.y);
        e->isOvertaking = p.overtaking;
        race->addChild(e);
        race->platformArray.add(e);
        enemies.emplace_back(e);
    }
    // Turns the tutorial on, so that the frame in which enemies leave also moves teachEnemyState,
    // checked below.
    GameScene::teacheIsOver = 0;
    frame();
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(race->platformArray.contains(enemies[i].get()), places[i].stays) << i;
        EXPECT_EQ(enemies[i]->getParent() != nullptr, places[i].stays) << i;
    }
    EXPECT_EQ(race->teachEnemyState, 4);
    EXPECT_EQ(race->enemiesGone, 0);  // left, not hidden: nothing counted
}

// ---- Stage end ----

class RaceStageEnd : public RaceFrame, public ::testing::WithParamInterface<int> {};

// Levels 2 and 5 take the boss branch and 0 and 1 the bonus branch. The countdown is the same for
// both; what differs is the label, the busy flag, the scheduled callback and the boss warning.
TEST_P(RaceStageEnd, CountsTwoHundredFortyOneFramesThenSchedulesTheStagePhase) {
    const int level = GetParam();
    const bool boss = level % 3 == 2;
    cruise();
    GameScene::levelID = level;
    race->stageStartScore = 0;
    GameScene::score = 39984;  // 40000 after the first frame's scroll
    // The count starts at 1 in the frame that reaches the distance, so it equals f throughout.
    // Checking the schedule each time shows that the phase does not begin early.
    for (int f = 1; f <= 240; ++f) {
        frame();
        ASSERT_EQ(race->stageEndCount, f);
        ASSERT_FALSE(race->isScheduled("newBosss") || race->isScheduled("newBlend")) << f;
    }
    EXPECT_EQ(race->teachBusy, !boss);
    EXPECT_EQ(race->teachLabel->getString(), boss ? std::string("0") : std::string("奖励关卡"));
    EXPECT_EQ(race->stageOverlay, nullptr);
    frame();
    EXPECT_EQ(race->stageEndCount, 0);
    // The new stage starts at the score when the countdown ends, not when the distance was
    // reached. Here that is 39984 + 241 * 16 = 43840.
    EXPECT_EQ(race->stageStartScore, GameScene::score);
    EXPECT_TRUE(race->isScheduled(boss ? "newBosss" : "newBlend"));
    EXPECT_FALSE(race->isScheduled(boss ? "newBlend" : "newBosss"));
    ASSERT_NE(race->stageOverlay, nullptr);
    EXPECT_EQ(race->stageOverlay->getParent(), GameScene::uiLayer);
    EXPECT_EQ(race->stageOverlay->getOpacity(), 0);
    EXPECT_EQ(race->stageOverlay->getContentSize(), engine::Size(640, 960));
    EXPECT_EQ(race->stageOverlay->getZOrder(), 100);
    // Boss health grows by 100 a level from 400, so level 2 gives 600 and level 5 gives 900. The
    // three values are set on bonus levels as well.
    const float hp = 100.0f * static_cast<float>(level) + 400;
    EXPECT_EQ(std::vector<float>({race->bossBlood, race->bossMaxBlood, race->bossShowBlood}),
              std::vector<float>(3, hp));
    // These are the starting values for the overlay's fade and the bonus counter. They must be
    // reset at each stage end, or a later stage would carry on from the previous one's values.
    EXPECT_EQ(std::vector<int>({race->overlayIn, race->overlayOut, race->overlayHold, race->bonusTick}),
              (std::vector<int>{0, 255, 0, 0}));
    if (boss) {
        ASSERT_NE(race->bossWarning, nullptr);
        EXPECT_EQ(race->bossWarning->getPosition(), engine::Vec2(270, 500));
        EXPECT_EQ(race->bossWarning->getParent(), GameScene::uiLayer);
    } else {
        EXPECT_EQ(race->bossWarning, nullptr);
    }
    // The next stage is measured from here: no new countdown.
    frame(5);
    // Five frames add 80 points, far short of a stage length measured from the new start.
    EXPECT_EQ(race->stageEndCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, RaceStageEnd, ::testing::Values(0, 1, 2, 5), CaseName());

TEST_F(RaceFrame, StageEndWaitsForTheDistanceAndNeverStartsInTheBonusPhase) {
    cruise();
    race->stageStartScore = 0;
    // The second frame brings the distance to 40015, which starts the count. With 16 points a
    // frame the two frames fall on either side of 40000.
    GameScene::score = 39983;  // 39999 after the scroll: not past the stage
    frame();
    EXPECT_EQ(race->stageEndCount, 0);
    frame();
    EXPECT_EQ(race->stageEndCount, 1);
    // Cleared by hand while the distance is still past the stage length, so that the bonus flag is
    // the one thing left to stop a new countdown.
    race->stageEndCount = 0;
    race->isBonusCoin = true;
    frame(3);
    EXPECT_EQ(race->stageEndCount, 0);
}

TEST_F(RaceFrame, DuringTheTutorialTheStageStartIsHeldAtThirtyThousand) {
    cruise();
    GameScene::teacheIsOver = 0;
    race->stageStartScore = 0;
    // With the start held at 30000 the first frame measures 69999 - 30000 = 39999, one point
    // short, and the second 40015. Measured from the 0 set above, the countdown would have begun
    // at once.
    GameScene::score = 69983;
    frame();
    EXPECT_EQ(race->stageStartScore, 30000);
    EXPECT_EQ(race->stageEndCount, 0);
    frame();
    EXPECT_EQ(race->stageEndCount, 1);
}

// ---- Energy ----

struct EnergyCase {
    float before;
    bool boost;
    float after;
    bool ready;
};

class RaceEnergy : public RaceFrame, public ::testing::WithParamInterface<EnergyCase> {};

// The bar gains 0.1 a frame, plus 5 while the energy boost is on: 50 + 5 + 0.1 = 55.1. It is
// capped at 100, where the skill becomes ready, its glow shows and the boost is switched off.
TEST_P(RaceEnergy, OneFrame) {
    const EnergyCase& c = GetParam();
    cruise();
    race->powerLineRight->setPercentage(c.before);
    race->isEnergyBoost = c.boost;
    frame();
    EXPECT_FLOAT_EQ(race->powerLineRight->getPercentage(), c.after);
    EXPECT_EQ(race->powerLineLeft->getPercentage(), race->powerLineRight->getPercentage());
    EXPECT_EQ(boat->isSkillReady, c.ready);
    EXPECT_EQ(race->skillReadyGlow->isVisible(), c.ready);
    EXPECT_EQ(race->isEnergyBoost, c.boost && !c.ready);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceEnergy,
                         ::testing::Values(EnergyCase{0, false, 0.1f, false}, EnergyCase{50, true, 55.1f, false},
                                           EnergyCase{99.85f, false, 99.95f, false},
                                           EnergyCase{99.95f, false, 100, true}, EnergyCase{97, true, 100, true},
                                           EnergyCase{100, false, 100, true}), CaseName());

TEST_F(RaceFrame, EnergyFillsFromEmptyInAThousandFrames) {
    cruise();
    int frames = 0;
    // The limit of 2000 turns a bar that never fills into a failed check instead of an endless
    // loop.
    while (!boat->isSkillReady && frames < 2000) {
        frame();
        ++frames;
    }
    // 100 / 0.1 gives 1000 frames; the margin of 2 allows for rounding in the repeated float
    // additions.
    EXPECT_NEAR(frames, 1000, 2);
}

// ---- HUD, item button, boat position, popup ----

TEST_F(RaceFrame, HudCountersRollTowardTheRaceValues) {
    tick(1);
    GameScene::levelMoney = 3;
    GameScene::fenshu = 5;
    GameScene::mingci = 2;
    std::vector<std::string> coins, points;
    int secondComboFrame = 0;
    // Coins roll up by 1 a frame and points by 2, the last step being cut so as not to pass the
    // target: 2, 4, then 5 rather than 6. The combo number takes its next step only after its
    // pulse has run, which is why the director is needed.
    for (int f = 1; f <= 40; ++f) {
        tick(1);
        coins.push_back(GameScene::MoneyLabel->getString());
        points.push_back(race->pointsLabel->getString());
        if (f == 1) {
            EXPECT_EQ(race->shownCombo, 1);
            EXPECT_EQ(GameScene::mingciLabel->getString(), "X1");
            EXPECT_TRUE(race->isComboPulse);
        }
        if (race->shownCombo == 2 && !secondComboFrame) secondComboFrame = f;
    }
    EXPECT_EQ(std::vector<std::string>(coins.begin(), coins.begin() + 4), (std::vector<std::string>{"1", "2", "3", "3"}));
    EXPECT_EQ(std::vector<std::string>(points.begin(), points.begin() + 4),
              (std::vector<std::string>{"2", "4", "5", "5"}));
    // The first step comes in frame 1 and the pulse takes 0.4 * 60 = 24 frames, so the second
    // comes in frame 25.
    EXPECT_EQ(secondComboFrame, 25);  // one step per 0.4 s pulse
    EXPECT_EQ(GameScene::mingciLabel->getString(), "X2");
    EXPECT_FLOAT_EQ(race->comboBar->getPercentage(), 10);
    EXPECT_FALSE(race->comboGlow->isVisible());
    // Filled by hand, since a combo of 2 brings the bar to just 10 and the glow appears when it is
    // full.
    race->comboBar->setPercentage(100);
    tick(1);
    EXPECT_TRUE(race->comboGlow->isVisible());
}

TEST_F(RaceFrame, ItemButtonFollowsTheHeldDashItemsAndTheControls) {
    cruise();
    GameScene::daoju4Count = 0;
    // Switched on first so that the frame itself must turn it off. The button follows the item
    // count and the controls anew in each frame, so enabling it elsewhere does not last, and
    // holding items does not help while the controls are off.
    race->itemButton->setEnabled(true);
    frame();
    EXPECT_FALSE(race->itemButton->isEnabled());
    GameScene::daoju4Count = 2;
    frame();
    EXPECT_TRUE(race->itemButton->isEnabled());
    race->setControlsEnabled(false);
    frame();
    EXPECT_FALSE(race->itemButton->isEnabled());
}

TEST_F(RaceFrame, TheBoatIsPlacedAtItsRidingPositionUnlessItChangesLane) {
    cruise();
    // Moved away from the race's own position, so the check shows that the update writes the
    // sprite back to boatPos at rest height 240 plus 600 / 60 = 10.
    boat->setPosition(300, 400);
    frame();
    EXPECT_EQ(boat->getPosition(), engine::Vec2(270, 240 + 10));
    const engine::Size s = boat->getContentSize();
    // Half the boat's size leads from its centre to the top-left corner, and the fixed offsets run
    // right and down from there, so the jump pictures follow a boat of any size.
    EXPECT_EQ(race->jumpSprite->getPosition(), engine::Vec2(270 - s.width / 2 + 46, 250 + s.height / 2 - 58));
    EXPECT_EQ(race->jumpSplash->getPosition(), engine::Vec2(270 - s.width / 2 + 52, 250 + s.height / 2 - 190));
    // During a lane change the direction is reversed: boatPos takes its x from the sprite, and the
    // update must not pull the sprite back, or it would fight the movement.
    boat->isMoving = true;
    boat->setPosition(300, 400);
    frame();
    EXPECT_EQ(race->boatPos.x, 300);
    EXPECT_EQ(boat->getPosition(), engine::Vec2(300, 400));
}

TEST_F(RaceFrame, TheFirstDueAchievementPopupStartsOnTheTwentyFirstFrame) {
    Chengjiu::isChengjiu[7] = 1;
    Chengjiu::isChengjiu[3] = 1;
    // Flag 3 comes before 7 but is marked as shown, so the search must pass over it and settle on
    // 7.
    GameScene::isxianshiChenjiu[3] = 0;  // already shown
    cruise();
    frame(20);
    EXPECT_EQ(race->popupIndex, -1);
    EXPECT_FALSE(race->popupBoard->isVisible());
    frame();
    EXPECT_EQ(race->popupIndex, 7);
    EXPECT_TRUE(race->popupBackdrop->isVisible());
    EXPECT_TRUE(race->popupBoard->isVisible());
    EXPECT_EQ(race->popupTick, 20);
    EXPECT_EQ(race->popupBoard->numberOfRunningActions(), 1);
    // TearDown clears isChengjiu but not this second static array, so it is put back here. A fatal
    // assertion added above would skip this line and change later tests.
    GameScene::isxianshiChenjiu[3] = 1;
}

// ---- Pause request ----

TEST_F(RaceFrame, APauseRequestFreezesTheRaceAfterMovingTheWorldOnce) {
    tick(215);  // past the race-start end
    ASSERT_TRUE(race->isStarted);
    cruise();
    // The request is a flag that the update picks up and clears itself. That frame still scrolls
    // the world once, so the score rises before everything stops.
    GameScene::isPause = true;
    const int before = GameScene::score;
    tick(1);
    EXPECT_FALSE(GameScene::isPause);
    EXPECT_GT(GameScene::score, before);
    EXPECT_TRUE(race->getParent()->getChildByTag(GameScene::kPauseOverlayTag)->isVisible());
    EXPECT_TRUE(race->isPaused());
    EXPECT_TRUE(boat->isPaused());
    EXPECT_FALSE(race->skillButton->isEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    EXPECT_FALSE(race->areControlsEnabled());
    const int frozen = GameScene::score;
    // The director keeps running for half a second while the score must not move, which shows that
    // the race really stopped and not just its controls.
    tick(30);
    EXPECT_EQ(GameScene::score, frozen);
}

TEST_F(RaceFrame, APauseRequestWaitsForTheRaceStartEnd) {
    tick(5);
    GameScene::isPause = true;
    int firstPaused = 0;
    // Five ticks have already run, so f counts frames from the opening of the race. The limit of
    // 240 ends the loop if the pause never comes, leaving firstPaused at 0.
    for (int f = 6; f <= 240 && !firstPaused; ++f) {
        tick(1);
        if (race->isPaused()) firstPaused = f;
    }
    // The race-start end comes in frame 210's actions; that frame's update
    // honours the request.
    EXPECT_EQ(firstPaused, 210);
    // The request survived some two hundred frames of waiting and is cleared when it is finally
    // honoured, so it cannot pause the race a second time.
    EXPECT_FALSE(GameScene::isPause);
    EXPECT_FALSE(race->areControlsEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
}
