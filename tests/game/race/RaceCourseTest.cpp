// The course rows' random draws (obstacle kinds, rock pictures, the mine
// warning, item kinds) in the order they are made, the totals of a whole
// run through the table; and the obstacle check against the boat: culling,
// the on-screen warning, what keeps an obstacle from hitting, rock piles
// with and without the shield, water mines and their achievements.
//
// The race is built, run past its countdown and frozen (race layer and boat
// paused), so the functions under test run alone and ticks only advance the
// obstacles' and the popup's own actions.
#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "frontend/Chengjiu.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "base/Random.h"
#include "ScriptedActivity.h"
#include "app/Activity.h"
#include "CaseName.h"

namespace {

// A sprite without a frame gives "(none)" instead of a null dereference, so the mismatch shows as
// text in the compared list.
std::string frameOf(const engine::Sprite* s) {
    return s->displayFrame() ? s->displayFrame()->name() : std::string("(none)");
}

// What one course call must lay, predicted from a copy of the generator by
// making the draws in the order the course makes them.
struct Predicted {
    // Tags, frames and item tags are kept in laying order, row by row and column by column. The
    // test compares whole vectors, so it checks the order as well as the values.
    std::vector<int> obstacleTags;
    std::vector<std::string> obstacleFrames;
    std::vector<int> itemTags;
    bool warned = false;
};

// The generator comes in by value, so the draws made here leave the caller's generator where it
// was. The obstacles of the whole grid are drawn first and the items in a second pass; merging the
// two loops would give items the draws that belong to later obstacles.
Predicted predict(engine::Random48 r, int segment) {
    Predicted p;
    const auto& grid = GameScene::courseGrid(segment);
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 5; ++c) {
            if (grid[row][c] != GameScene::kCellObstacle) continue;
            // The draw gives 1, 2 or 3, and 3 is folded into 2. A raw draw of 0 therefore makes a
            // mine (tag 501), while 1 and 2 both make rocks (tag 502).
            int kind = r.below(3) + 1;
            if (kind == 3) kind = 2;
            p.obstacleTags.push_back(500 + kind);
            // The picture draw is made for rocks only. A mine therefore uses two draws in all
            // (kind, warning) and a rock pile three (kind, picture, warning).
            p.obstacleFrames.push_back(kind == 1 ? "zhadan_01.png" : (r.below(2) == 0 ? "rock01.png" : "rock02.png"));
            // The draw has to stand left of the &&, because it is used up for rocks too, although
            // only a mine can set the flag. With the operands swapped, the draws after a rock
            // would be one off.
            if (r.below(3) == 0 && kind == 1) p.warned = true;
        }
    // 306 fills two of the five slots, so it comes up on two draws in five and the other three
    // kinds on one each.
    static const int kItemTags[5] = {302, 306, 304, 305, 306};
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 5; ++c)
            if (grid[row][c] == GameScene::kCellItem) p.itemTags.push_back(kItemTags[r.below(5)]);
    return p;
}

// A generator state whose next draw modulo n is want.
uint64_t stateDrawing(int n, int want) {
    for (long seed = 1;; ++seed) {
        engine::Random48 r;
        r.seed(seed);
        const uint64_t s = r.state();
        if (r.below(n) == want) return s;
    }
}

}  // namespace

// A race past its countdown, frozen, with no obstacle, item or pole left.
class CourseObstacles : public OpenRaceFixture {
protected:
    // Put in place before the race opens; the tests read the number of vibrations from it.
    ScriptedActivity* activity = nullptr;

    void SetUp() override {
        RaceFixture::SetUp();
        activity = useScriptedActivity();
        openRunningRace();
        // A fatal assertion inside openRunningRace() leaves only that function. Without this check
        // the set-up would go on to use a race or boat that may not exist.
        if (HasFatalFailure()) return;
        race->pauseSchedulerAndActions();
        boat->pauseSchedulerAndActions();
        clearWater();
        // The achievement flags are static and outlive a test, so they are cleared here and again
        // in TearDown().
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        // The popup is parked at a known place with no action on it. A test can then tell a quiet
        // call from a warning by the position (100, 480) and an action count of 0.
        race->warningSprite->stopAllActions();
        race->warningSprite->setPosition(100, 480);
        race->warningSprite->setOpacity(0);
        // The boat alone in lane 2, unhurt, no effect running.
        boat->lane = 2;
        // 270 is the centre of lane 2 by the formula in obstacle(): 110 + 80 * 2.
        boat->setPosition(270, 250);
        boat->isJump = boat->isHitFlash = false;
        boat->hitFlashFrames = 0;
        boat->isShield = boat->isBoost = 0;
        boat->boostTime = 0;
        boat->defence = 0;
        boat->blood = Hero::maxBlood;
        // A rock pile sets the speed to 0, so the start value has to be something else to tell a
        // stop from no change.
        GameScene::carSpeed = 600;
        // Drops whatever was played while the race opened, so later counts hold only the test's
        // own sounds.
        audio().clear();
    }
    void TearDown() override {
        // Fails the test if a file asked for since the list was last emptied could not be found.
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        std::fill(std::begin(Chengjiu::isChengjiu), std::end(Chengjiu::isChengjiu), 0);
        // The tutorial test sets this static to 0; putting it back to 1 keeps the tests after it
        // out of the tutorial, where broken mines are not counted.
        GameScene::teacheIsOver = 1;
        Activity::setCurrent(nullptr);
        RaceFixture::TearDown();
    }

    // An object lives in two places, as a child of the race layer and in its own list, and has to
    // leave both. The loops walk snapshots and the lists are emptied afterwards as a whole.
    void clearWater() {
        for (DropGood* d : race->dropArray.snapshot()) race->removeChild(d, true);
        race->dropArray.clear();
        for (Daoju* d : race->daojuArray.snapshot()) race->removeChild(d, true);
        race->daojuArray.clear();
        for (Qizi* q : race->qiziArray.snapshot()) race->removeChild(q, true);
        race->qiziArray.clear();
    }

    // An obstacle as the course lays it, centred at (lane centre, y).
    DropGood* obstacle(int tag, int lane, float y) {
        DropGood* d = DropGood::DropGoodWithSpriteFrameName(tag == DropGood::kMine ? "zhadan_01.png" : "rock01.png");
        race->addChild(d, 0);
        d->setTag(tag);
        d->setType(tag);
        d->lane = lane;
        // The lane fixes x: lanes 0 to 4 lie at 110, 190, 270, 350 and 430. The lane field and the
        // position are set separately, so a test can later make them disagree.
        d->setPosition(110.0f + 80 * lane, y);
        race->dropArray.add(d);
        return d;
    }
    // An obstacle right on the boat, already warned (it is on screen).
    DropGood* onBoat(int tag) {
        DropGood* d = obstacle(tag, boat->lane, boat->getPositionY());
        d->isWarned = true;
        return d;
    }
    // An obstacle's attack is 50, which the course test checks, and the boat's defence comes off
    // it. With the defence of 0 from SetUp() a hit costs the full 50.
    float hitCost() const { return 50.0f - static_cast<float>(boat->defence); }
    int stoneSounds() {
        const auto played = audio().effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), std::string("Sound/stone.ogg")));
    }
};

// ---- Course rows ----

struct DrawCase {
    int segment;
    long seed;
};
std::ostream& operator<<(std::ostream& os, const DrawCase& c) {
    return os << "segment " << c.segment << " seed " << c.seed;
}

class CourseDraws : public CourseObstacles, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CourseDraws, KindsPicturesWarningAndItemsFollowTheDrawOrder) {
    const DrawCase c = GetParam();
    engine::gameRandom().seed(c.seed);
    // predict() gets a copy, so updateQi() below starts from the same state and has to make the
    // same draws in the same order. One draw too many or too few in the course would shift what
    // follows and show up as other tags or pictures.
    const Predicted want = predict(engine::gameRandom(), c.segment);
    race->courseIndex = c.segment;
    race->updateQi();
    std::vector<int> tags;
    std::vector<std::string> frames;
    for (DropGood* d : race->dropArray) {
        tags.push_back(d->getTag());
        frames.push_back(frameOf(d));
        EXPECT_EQ(d->getZOrder(), 0);
        EXPECT_FALSE(d->isWarned) << "the course marks nothing warned";
        EXPECT_EQ(d->getAttack(), 50);
    }
    EXPECT_EQ(tags, want.obstacleTags);
    EXPECT_EQ(frames, want.obstacleFrames);
    std::vector<int> items;
    for (Daoju* d : race->daojuArray) items.push_back(d->getTag());
    EXPECT_EQ(items, want.itemTags);
    engine::Sprite* popup = race->warningSprite;
    if (want.warned) {
        // No tick has passed since the call, so this is the popup's starting place. The course
        // starts it at height 460, while dropLogic() starts it at 450.
        EXPECT_EQ(popup->getPosition(), engine::Vec2(5, 460));
        EXPECT_EQ(popup->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_GT(popup->numberOfRunningActions(), 0);
    } else {
        EXPECT_EQ(popup->getPosition(), engine::Vec2(100, 480)) << "rocks and two mines in three warn nothing";
        EXPECT_EQ(popup->numberOfRunningActions(), 0);
    }
}

// Segments with mines and rocks only (11, 15), with items (0, 18, 49, 52),
// with a gate (5); seeds picked so both warned and quiet calls occur.
INSTANTIATE_TEST_SUITE_P(Course, CourseDraws,
                         ::testing::Values(DrawCase{11, 1}, DrawCase{11, 2}, DrawCase{11, 3}, DrawCase{15, 4},
                                           DrawCase{15, 5}, DrawCase{0, 6}, DrawCase{18, 7}, DrawCase{49, 8},
                                           DrawCase{52, 9}, DrawCase{5, 10}, DrawCase{63, 11}, DrawCase{63, 12}), CaseName());

TEST_F(CourseObstacles, AWholeRunLaysTheTableOnceThenOnlyTheDefaultGrid) {
    race->courseIndex = 0;
    size_t obstacles = 0, poles = 0, items = 0;
    std::set<int> itemKinds;
    // The table holds segments 0 to 62 and one is laid a call, so 63 calls leave the index at 63.
    // The water is cleared after each call, so that the sizes added up are those of a single call
    // and nothing is counted twice.
    for (int call = 0; call < 63; ++call) {
        race->updateQi();
        obstacles += race->dropArray.size();
        poles += race->qiziArray.size();
        items += race->daojuArray.size();
        for (Daoju* d : race->daojuArray) itemKinds.insert(d->getTag());
        clearWater();
    }
    EXPECT_EQ(race->courseIndex, 63);
    EXPECT_EQ(obstacles, 235u);
    EXPECT_EQ(poles, 44u);
    EXPECT_EQ(items, 54u);
    const std::set<int> courseKinds = {302, 304, 305, 306};
    // Checks only that no other kind turns up. Which of the four appear depends on the draws, so a
    // kind left out is no failure.
    EXPECT_TRUE(std::includes(courseKinds.begin(), courseKinds.end(), itemKinds.begin(), itemKinds.end()))
        << "the course lays no boost, weapon or brick item";
    // Past the table, each call lays the same four obstacles, 750 apart from height 1060 upward.
    // Lane and height go into a multiset, so their order in the list does not matter, and the kind
    // is left out because it is still drawn.
    for (int call = 0; call < 4; ++call) {
        race->updateQi();
        std::multiset<std::pair<int, float>> at;
        for (DropGood* d : race->dropArray) at.insert({d->lane, d->getPositionY()});
        EXPECT_EQ(at, (std::multiset<std::pair<int, float>>{{3, 1060}, {0, 1810}, {1, 2560}, {3, 3310}}));
        EXPECT_TRUE(race->qiziArray.empty());
        EXPECT_TRUE(race->daojuArray.empty());
        clearWater();
    }
}

TEST_F(CourseObstacles, ASegmentCutAtItsFirstObstacleLaysNothing) {
    race->isHalfDrops = true;
    // Segment 11's first obstacle: the kind draw, then the half-obstacles flip.
    for (long seed = 1; seed < 200; ++seed) {
        engine::Random48 r;
        r.seed(seed);
        r.below(3);
        // A flip of 0 cuts the obstacle, so seeds that give 1 are passed over. The first fitting
        // seed is then played through the real course and ends the test.
        if (r.below(2) != 0) continue;
        engine::gameRandom().seed(seed);
        race->courseIndex = 11;
        race->updateQi();
        // The index stays put, so a segment cut this way does not count as laid.
        EXPECT_EQ(race->courseIndex, 11);
        EXPECT_TRUE(race->dropArray.empty());
        return;
    }
    // Reached only if none of the 199 seeds flips a 0; without it the test would pass having
    // checked nothing.
    FAIL() << "no seed cuts the first obstacle";
}

// ---- Obstacle check: culling and warning ----

TEST_F(CourseObstacles, ObstaclesBelowTheLineOrHiddenAreRemovedTheRestStay) {
    // The culling line itself still counts as inside: -100.5 goes and -100 stays.
    obstacle(DropGood::kRocks, 0, -100.5f);
    DropGood* onLine = obstacle(DropGood::kRocks, 0, -100);
    // At height 500 the mine is on screen, so being hidden is the only ground for removing it.
    DropGood* hidden = obstacle(DropGood::kMine, 4, 500);
    hidden->setVisible(false);
    // Far above the top is not a ground for removal; obstacles are laid up there and come down to
    // the boat.
    DropGood* ahead = obstacle(DropGood::kMine, 4, 3000);
    race->dropLogic(true);
    EXPECT_EQ(race->dropArray.snapshot(), (std::vector<DropGood*>{onLine, ahead}));
    EXPECT_EQ(onLine->getParent(), race);
    // The list alone would not show an obstacle left behind on the layer, so the layer's DropGood
    // children are counted too. The cast skips the race's other children.
    size_t onRace = 0;
    for (engine::Node* n : race->getChildren())
        if (dynamic_cast<DropGood*>(n)) ++onRace;
    EXPECT_EQ(onRace, 2u) << "the removed ones left the race layer too";
}

TEST_F(CourseObstacles, AnObstacleIsWarnedOnceWhenItsCentreComesBelowTheTop) {
    DropGood* o = obstacle(DropGood::kRocks, 0, 960);
    race->dropLogic(true);
    EXPECT_FALSE(o->isWarned);
    EXPECT_EQ(race->warningSprite->numberOfRunningActions(), 0);
    // One point lower is enough: at 960 the obstacle is not yet warned, at 959 it is.
    o->setPosition(o->getPositionX(), 959);
    race->dropLogic(true);
    EXPECT_TRUE(o->isWarned);
    engine::Sprite* popup = race->warningSprite;
    EXPECT_EQ(popup->getPosition(), engine::Vec2(5, 450));
    EXPECT_EQ(popup->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(popup->numberOfRunningActions(), 3);
    race->dropLogic(true);
    EXPECT_EQ(popup->numberOfRunningActions(), 3) << "no second warning";
    // Ticks are sixtieths of a second. After 12 of them (0.2 s) the popup is fully visible, and 90
    // more (1.5 s) see it gone again.
    tick(12);
    EXPECT_EQ(popup->getOpacity(), 255);
    tick(90);
    EXPECT_EQ(popup->getOpacity(), 0);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.8f);
    // The popup has moved by (50, 100) from its start at (5, 450).
    EXPECT_NEAR(popup->getPositionX(), 55, 0.01);
    EXPECT_NEAR(popup->getPositionY(), 550, 0.01);
}

// Each warning adds three actions to the one popup, and their moves are relative, so they pile up:
// 5 + 3 * 50 = 155 and 450 + 3 * 100 = 750. If a later warning replaced the earlier ones, the
// popup would end at (55, 550).
TEST_F(CourseObstacles, ThreeObstaclesWarnedTogetherAddUpTheirMoves) {
    for (int lane : {1, 2, 3}) obstacle(DropGood::kRocks, lane, 950);
    race->dropLogic(true);
    EXPECT_EQ(race->warningSprite->numberOfRunningActions(), 9);
    tick(100);
    EXPECT_NEAR(race->warningSprite->getPositionX(), 155, 0.01);
    EXPECT_NEAR(race->warningSprite->getPositionY(), 750, 0.01);
}

// ---- Obstacle check: what keeps an obstacle from hitting ----

struct MissCase {
    // Also becomes the test's name in the instantiation below, so it has to be unique and made of
    // letters and digits.
    const char* name;
    int tag;
    // Added to the boat's lane 2: -1 gives lane 1 and 1 gives lane 3.
    int laneOffset;
    bool jumping;
    bool blinking;
    bool alreadyHit;
    float dy;  // obstacle height above the boat
};
std::ostream& operator<<(std::ostream& os, const MissCase& c) { return os << c.name; }

class ObstacleMisses : public CourseObstacles, public ::testing::WithParamInterface<MissCase> {};

// Each case changes one condition of an obstacle that would otherwise hit. In the
// neighbouring-lane cases x is moved onto the boat afterwards, so the lane field alone has to
// prevent the hit. All the marks a hit can leave are then read, from the HP to the sound.
TEST_P(ObstacleMisses, NothingHappensToBoatOrObstacle) {
    const MissCase c = GetParam();
    DropGood* o = obstacle(c.tag, boat->lane + c.laneOffset, boat->getPositionY() + c.dy);
    o->isWarned = true;
    // A neighbouring-lane obstacle is put right on the boat's box anyway.
    o->setPositionX(boat->getPositionX());
    o->isHit = c.alreadyHit;
    boat->isJump = c.jumping;
    boat->isHitFlash = c.blinking;
    race->dropLogic(true);
    // Compared with the case's own value, since the already hit rock starts out as true.
    EXPECT_EQ(o->isHit, c.alreadyHit);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(o->numberOfRunningActions(), 0);
    EXPECT_EQ(boat->blood, Hero::maxBlood);
    EXPECT_EQ(GameScene::carSpeed, 600);
    EXPECT_EQ(race->dropCount, 0);
    EXPECT_EQ(activity->vibrateCalls(), 0);
    EXPECT_EQ(stoneSounds(), 0);
}

// The boat is at height 250, so 400 above it is 650: on screen, but clear of the boat.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleMisses,
    ::testing::Values(MissCase{"RockInTheLeftLane", DropGood::kRocks, -1, false, false, false, 0},
                      MissCase{"MineInTheRightLane", DropGood::kMine, 1, false, false, false, 0},
                      MissCase{"RockUnderAJump", DropGood::kRocks, 0, true, false, false, 0},
                      MissCase{"MineUnderAJump", DropGood::kMine, 0, true, false, false, 0},
                      MissCase{"RockDuringTheBlink", DropGood::kRocks, 0, false, true, false, 0},
                      MissCase{"MineDuringTheBlink", DropGood::kMine, 0, false, true, false, 0},
                      MissCase{"RockAlreadyHit", DropGood::kRocks, 0, false, false, true, 0},
                      MissCase{"RockWellAhead", DropGood::kRocks, 0, false, false, false, 400},
                      MissCase{"MineWellAhead", DropGood::kMine, 0, false, false, false, 400}),
    [](const ::testing::TestParamInfo<MissCase>& i) { return std::string(i.param.name); });

// A jump skips the obstacle without marking it as hit, so the same pile still counts when the boat
// comes down on it.
TEST_F(CourseObstacles, AnObstacleJumpedOverCanStillHitOnceTheJumpEnds) {
    DropGood* o = onBoat(DropGood::kRocks);
    boat->isJump = true;
    race->dropLogic(true);
    EXPECT_FALSE(o->isHit);
    boat->isJump = false;
    race->dropLogic(true);
    EXPECT_TRUE(o->isHit);
    EXPECT_EQ(boat->blood, Hero::maxBlood - hitCost());
}

// ---- Obstacle check: rock piles ----

TEST_F(CourseObstacles, ARockPileStopsAndHurtsTheBoatThenFadesWhereItLies) {
    DropGood* o = onBoat(DropGood::kRocks);
    // The hit cuts the 20 frames left to 1 and leaves the ending itself to the boat's own
    // countdown. The boat is paused here, so the 1 stays to be read.
    boat->isBoost = 1;
    boat->boostTime = 20;
    const engine::Vec2 at = o->getPosition();
    race->dropLogic(true);
    EXPECT_TRUE(o->isHit);
    EXPECT_EQ(boat->blood, Hero::maxBlood - hitCost());
    EXPECT_TRUE(boat->isHitFlash);
    EXPECT_EQ(boat->hitFlashFrames, 0);
    EXPECT_EQ(GameScene::carSpeed, 0);
    EXPECT_EQ(boat->boostTime, 1) << "a running boost ends on the next frame";
    EXPECT_EQ(activity->vibrateCalls(), 1);
    EXPECT_EQ(stoneSounds(), 1);
    // It cannot hit again, even once the blink is over.
    boat->isHitFlash = false;
    race->dropLogic(true);
    EXPECT_EQ(boat->blood, Hero::maxBlood - hitCost());
    EXPECT_EQ(activity->vibrateCalls(), 1);
    tick(31);
    EXPECT_EQ(o->getOpacity(), 0);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->getPosition(), at);
    // The faded pile is invisible by now, and the rule that culls hidden obstacles takes it off
    // the list.
    race->dropLogic(true);
    EXPECT_TRUE(race->dropArray.empty());
}

// With isBoost at 0 the 7 is not a running boost. It can be the length of a requested one still
// waiting to start, which a hit must not cut to 1.
TEST_F(CourseObstacles, ARockPileWithoutBoostLeavesTheBoostTimeAlone) {
    onBoat(DropGood::kRocks);
    boat->boostTime = 7;
    race->dropLogic(true);
    EXPECT_EQ(boat->boostTime, 7);
}

// A side draw of 0 sends the rock right to x 700 with a full turn of 360 degrees; a 1 sends it
// left to -160 with a turn of -360.
struct KnockCase {
    int side;  // the first draw
    float x;
    float degrees;
};
std::ostream& operator<<(std::ostream& os, const KnockCase& c) { return os << "side draw " << c.side; }

class RockKnockedOff : public CourseObstacles, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(RockKnockedOff, UnderTheShieldTheRockFliesOffAndTheBoatIsUnhurt) {
    const KnockCase c = GetParam();
    DropGood* o = onBoat(DropGood::kRocks);
    boat->isShield = 1;
    boat->isBoost = 1;
    boat->boostTime = 20;
    // Puts the generator where its next draw is the wanted side, so that the direction of the
    // flight is known.
    engine::gameRandom().setState(stateDrawing(2, c.side));
    // The copy replays what the game will draw without using up the game's draws: first the side,
    // then the height of the flight's end, 600 to 899.
    engine::Random48 copy = engine::gameRandom();
    copy.below(2);
    const float y = 600.0f + static_cast<float>(copy.below(300));
    race->dropLogic(true);
    EXPECT_TRUE(o->isHit);
    EXPECT_EQ(boat->blood, Hero::maxBlood);
    EXPECT_FALSE(boat->isHitFlash);
    EXPECT_EQ(GameScene::carSpeed, 600);
    EXPECT_EQ(boat->boostTime, 20);
    // A rock knocked off under the shield still vibrates and sounds, whereas a shielded mine does
    // not vibrate.
    EXPECT_EQ(activity->vibrateCalls(), 1);
    EXPECT_EQ(stoneSounds(), 1);
    // The flight takes about a second: the rock is still visible after 30 ticks and hidden after
    // 61.
    tick(30);
    EXPECT_TRUE(o->isVisible());
    tick(31);
    EXPECT_FALSE(o->isVisible()) << "hidden at the end of the flight";
    EXPECT_NEAR(o->getPositionX(), c.x, 0.01);
    EXPECT_NEAR(o->getPositionY(), y, 0.01);
    EXPECT_NEAR(o->getRotation(), c.degrees, 0.01);
    race->dropLogic(true);
    EXPECT_TRUE(race->dropArray.empty());
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RockKnockedOff,
                         ::testing::Values(KnockCase{0, 700, 360}, KnockCase{1, -160, -360}), CaseName());

// ---- Obstacle check: water mines ----

TEST_F(CourseObstacles, AMineBreaksHurtsTheBoatKeepsItsSpeedAndIsCounted) {
    DropGood* o = onBoat(DropGood::kMine);
    boat->isBoost = 1;
    boat->boostTime = 20;
    race->dropLogic(true);
    EXPECT_TRUE(o->isHit);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(race->dropCount, 1);
    EXPECT_EQ(boat->blood, Hero::maxBlood - hitCost());
    EXPECT_TRUE(boat->isHitFlash);
    // A mine does not stop the boat, while an unshielded rock pile sets the speed to 0.
    EXPECT_EQ(GameScene::carSpeed, 600);
    EXPECT_EQ(boat->boostTime, 1);
    EXPECT_EQ(activity->vibrateCalls(), 1);
    EXPECT_EQ(stoneSounds(), 1);
    // A broken mine is hidden at once, without a fade, so the next check removes it with no tick
    // in between.
    race->dropLogic(true);
    EXPECT_TRUE(race->dropArray.empty());
}

TEST_F(CourseObstacles, UnderTheShieldAMineStillBreaksAndCountsButCostsNothing) {
    DropGood* o = onBoat(DropGood::kMine);
    boat->isShield = 1;
    boat->isBoost = 1;
    boat->boostTime = 20;
    race->dropLogic(true);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(race->dropCount, 1);
    EXPECT_EQ(boat->blood, Hero::maxBlood);
    EXPECT_FALSE(boat->isHitFlash);
    EXPECT_EQ(boat->boostTime, 20);
    EXPECT_EQ(activity->vibrateCalls(), 0);
}

TEST_F(CourseObstacles, MinesBrokenDuringTheTutorialAreNotCounted) {
    GameScene::teacheIsOver = 0;
    // One below the first award: a mine counted by mistake would both change the count and set
    // flag 3.
    race->dropCount = 4;
    DropGood* o = onBoat(DropGood::kMine);
    race->dropLogic(true);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(race->dropCount, 4);
    EXPECT_EQ(Chengjiu::isChengjiu[3], 0);
}

TEST_F(CourseObstacles, MineAchievementsFireAtExactlyFiveTenAndAHundred) {
    // The blink and the HP are reset for each mine. A blink left over from the last one would keep
    // the next from hitting, and the nine hits of this test add up to 450 points.
    const auto breakOne = [&] {
        onBoat(DropGood::kMine);
        boat->isHitFlash = false;
        boat->blood = Hero::maxBlood;
        race->dropLogic(true);
        race->dropLogic(true);  // removes it
    };
    for (int n = 1; n <= 4; ++n) breakOne();
    EXPECT_EQ(Chengjiu::isChengjiu[3], 0);
    breakOne();
    EXPECT_EQ(race->dropCount, 5);
    EXPECT_EQ(Chengjiu::isChengjiu[3], 1);
    // The award writes 1, so a 2 would not survive if the sixth mine wrote the flag again.
    Chengjiu::isChengjiu[3] = 2;  // already shown: the sixth leaves it
    breakOne();
    EXPECT_EQ(Chengjiu::isChengjiu[3], 2);
    // Sets the count so that the next mine is the tenth, instead of breaking all those between.
    race->dropCount = 9;
    breakOne();
    EXPECT_EQ(Chengjiu::isChengjiu[4], 1);
    // Cleared so that a rule of "ten or more" would set it again on the eleventh mine and fail the
    // test.
    Chengjiu::isChengjiu[4] = 0;
    breakOne();
    EXPECT_EQ(Chengjiu::isChengjiu[4], 0) << "eleven is not ten";
    race->dropCount = 99;
    breakOne();
    EXPECT_EQ(Chengjiu::isChengjiu[17], 1);
    EXPECT_EQ(Chengjiu::isChengjiu[3], 2);
}

TEST_F(CourseObstacles, WithSoundsOffAHitPlaysNothing) {
    iTools::isSound0 = 0;
    onBoat(DropGood::kRocks);
    race->dropLogic(true);
    EXPECT_EQ(stoneSounds(), 0);
    // The vibration does not hang on the sound switch, and it proves that the hit itself took
    // place.
    EXPECT_EQ(activity->vibrateCalls(), 1);
}
