// Flag gates, the course rows that lay them, and the bank scenery: the
// passage box, passing and missing a gate (combo, points, shield streak, the
// gate boost and its end), full-combo tracking and the achievements, pole
// removal; the course table and what a course call lays; the scenery of the
// three themes, its culling and the seagull's flights.
//
// Most cases call the race layer's functions directly on a freshly built
// race, so nothing else of a frame runs between the call and the checks.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/Chengjiu.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "Screenshot.h"
#include "action/Actions.h"
#include "base/Random.h"

namespace {

// A sprite without a display frame yields "(none)", a text that matches none of the prefixes and
// names tested here, so the check fails with something readable instead of going through a null
// pointer.
std::string frameOf(const engine::Sprite* s) {
    return s->displayFrame() ? s->displayFrame()->name() : std::string("(none)");
}

// rfind with start 0 can match only at index 0, so a prefix found further inside the name does not
// count and the rest of the string is not searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// A built race whose gate and scenery functions the test calls itself.
class GatesScenery : public OpenRaceFixture {
protected:
    // Calls RaceFixture::SetUp and openRace itself. The counters and achievement flags outlive a
    // single race object, so they are zeroed here; the cases below expect absolute values such as
    // 10 points for a first gate. The early return keeps the boat from being used when the race
    // failed to open.
    void SetUp() override {
        RaceFixture::SetUp();
        openRace();
        if (HasFatalFailure()) return;
        boat->stopAllActions();
        GameScene::mingci = 0;
        GameScene::fenshu = 0;
        GameScene::mapSpeed = 16;
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
    }
    // Any picture asked for and not found during a case fails it here, so a case that provokes
    // missing pictures on purpose has to clear that list before it ends. The achievement flags and
    // the stage number are put back for the tests that follow.
    void TearDown() override {
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        GameScene::levelID = 0;
        RaceFixture::TearDown();
    }

    // A gate as the course lays it: left pole in lane c at (30 + 80c, y).
    Qizi* addGate(int lane, float y) {
        // Builds one pole and enters it in qiziArray, the list that qiziLogic walks. The anchor at
        // (0, 0) makes the position the pole's lower left corner. The top sprite is both a child
        // of the pole and its topSprite, as the cases reach it through the field.
        auto pole = [&](float x, int z) {
            Qizi* q = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
            q->setAnchorPoint(engine::Vec2(0, 0));
            q->setPosition(x, y);
            race->addChild(q, z);
            race->qiziArray.add(q);
            engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("dfg.png");
            q->addChild(top);
            q->topSprite = top;
            return q;
        };
        // The left pole is created first and so precedes its partner in qiziArray, the same order
        // a course row gives. The partner stands 160 points further right, which is two lanes: a
        // gate in lane 1 has its poles at x 110 and 270 and covers lanes 1 and 2.
        Qizi* left = pole(30.0f + 80 * lane, 1);
        left->isLeftPole = 1;
        left->lane = lane;
        left->partner = pole(190.0f + 80 * lane, 0);
        return left;
    }
    // Puts the boat in a lane at its centre x and at height by.
    void boatAt(int lane, float by) {
        // Lane and position are set together because judging a gate depends on both. Lane 0 is
        // centred at x 110 and lane 4 at 430.
        boat->lane = lane;
        boat->setPosition(110.0f + 80 * lane, by);
    }
    // Counts the plays of the one effect that a passed gate makes, by its full path.
    int stoneSounds() {
        const auto played = audio().effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), std::string("Sound/stone.ogg")));
    }
};

// ---- Passage box ----
TEST_F(GatesScenery, PassageBoxRunsFromTheLeftPoleToPastThePartnersAbsoluteX) {
    // The box starts 40 points left of the pole plus half its width, and spans 30 to 110 points
    // above the pole's foot. Its right edge adds the partner's own x to the left pole's x, so it
    // moves 160 points per lane where the left edge moves 80: it lies at 325, 485 and 645 for
    // lanes 0, 1 and 2.
    for (int c = 0; c < 3; ++c) {
        Qizi* g = addGate(c, 500);
        const float w = g->getContentSize().width;
        const engine::Rect r = g->getRect();
        EXPECT_FLOAT_EQ(r.minX(), 80.0f * c - 10 + w / 2) << "lane " << c;
        EXPECT_FLOAT_EQ(r.maxX(), 160.0f * c + 325) << "lane " << c;
        EXPECT_FLOAT_EQ(r.minY(), 530);
        EXPECT_FLOAT_EQ(r.maxY(), 610);
    }
    // Without a partner the box is measured as if it stood in its place.
    Qizi* lone = addGate(1, 0);
    const engine::Rect withPartner = lone->getRect();
    lone->partner = engine::RefPtr<Qizi>();
    EXPECT_FLOAT_EQ(lone->getRect().maxX(), withPartner.maxX());
}

// ---- Judging one gate ----
struct JudgeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int boatLane;     // the gate is in lane 1 (spans lanes 1 and 2)
    float aboveGate;  // boat y minus the pole's y
    const char* expect;  // "pass", "miss" or "none"
};

// A pass needs one of the gate's two lanes and a boat 30 to 70 points above the pole, both ends
// included. Below 30 nothing is decided yet, and from 71 on the gate is a miss whatever the lane.
// Another lane within the window also leaves it undecided, since the boat may still steer across.
const JudgeCase kJudgeCases[] = {
    {"FirstLaneInsideBox", 1, 30, "pass"},
    {"SecondLaneInsideBox", 2, 50, "pass"},
    {"TopEdgeOfTheWindow", 1, 70, "pass"},
    {"BelowTheBoxNotYetJudged", 1, 29, "none"},
    {"AboveTheWindowIsAMiss", 1, 71, "miss"},
    {"OtherLaneInsideTheBoxWaits", 3, 40, "none"},
    {"OtherLanePastTheGateIsAMiss", 0, 71, "miss"},
};

class GateJudging : public GatesScenery, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(GateJudging, PassMissOrWait) {
    const JudgeCase& c = GetParam();
    // The starting values tell the three outcomes apart: a pass gives combo 6 and streak 2, a miss
    // sets both to 0, and waiting leaves 5 and 1. A streak of 1 also keeps this pass from being
    // the third in a row, which would bring the shield into it.
    GameScene::mingci = 5;
    race->gateStreak = 1;
    race->shownCombo = 5;
    Qizi* g = addGate(1, 400);
    boatAt(c.boatLane, 400 + c.aboveGate);
    // The box must not be what keeps the other lane out.
    boat->setPositionX(c.boatLane == 3 ? 300 : boat->getPositionX());
    race->qiziLogic();
    // Held as a std::string so that the comparisons below look at the text; comparing the const
    // char* with a literal would compare addresses.
    const std::string what = c.expect;
    EXPECT_EQ(g->isJudged, what != "none");
    EXPECT_FALSE(g->partner->isJudged) << "right poles are never judged";
    if (what == "pass") {
        EXPECT_EQ(GameScene::mingci, 6);
        // A gate pays ten points times the combo after the step, so combo 5 becomes 6 and pays 60.
        EXPECT_EQ(GameScene::fenshu, 60);
        EXPECT_EQ(race->gateStreak, 2);
        // The pass raises boostStart with a delay of 24 and a length of 500, and marks the boost
        // as the small one. That mark is what lets a later miss cut it short.
        EXPECT_TRUE(boat->boostStart);
        EXPECT_EQ(boat->boostDelay, 24);
        EXPECT_EQ(boat->boostTime, 500);
        EXPECT_TRUE(boat->isSmallBoost);
        EXPECT_EQ(stoneSounds(), 1);
        EXPECT_GT(g->topSprite->numberOfRunningActions(), 0) << "flower opens";
        EXPECT_GT(g->partner->topSprite->numberOfRunningActions(), 0);
        EXPECT_EQ(boat->plusOneSprite->getPosition(), engine::Vec2(boat->getPositionX(), boat->getPositionY() + 100));
    } else if (what == "miss") {
        EXPECT_EQ(GameScene::mingci, 0);
        EXPECT_EQ(race->shownCombo, 0);
        EXPECT_EQ(race->gateStreak, 0);
        // The label has to read 0 straight after the call, while the bar empties through an action
        // over the following frames.
        EXPECT_EQ(GameScene::mingciLabel->getString(), "0");
        EXPECT_GT(race->comboBar->numberOfRunningActions(), 0) << "the bar runs down";
        EXPECT_EQ(race->missSprite->getPosition(), engine::Vec2(5, 350));
        EXPECT_FALSE(boat->boostStart);
        EXPECT_EQ(stoneSounds(), 0);
    } else {
        EXPECT_EQ(GameScene::mingci, 5);
        EXPECT_EQ(race->gateStreak, 1);
        EXPECT_FALSE(boat->boostStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GateJudging, ::testing::ValuesIn(kJudgeCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The first call passes the gate at the lowest height that counts, 30 above the pole. The second
// puts the boat 200 above it in lane 3, which would be a miss for a gate still open, so a combo of
// 1 shows that isJudged keeps it out.
TEST_F(GatesScenery, AJudgedGateIsNotJudgedAgain) {
    Qizi* g = addGate(0, 400);
    boatAt(0, 430);
    race->qiziLogic();
    ASSERT_TRUE(g->isJudged);
    boatAt(3, 600);  // past it in another lane: no miss after the pass
    race->qiziLogic();
    EXPECT_EQ(GameScene::mingci, 1);
    EXPECT_EQ(race->gateStreak, 1);
}

// Only the positions at the time of the call are compared, not the path between two frames. The
// window is 40 points high, so a larger step can carry the boat over it; the gate is then missed
// although the boat stayed in its lane.
TEST_F(GatesScenery, AFastFrameJumpsTheWindowAndTheGateCountsAsMissed) {
    Qizi* g = addGate(0, 400);
    boatAt(0, 390);  // below the box: waits
    race->qiziLogic();
    EXPECT_FALSE(g->isJudged);
    g->setPositionY(300);  // a frame of 100 points: by - y goes from -10 to 90
    race->qiziLogic();
    EXPECT_TRUE(g->isJudged);
    EXPECT_EQ(GameScene::mingci, 0);
}

// ---- Combo and points ----
struct ComboCase {
    const char* name;
    int comboBefore;
    bool comboItem, scoreItem;
    int comboAfter, points;
    // Tells whether flag 0 is set after the gate. It is set when the step ends at 20, including
    // when the combo was already there.
    bool maxAchievement;
};

// The combo rises by 1, or by 2 with the combo item, and stops at 20. The points are the new combo
// times 10, or times 11 with the score item. So 3 with the combo item becomes 5 and pays 50, while
// 19 with it would be 21 but is held at 20 and pays 200.
const ComboCase kComboCases[] = {
    {"PlainStep", 0, false, false, 1, 10, false},
    {"ComboItemStepsByTwo", 3, true, false, 5, 50, false},
    {"ScoreItemPaysEleven", 3, false, true, 4, 44, false},
    {"ReachingTwentyCapsAndSetsTheAchievement", 19, true, false, 20, 200, true},
    {"AtTwentyStaysAndPaysTwoHundred", 20, false, false, 20, 200, true},
    {"AtTwentyWithScoreItemPays220", 20, false, true, 20, 220, true},
    {"NineteenToTwenty", 19, false, false, 20, 200, true},
    {"EighteenPlusTwoIsTwenty", 18, true, false, 20, 200, true},
    {"SeventeenPlusTwoStaysBelow", 17, true, false, 19, 190, false},
};

class GateCombo : public GatesScenery, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(GateCombo, RisesCapsAndPays) {
    const ComboCase& c = GetParam();
    GameScene::mingci = c.comboBefore;
    race->isComboItem = c.comboItem;
    race->isScoreItem = c.scoreItem;
    // The boat is 50 points above the pole, in the middle of the window, and the points started
    // from zero, so the total afterwards is this gate's pay alone.
    addGate(0, 400);
    boatAt(0, 450);
    race->qiziLogic();
    EXPECT_EQ(GameScene::mingci, c.comboAfter);
    EXPECT_EQ(GameScene::fenshu, c.points);
    EXPECT_EQ(Chengjiu::isChengjiu[0], c.maxAchievement ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GateCombo, ::testing::ValuesIn(kComboCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct PointsCase {
    int pointsBefore;
    int achievements[3];  // 8, 9, 10
};

TEST_F(GatesScenery, PointAchievementsHaveExactThresholds) {
    // Each gate adds 10, so the totals checked are 11000, 11001, 51001, 101000 and 101001. Flags 8
    // and 10 are tried on both sides of their limit: 11000 and 101000 are not enough, one point
    // more is.
    const PointsCase cases[] = {
        {10990, {0, 0, 0}},    // 11000 is not more than 11000
        {10991, {1, 0, 0}},
        {50991, {1, 1, 0}},
        {100990, {1, 1, 0}},
        {100991, {1, 1, 1}},
    };
    for (const PointsCase& c : cases) {
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        // All cases share one race. Without this reset the second gate would find a combo of 1 and
        // pay 20, which would spoil the totals.
        GameScene::mingci = 0;
        GameScene::fenshu = c.pointsBefore;
        addGate(0, 400);
        boatAt(0, 450);
        race->qiziLogic();
        EXPECT_EQ(GameScene::fenshu, c.pointsBefore + 10);
        EXPECT_EQ(Chengjiu::isChengjiu[8], c.achievements[0]) << c.pointsBefore;
        EXPECT_EQ(Chengjiu::isChengjiu[9], c.achievements[1]) << c.pointsBefore;
        EXPECT_EQ(Chengjiu::isChengjiu[10], c.achievements[2]) << c.pointsBefore;
        // Takes the passed gate off the list, so the next call meets only its own gate.
        race->qiziArray.clear();
    }
}

// ---- Shield streak and the gate boost ----
class GateShieldStreak : public GatesScenery {
protected:
    // Passes one fresh gate in lane 0 and empties the list. Combo, points and streak carry over
    // between calls, so three calls make one run of three gates.
    void passGate() {
        addGate(0, 400);
        boatAt(0, 450);
        race->qiziLogic();
        race->qiziArray.clear();
    }
};

// The streak counts 1, 2 and then, with the third gate, falls back to 0 as the shield goes on for
// 240. Flag and sprite are both switched off first, so that the test sees the gate turn on each of
// them.
TEST_F(GateShieldStreak, EveryThirdGatePutsTheShieldOnAtOnce) {
    boat->isShield = 0;
    boat->shieldSprite->setVisible(false);
    passGate();
    passGate();
    EXPECT_EQ(boat->isShield, 0);
    EXPECT_EQ(race->gateStreak, 2);
    passGate();
    EXPECT_EQ(boat->isShield, 1);
    EXPECT_TRUE(boat->shieldSprite->isVisible());
    EXPECT_EQ(boat->shieldTime, 240);
    EXPECT_EQ(race->gateStreak, 0);
}

// The third gate uses up the streak even when a shield is already on. The remaining time stays at
// 17 and is not refilled to 240.
TEST_F(GateShieldStreak, AShieldAlreadyOnIsNotExtendedAndTheStreakRestarts) {
    boat->isShield = 1;
    boat->shieldTime = 17;
    race->gateStreak = 2;
    passGate();
    EXPECT_EQ(boat->shieldTime, 17);
    EXPECT_EQ(race->gateStreak, 0);
}

// Two passes, a miss in lane 3 and one more pass leave a streak of 1. Had the miss not reset it,
// the last pass would have been the third and granted a shield.
TEST_F(GateShieldStreak, AMissRestartsTheStreak) {
    passGate();
    passGate();
    addGate(0, 400);
    boatAt(3, 500);
    race->qiziLogic();
    race->qiziArray.clear();
    passGate();
    EXPECT_EQ(race->gateStreak, 1);
    // Flag and full time together mark a shield that has just been granted; either one alone is
    // not ruled out.
    EXPECT_EQ(boat->isShield == 1 && boat->shieldTime == 240, false);
}

TEST_F(GateShieldStreak, JumpCardGatesGiveNoBoostButComboPointsAndShield) {
    race->isJumpCard = true;
    boat->isShield = 0;
    passGate();
    passGate();
    passGate();
    EXPECT_FALSE(boat->boostStart);
    EXPECT_FALSE(boat->isSmallBoost);
    EXPECT_EQ(GameScene::mingci, 3);
    // The combo climbs through 1, 2 and 3, so the three gates pay 10, 20 and 30.
    EXPECT_EQ(GameScene::fenshu, 60);
    EXPECT_EQ(boat->isShield, 1);
}

struct MissBoostCase {
    const char* name;
    int isBoost;
    bool isSmallBoost;
    int timeAfter;
};

// The boost time is cut from 300 to 1 only when a boost is running and it is the small one. A full
// boost, or a small one that has not begun, keeps its 300. The boat is 100 points above the gate
// in lane 4, so each call is a miss.
TEST_F(GatesScenery, AMissEndsOnlyARunningGateBoost) {
    const MissBoostCase cases[] = {
        {"RunningGateBoost", 1, true, 1},
        {"RunningFullBoost", 1, false, 300},
        {"RequestedButNotRunning", 0, true, 300},
    };
    for (const MissBoostCase& c : cases) {
        boat->isBoost = c.isBoost;
        boat->isSmallBoost = c.isSmallBoost;
        boat->boostTime = 300;
        addGate(0, 400);
        boatAt(4, 500);
        race->qiziLogic();
        EXPECT_EQ(boat->boostTime, c.timeAfter) << c.name;
        race->qiziArray.clear();
    }
    boat->isBoost = 0;
}

// ---- Full combo ----
TEST_F(GatesScenery, FullComboTimeAndDistanceCountWhileTheBarIsFull) {
    // No gate is added here: this count runs on each call of qiziLogic, depending on the bar
    // alone. The speed of 16.9 is cut to 16 per frame, so 19990 becomes 20006, and 49983 becomes
    // 49999 and then 50015, which is the first value to set flag 2.
    race->comboBar->setPercentage(100);
    GameScene::mapSpeed = 16.9f;
    race->fullComboDistance = 19990;
    race->qiziLogic();
    EXPECT_EQ(race->fullComboTime, 1);
    EXPECT_EQ(race->fullComboDistance, 20006) << "the frame's distance truncated";
    EXPECT_EQ(Chengjiu::isChengjiu[1], 1);
    EXPECT_EQ(Chengjiu::isChengjiu[2], 0);
    race->fullComboDistance = 49983;
    race->qiziLogic();
    EXPECT_EQ(race->fullComboDistance, 49999);
    EXPECT_EQ(Chengjiu::isChengjiu[2], 0) << "not more than 49999";
    race->qiziLogic();
    EXPECT_EQ(Chengjiu::isChengjiu[2], 1);
    EXPECT_EQ(race->fullComboTime, 3);

    // Just under 100 is no longer full. The distance starts over at 0, while the frame count stays
    // at 3.
    race->comboBar->setPercentage(99.5f);
    race->qiziLogic();
    EXPECT_EQ(race->fullComboDistance, 0);
    EXPECT_EQ(race->fullComboTime, 3) << "the time only grows";
}

// ---- Pole removal ----
TEST_F(GatesScenery, PolesBelowTheScreenGoOneAFrameHiddenOnesAllAtOnce) {
    // Removal for being too low takes one pole per call, so the four poles need four calls. The
    // null parents at the end show that the poles leave the layer as well as the list.
    boatAt(0, 250);
    Qizi* a = addGate(0, -241);  // two poles below -240
    Qizi* b = addGate(1, -300);  // two more
    ASSERT_EQ(race->qiziArray.size(), 4u);
    race->qiziLogic();
    EXPECT_EQ(race->qiziArray.size(), 3u) << "one pole removed per frame";
    race->qiziLogic();
    race->qiziLogic();
    race->qiziLogic();
    EXPECT_EQ(race->qiziArray.size(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), nullptr);

    Qizi* c = addGate(0, 2000);
    Qizi* d = addGate(1, 2000);
    // The limit is strict: -240 is not below -240, so both poles of this gate remain.
    addGate(2, -240);  // exactly -240 stays
    // The hidden poles are the first and the fourth of six in the list, with visible ones between
    // them. A walk that stopped after its first removal would leave the second, so the count of 4
    // proves it goes on.
    c->setVisible(false);
    d->partner->setVisible(false);
    race->qiziLogic();
    EXPECT_EQ(race->qiziArray.size(), 4u) << "every hidden pole goes in one walk";
    EXPECT_FALSE(race->qiziArray.contains(c));
    EXPECT_FALSE(race->qiziArray.contains(d->partner.get()));
}

// ---- Course rows ----
TEST_F(GatesScenery, TheCourseTableHoldsItsCountsAndGatesOnlyInTheFirstThreeLanes) {
    int counts[4] = {0, 0, 0, 0};
    for (int s = 0; s < GameScene::kCourseSegments; ++s) {
        bool hasObstacle = false;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                const int cell = GameScene::courseGrid(s)[r][c];
                // These bounds must be fatal, since the cell is used as an index into counts in
                // the next step.
                ASSERT_GE(cell, 0);
                ASSERT_LE(cell, 3);
                ++counts[cell];
                if (cell == GameScene::kCellGate) {
                    // A gate covers its own lane and the one to the right, so one laid in lane 2
                    // spans lanes 2 and 3.
                    EXPECT_LE(c, 2) << "segment " << s;
                }
                hasObstacle |= cell == GameScene::kCellObstacle;
            }
        // The half-obstacle case further down leans on this: a cut segment can lay fewer obstacles
        // than its grid holds only if the grid holds at least one.
        EXPECT_TRUE(hasObstacle) << "segment " << s;
    }
    EXPECT_EQ(counts[1], 235);
    EXPECT_EQ(counts[2], 22);
    EXPECT_EQ(counts[3], 54);
    // Spot checks of single rows, and the default grid past the table.
    const auto row = [](int s, int r) {
        std::string out;
        // The cell value picks a character from the literal, so an empty cell prints as a dot and
        // the others as their digit.
        for (int c = 0; c < 5; ++c) out += ".123"[GameScene::courseGrid(s)[r][c]];
        return out;
    };
    EXPECT_EQ(row(0, 0), "..1..");
    EXPECT_EQ(row(18, 2), "1.131");
    EXPECT_EQ(row(35, 3), "2...3");
    EXPECT_EQ(row(62, 1), ".1.11");
    // Indices past the table and below zero all give the same grid, read here row by row as one
    // text of 20 characters. It has one obstacle in each row, in lanes 3, 0, 1 and 3.
    for (int s : {63, 64, 500, -1})
        EXPECT_EQ(row(s, 0) + row(s, 1) + row(s, 2) + row(s, 3), "...1.1.....1......1.") << s;
}

TEST_F(GatesScenery, ACourseCallLaysSegmentZeroInPlace) {
    // The lists are emptied first so that what they hold afterwards comes from this one call.
    race->dropArray.clear();
    race->daojuArray.clear();
    race->qiziArray.clear();
    race->courseIndex = 0;
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 1);
    // Segment 0: ..1.. / ....3 / 1...1 / .1.1.
    std::multiset<std::pair<int, int>> obstacles;
    for (DropGood* d : race->dropArray) {
        obstacles.insert({d->lane, static_cast<int>(d->getPositionY())});
        EXPECT_EQ(d->getPositionX(), 110.0f + 80 * d->lane);
        EXPECT_TRUE(d->getTag() == 501 || d->getTag() == 502);
        EXPECT_EQ(d->getParent(), race);
        EXPECT_EQ(d->numberOfRunningActions() > 0, d->getTag() == 501) << "only mines are animated";
    }
    // Rows lie 750 points apart from y 1060 upwards, so rows 0 to 3 are at 1060, 1810, 2560 and
    // 3310. The first is already above the 960-point screen, and the item of row 1 is therefore
    // expected at 1810.
    EXPECT_EQ(obstacles, (std::multiset<std::pair<int, int>>{{2, 1060}, {0, 2560}, {4, 2560}, {1, 3310}, {3, 3310}}));
    ASSERT_EQ(race->daojuArray.size(), 1u);
    Daoju* item = race->daojuArray[0];
    EXPECT_EQ(item->lane, 4);
    EXPECT_EQ(item->getPosition(), engine::Vec2(430, 1810));
    // Several kinds of item can be laid in an item cell, so the tag is checked against the set and
    // not against one value.
    EXPECT_TRUE(std::set<int>({302, 304, 305, 306}).count(item->getTag()));
    EXPECT_GT(item->numberOfRunningActions(), 0);
    EXPECT_TRUE(race->qiziArray.empty());
}

TEST_F(GatesScenery, ACourseGateIsTwoPolesWithTheLeftCarryingTheGate) {
    race->qiziArray.clear();
    race->courseIndex = 5;  // 1...1 / .32.. / ..... / .1.1. : a gate in lane 2, row 1
    race->updateQi();
    ASSERT_EQ(race->qiziArray.size(), 2u);
    Qizi* left = race->qiziArray[0];
    Qizi* right = race->qiziArray[1];
    EXPECT_EQ(left->isLeftPole, 1);
    EXPECT_EQ(left->lane, 2);
    EXPECT_EQ(left->partner.get(), right);
    // Lane 2 gives x 30 + 160 = 190, and the partner stands 160 further at 350. The poles' y is 71
    // below the 1810 of row 1's obstacles and items.
    EXPECT_EQ(left->getPosition(), engine::Vec2(190, 1739));
    EXPECT_EQ(left->getZOrder(), 1);
    EXPECT_FALSE(left->isFlipX());
    EXPECT_EQ(right->isLeftPole, 0);
    // The right pole has neither a lane nor a partner. The link runs from left to right only, and
    // the gate is judged through the left pole.
    EXPECT_EQ(right->lane, RKBasicSprite::kNoLane);
    EXPECT_EQ(right->partner.get(), nullptr);
    EXPECT_EQ(right->getPosition(), engine::Vec2(350, 1739));
    EXPECT_EQ(right->getZOrder(), 0);
    EXPECT_TRUE(right->isFlipX());
    for (Qizi* q : {left, right}) {
        EXPECT_EQ(q->getAnchorPoint(), engine::Vec2(0, 0));
        ASSERT_TRUE(q->topSprite);
        EXPECT_EQ(q->topSprite->getParent(), q);
        EXPECT_EQ(q->topSprite->getPosition(), engine::Vec2(q->getContentSize().width / 2, 170));
        EXPECT_GT(q->numberOfRunningActions(), 0);
    }
}

TEST_F(GatesScenery, TheCourseRunsThroughTheTableThenAlternatesOnTheDefaultGrid) {
    race->courseIndex = 62;
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 63);
    // Empties what segment 62 laid, so the four obstacles counted next are those of the default
    // grid.
    race->dropArray.clear();
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 64);
    EXPECT_EQ(race->dropArray.size(), 4u) << "the default grid: four obstacles";
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 64) << "64 is set back to 63 and counted up";
    // An index outside the range is treated like 64: it is set to 63, the default grid is laid,
    // and the counter goes up to 64.
    race->courseIndex = -7;  // a damaged counter lays the default grid
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 64);
}

TEST_F(GatesScenery, NothingIsLaidDuringTheStageEndOrTheTutorial) {
    race->dropArray.clear();
    race->daojuArray.clear();
    race->courseIndex = 8;
    race->stageEndCount = 3;
    race->updateQi();
    EXPECT_EQ(race->courseIndex, 8);
    EXPECT_TRUE(race->dropArray.empty());
    // Lifts the first block, so that the second call is held back by the tutorial flag alone.
    race->stageEndCount = 0;
    GameScene::teacheIsOver = 0;
    race->updateQi();
    // Restored right after the call and before the checks, because the flag is static and TearDown
    // does not reset it.
    GameScene::teacheIsOver = 1;
    EXPECT_EQ(race->courseIndex, 8);
    EXPECT_TRUE(race->dropArray.empty());
}

TEST_F(GatesScenery, HalfObstaclesCutASegmentShortAndLayItAgain) {
    race->isHalfDrops = true;
    // The cuts are drawn at random. A fixed state makes the 60 calls repeatable, and both outcomes
    // must turn up among them.
    engine::gameRandom().setState(0x1234ABCD330EULL);
    int cuts = 0, full = 0;
    for (int call = 0; call < 60; ++call) {
        race->dropArray.clear();
        race->daojuArray.clear();
        race->qiziArray.clear();
        const int before = race->courseIndex;
        race->updateQi();
        int cells[4] = {0, 0, 0, 0};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) ++cells[GameScene::courseGrid(before)[r][c]];
        // An index that has not moved means the segment was cut. It then holds fewer obstacles
        // than its grid and no gate or item at all, and the next call lays the same segment again.
        // A full one moves on by one and matches its grid exactly, with two poles for each gate
        // cell.
        if (race->courseIndex == before) {
            ++cuts;
            EXPECT_LT(race->dropArray.count(), cells[1]);
            EXPECT_TRUE(race->qiziArray.empty());
            EXPECT_TRUE(race->daojuArray.empty());
        } else {
            ++full;
            EXPECT_EQ(race->courseIndex, before + 1);
            EXPECT_EQ(race->dropArray.count(), cells[1]);
            EXPECT_EQ(race->qiziArray.count(), 2 * cells[2]);
            EXPECT_EQ(race->daojuArray.count(), cells[3]);
        }
    }
    EXPECT_GT(cuts, 0);
    EXPECT_GT(full, 0);
}

// ---- Bank scenery ----
class BankScenery : public GatesScenery {
protected:
    // The pieces one call adds.
    enum Call { kOnScreen, kBand };
    // Fills the list through updateCrow for a band above the screen or initCrow for the scenery in
    // view, with the theme being the level modulo 3. Clearing crowArray does not take the old
    // sprites off the layer, so a case that draws the screen has to remove them beforehand.
    std::vector<Crow*> place(Call call, int level) {
        race->crowArray.clear();
        GameScene::levelID = level;
        if (call == kBand)
            race->updateCrow();
        else
            race->initCrow();
        std::vector<Crow*> out(race->crowArray.begin(), race->crowArray.end());
        EXPECT_LE(out.size(), 10u);
        return out;
    }
    static bool isBank(const std::string& f) {
        return startsWith(f, "mountain") || startsWith(f, "beach") || startsWith(f, "liushui");
    }
};

TEST_F(BankScenery, MountainBandsFollowTheirTreeRulesAndWaterFlowsBearNoTrees) {
    std::map<std::string, int> rightOthers, leftOthers;
    int flows = 0;
    // Water flows and some tree kinds are drawn by chance, so it takes many bands before the
    // checks after the loop can expect to have met them.
    for (int n = 0; n < 300; ++n) {
        const auto pieces = place(kBand, 0);
        // Walk the band: a bank piece, then the trees that stand on it.
        int bank = -1;  // 0 right, 1 left
        int treeIndex = 0;
        for (Crow* c : pieces) {
            const std::string f = frameOf(c);
            if (c->kind == Crow::kWaterFlow || isBank(f)) {
                // Pieces arrive in laying order, the right bank and its trees before the left bank
                // and its own. Each bank piece therefore moves the counter on, from -1 to 0 and
                // then to 1.
                ++bank;
                treeIndex = 0;
                const bool right = bank == 0;
                EXPECT_EQ(c->getAnchorPoint(), right ? engine::Vec2(1, 0.5f) : engine::Vec2(0, 0.5f));
                EXPECT_GE(c->getPositionY(), 960 + 240);
                EXPECT_LT(c->getPositionY(), 960 + 340);
                EXPECT_EQ(c->getZOrder(), 0);
                if (c->kind == Crow::kWaterFlow) {
                    ++flows;
                    EXPECT_EQ(c->getPositionX(), right ? 590 : -50);
                    EXPECT_EQ(c->isFlipX(), right);
                    EXPECT_GT(c->numberOfRunningActions(), 0);
                    treeIndex = -100;  // nothing may stand on it
                }
            } else if (startsWith(f, "tree")) {
                // The index is -100 after a water flow, so a tree that follows one fails here
                // before it is counted.
                ASSERT_GE(treeIndex, 0) << "a tree on a water flow";
                if (treeIndex == 0) {
                    EXPECT_EQ(f, "tree05.png");
                } else {
                    ++(bank == 0 ? rightOthers : leftOthers)[f];
                }
                EXPECT_EQ(c->getZOrder(), 9);
                ++treeIndex;
            } else {
                EXPECT_TRUE(startsWith(f, "tengtiao") || f == "tizi.png") << f;
            }
        }
    }
    EXPECT_GT(flows, 0);
    for (const auto& [name, count] : rightOthers)
        EXPECT_TRUE(name == "tree01.png" || name == "tree02.png" || name == "tree03.png") << name;
    EXPECT_EQ(leftOthers.size(), 5u) << "the left bank's others are any of five";
}

TEST_F(BankScenery, OnScreenMountainsNeverHaveAWaterFlowAndStartWithTree01) {
    // The pieces come in a fixed order: right mountain, its three trees, left mountain, its three
    // trees, then at least one more. The indices 0, 1, 4 and 5 below rest on it.
    for (int n = 0; n < 100; ++n) {
        const auto pieces = place(kOnScreen, 3);  // stage 3 is theme 0 again
        ASSERT_GE(pieces.size(), 9u);
        EXPECT_TRUE(startsWith(frameOf(pieces[0]), "mountain"));
        EXPECT_EQ(frameOf(pieces[1]), "tree01.png");
        EXPECT_TRUE(startsWith(frameOf(pieces[4]), "mountain"));
        EXPECT_EQ(frameOf(pieces[5]), "tree01.png");
        for (Crow* c : pieces) EXPECT_NE(c->kind, Crow::kWaterFlow);
        // Trees on the right mountain, from its content size.
        const Crow* m = pieces[0];
        // The trees stand 40 points in from the mountain's left edge, at 180, 330 and 480 above
        // its lower edge.
        for (int i = 0; i < 3; ++i) {
            const Crow* t = pieces[1 + i];
            EXPECT_FLOAT_EQ(t->getPositionX(), m->getPositionX() - m->getContentSize().width / 2 + 40);
            EXPECT_FLOAT_EQ(t->getPositionY(), m->getPositionY() - m->getContentSize().height / 2 + 180 + 150 * i);
        }
        const std::string right = frameOf(m);
        // mountain02 stands 50 points further out than the others on either side: 655 against 605
        // on the right, -115 against -65 on the left. mountain03 is flipped on the right, the
        // others on the left.
        EXPECT_EQ(m->getPositionX(), right == "mountain02.png" ? 655 : 605);
        EXPECT_EQ(m->isFlipX(), right == "mountain03.png");
        const std::string left = frameOf(pieces[4]);
        EXPECT_EQ(pieces[4]->getPositionX(), left == "mountain02.png" ? -115 : -65);
        EXPECT_EQ(pieces[4]->isFlipX(), left != "mountain03.png");
    }
}

TEST_F(BankScenery, BeachStarfishStandHigherOnTheLeftInABand) {
    struct Case {
        Call call;
        float leftLift;
    };
    // On the right the first starfish is 220 above the beach's lower edge in both calls. On the
    // left it is 180 in the opening scenery and 220 in a band, and the second follows 150 higher.
    // Each bank takes five pieces, so the left one begins at index 5.
    for (const Case& c : {Case{kOnScreen, 180}, Case{kBand, 220}}) {
        const auto pieces = place(c.call, 4);  // theme 1
        ASSERT_EQ(pieces.size(), 10u);
        const Crow* rb = pieces[0];
        const Crow* lb = pieces[5];
        EXPECT_TRUE(startsWith(frameOf(rb), "beach"));
        EXPECT_TRUE(startsWith(frameOf(lb), "beach"));
        const float rBottom = rb->getPositionY() - rb->getContentSize().height / 2;
        const float lBottom = lb->getPositionY() - lb->getContentSize().height / 2;
        EXPECT_FLOAT_EQ(pieces[1]->getPositionY(), rBottom + 220);
        EXPECT_FLOAT_EQ(pieces[2]->getPositionY(), rBottom + 370);
        EXPECT_FLOAT_EQ(pieces[6]->getPositionY(), lBottom + c.leftLift);
        EXPECT_FLOAT_EQ(pieces[7]->getPositionY(), lBottom + c.leftLift + 150);
        EXPECT_EQ(pieces[1]->getZOrder(), 9);
        EXPECT_EQ(pieces[6]->getZOrder(), 0);
        EXPECT_EQ(frameOf(pieces[3]), "stone01.png");
        EXPECT_EQ(pieces[3]->getZOrder(), 9);
        EXPECT_EQ(pieces[8]->getZOrder(), 0);
        EXPECT_TRUE(pieces[4]->isFlipX());
        EXPECT_FALSE(pieces[9]->isFlipX());
        EXPECT_EQ(rb->getPositionX(), 590);
        EXPECT_EQ(lb->getPositionX(), -50);
    }
}

// What the player sees of the lanes (x 69 to 471 of the race layer: the
// boat's reach from lane 0 to lane 4) must be the same with and without the
// mountains and beaches: their land stays out on the banks, on both sides,
// flipped or not. Rounds go on until each bank has been seen both ways; a
// round counts only when its banks show somewhere (a band of two water
// flows has none to check).
TEST_F(BankScenery, MountainsAndBeachesLeaveTheLanesWater) {
    // With the layer still and at the origin, its x values are the picture's columns, so the lane
    // limits can be used on the captures directly.
    race->stopAllActions();
    race->setPosition(0, 0);
    const int laneLeft = 69, laneRight = 471;
    // Counts the pixels whose red, green or blue differ, from fromX up to but not including toX.
    auto differing = [&](const Picture& a, const Picture& b, int fromX, int toX) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = fromX; x < toX; ++x) {
                const engine::Color4 p = a.at(x, y), q = b.at(x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    };
    const float middle = engine::Director::shared().getWinSize().width / 2;
    for (int level : {0, 1})
        for (Call call : {kOnScreen, kBand}) {
            SCOPED_TRACE("level " + std::to_string(level) + (call == kBand ? ", a band" : ", on screen"));
            std::set<std::pair<bool, bool>> checked;  // (right bank, flipped)
            for (int round = 0; round < 60 && checked.size() < 4; ++round) {
                // This must come before place(), which empties crowArray; afterwards the old
                // sprites could no longer be found there and would stay in the pictures.
                for (Crow* old : race->crowArray) race->removeChild(old, true);
                std::vector<Crow*> banks;
                std::string names;
                for (Crow* c : place(call, level)) {
                    // A band is laid above the screen, so it is brought down by one screen height
                    // to be seen.
                    if (call == kBand) c->setPositionY(c->getPositionY() - 960);  // into view
                    const std::string f = frameOf(c);
                    if (startsWith(f, "mountain") || startsWith(f, "beach")) {
                        banks.push_back(c);
                        names += f + (c->isFlipX() ? " flipped " : " ");
                    }
                }
                if (banks.empty()) continue;
                const Picture with = captureScreen();
                // Only the mountains and beaches are hidden. Trees, flows and other pieces are in
                // both pictures and cancel out.
                for (Crow* c : banks) c->setVisible(false);
                const Picture without = captureScreen();
                // Without this, banks that drew nothing would pass the lane check for no reason.
                ASSERT_GT(differing(with, without, 0, with.width), 0) << "the banks show nothing: " << names;
                EXPECT_EQ(differing(with, without, laneLeft, laneRight), 0) << names;
                for (Crow* c : banks) checked.insert({c->getPositionX() > middle, c->isFlipX()});
            }
            EXPECT_EQ(checked.size(), 4u) << "not every bank was checked flipped and unflipped";
        }
}

TEST_F(BankScenery, CanalPropsStandOnTheEdgesOnScreenAndAtTheirTableXInABand) {
    // The first number is the x on the right bank, the second on the left.
    const std::map<std::string, std::pair<float, float>> tableX = {
        {"coke.png", {530, 10}}, {"coke02.png", {530, 10}}, {"habo.png", {540, 0}},
        {"redlight.png", {550, -10}}, {"renqun01.png", {540, 0}}};
    auto onScreen = place(kOnScreen, 5);  // theme 2
    ASSERT_EQ(onScreen.size(), 5u);
    // The order is right lower, right upper, left lower, left upper.
    const float expected[4][2] = {{540, 0}, {540, 400}, {0, 0}, {0, 400}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(onScreen[i]->getPosition(), engine::Vec2(expected[i][0], expected[i][1])) << i;
    EXPECT_EQ(frameOf(onScreen[4]), "guaqi.png");
    EXPECT_EQ(onScreen[4]->getPositionX(), 270);
    int buntings = 0;
    for (int n = 0; n < 30; ++n) {
        const auto band = place(kBand, 8);
        ASSERT_GE(band.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // at() throws for a name that is not in the table, so an unexpected picture fails the
            // test.
            const auto& x = tableX.at(frameOf(band[i]));
            EXPECT_EQ(band[i]->getPositionX(), i < 2 ? x.first : x.second);
            // The even pieces stand at 960 and the odd ones at 1380.
            EXPECT_EQ(band[i]->getPositionY(), 960.0f + 420 * (i % 2));
            EXPECT_EQ(band[i]->getZOrder(), 12);
            EXPECT_EQ(band[i]->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        }
        buntings += static_cast<int>(band.size()) - 4;
    }
    // Whatever a band holds beyond its four props is added up. Over 30 bands the sum must lie
    // between 1 and 29, so the extra piece comes in some bands but not in each.
    EXPECT_GT(buntings, 0);
    EXPECT_LT(buntings, 30);
}

TEST_F(BankScenery, CullingHidesBelowMinus500AndRemovesEveryHiddenPiece) {
    const auto pieces = place(kOnScreen, 0);
    ASSERT_GE(pieces.size(), 4u);
    pieces[0]->setPositionY(-500);   // stays
    pieces[1]->setPositionY(-501);   // goes
    pieces[2]->setVisible(false);    // goes
    pieces[3]->setPositionY(5000);   // above the screen: stays
    // One call both hides the piece that is too low and removes it along with the one hidden by
    // hand, so two are gone at once.
    race->crowLogic();
    EXPECT_EQ(race->crowArray.size(), pieces.size() - 2);
    EXPECT_TRUE(race->crowArray.contains(pieces[0]));
    EXPECT_FALSE(race->crowArray.contains(pieces[1]));
    EXPECT_FALSE(race->crowArray.contains(pieces[2]));
    EXPECT_TRUE(race->crowArray.contains(pieces[3]));
}

TEST_F(BankScenery, MissingFramesLeaveOutThePieceAndWhatStandsOnIt) {
    // With the cache empty no picture can be found. Both placing functions must then add nothing
    // in any of the three themes.
    engine::SpriteFrameCache::shared().clear();
    race->crowArray.clear();
    for (int level : {0, 1, 2}) {
        GameScene::levelID = level;
        race->initCrow();
        race->updateCrow();
    }
    EXPECT_TRUE(race->crowArray.empty());
    // Without this TearDown would fail the case, since it expects no missing names.
    engine::FileUtils::shared().clearMissing();  // the names the frame cache reported
    GameScene::yicijiazai = false;
}

TEST_F(GatesScenery, TheSeagullGlidesDownAndStartsItsNextFlight) {
    engine::Sprite* gull = race->haiou;
    ASSERT_NE(gull, nullptr);
    race->callhaier(gull);
    EXPECT_FLOAT_EQ(gull->getScaleX(), 0.5f);
    float lowest = 10000;
    bool cameBack = false;
    // Unlike the cases that call one function, this one runs whole frames, enough for a full glide
    // and the start of the next.
    for (int f = 0; f < 620; ++f) {
        tick();
        lowest = std::min(lowest, gull->getPositionY());
        // The return counts only after the low point has been reached, so the height at the start
        // of the first flight cannot be taken for it.
        if (lowest <= -199 && gull->getPositionY() > 900) cameBack = true;
    }
    EXPECT_NEAR(lowest, -200, 1);
    EXPECT_TRUE(cameBack) << "the next flight starts at the top";
    EXPECT_GT(gull->numberOfRunningActions(), 0);
}
