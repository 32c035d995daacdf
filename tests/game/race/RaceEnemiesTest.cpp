// Enemy boats: the spawner's refusals and the two sorts it makes, the
// movement (climb, fall-back, jump-card stand-still, the oncoming boats'
// lane change, ram pushes and the track limits), arming, firing and the
// enemy bullets' flight and hits, and the explosion with its gold brick.
//
// Most cases call the race layer's and the boats' operations directly on a
// built race whose own frame update is paused, so each call is one step and
// nothing else moves; the cases that need actions tick the director.
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "race/Daoju.h"
#include "race/Platform.h"
#include "RaceFixture.h"
#include "base/Random.h"
#include "scene/Layer.h"

namespace {

// Draw constraints: (n, wanted value of randomBelow(n)); -1 takes any value.
using Draws = std::vector<std::pair<int, int>>;

// Sets the game generator to the first state whose next draws meet `draws`.
void forceDraws(const Draws& draws) {
    // The search starts at 1 and tries each state on a scratch generator, so the shared one stays
    // untouched until a match is found. More or rarer constraints mean more states to try before
    // one fits.
    for (uint64_t s = 1; s < 100000; ++s) {
        engine::Random48 r;
        r.setState(s);
        bool ok = true;
        for (const auto& [n, want] : draws) {
            const int got = r.below(n);
            // A want of -1 still uses up its draw. Leaving the pair out would shift the later
            // values: in {6,0}, {3,-1}, {5,3} the lane is the third number drawn, not the second.
            if (want >= 0 && got != want) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // Sets the starting state s and not the scratch generator's present one, which has
            // already moved past the wanted draws. The code under test must draw next, as any draw
            // in between would use up the first value.
            engine::gameRandom().setState(s);
            return;
        }
    }
    // FAIL leaves only this helper, so a calling test goes on with whatever state the generator
    // had, though it is already marked as failed.
    FAIL() << "no generator state gives the wanted draws";
}

// The spawner's draws after its first checks (no half-obstacles item).
Draws spawnDraws(bool overtaking, int lane) {
    // The order must match the spawner's own. An overtaking boat in lane 2 gives {6,3}, {3,-1},
    // {3,-1}, {5,2}; an oncoming one in lane 3 gives {6,0}, {3,-1}, {5,3}. A draw added to the
    // spawner has to be added here too, or the lane falls on the wrong number.
    Draws d{{6, overtaking ? 3 : 0}, {3, -1}};  // sort, flash picture
    if (overtaking) d.push_back({3, -1});        // flash picture drawn again
    d.push_back({5, lane});
    return d;
}

// Names a parameterised case after its `name` field.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& i) const {
        return i.param.name;
    }
};

}  // namespace

// A built race with its own update paused; enemies are made by hand or by
// the spawner and driven by direct calls.
class RaceEnemies : public OpenRaceFixture {
protected:
    // Set only when SetUp had to supply a layer itself. The reference keeps that layer alive until
    // TearDown has compared it with the static pointer.
    engine::RefPtr<engine::Layer> ownBulletLayer;

    void SetUp() override {
        RaceFixture::SetUp();
        openRace();
        // A fatal failure inside openRace returns only from openRace, so it is checked here before
        // race and boat are used.
        if (HasFatalFailure()) return;
        ASSERT_NE(boat, nullptr);
        race->pauseSchedulerAndActions();  // the race's own frame stays out
        // Lane 2 has its centre at 110 + 2 * 80 = 270, so the boat's x and its lane index agree at
        // the start. Tests that set only one of them afterwards do so on purpose.
        boat->setPosition(270, 250);
        boat->lane = 2;
        boat->isShield = 0;
        // Speed and cruising speed are made equal, so the speed term of the boats' movement is
        // zero unless a test changes carSpeed.
        GameScene::carSpeed = GameScene::carSpeedMax = 600;
        GameScene::mapSpeed = 16;
        race->isJumpCard = false;
        race->isHalfDrops = false;
        race->stageEndCount = 0;
        GameScene::levelID = 1;
        audio().clear();
        if (!Hero::batchBullet) {  // a race whose boat makes no bullet layer
            ownBulletLayer = engine::Layer::create();
            race->addChild(ownBulletLayer.get(), 3);
            Hero::batchBullet = ownBulletLayer.get();
        }
    }
    void TearDown() override {
        // Hero::batchBullet is static and outlives the test. It is cleared only when it still
        // points at this fixture's layer, so a layer that belongs to the race's boat is left
        // alone.
        if (ownBulletLayer && Hero::batchBullet == ownBulletLayer.get()) Hero::batchBullet = nullptr;
        Platform::emptyBulletArray();
        // Checked after each test of this fixture, so an asset name that cannot be found fails the
        // test even if nothing else in it looks at the picture.
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        RaceFixture::TearDown();
    }

    // An enemy as the spawner makes it, in a lane, at a height.
    Platform* enemy(bool overtaking, int lane, float y) {
        Platform* e = Platform::platformWithSpriteFrameName(overtaking ? "bramvelx7.png" : "bramvelx6.png");
        race->addChild(e, 1, 0);
        e->initCar(overtaking ? 1 : 0);
        e->initBullet();
        e->isOvertaking = overtaking;
        e->fireCountdown = 20;
        if (!overtaking) e->setRotation(180);
        e->lane = lane;
        // Lanes 0 to 4 lie at x 110, 190, 270, 350 and 430. The lane index and the position are
        // separate fields, so both have to be set.
        e->setPosition(110.0f + 80.0f * static_cast<float>(lane), y);
        race->platformArray.add(e);
        return e;
    }
    // An oncoming enemy that has made its lane decision already.
    Platform* settled(int lane, float y) {
        Platform* e = enemy(false, lane, y);
        e->laneChangeState = 1;
        return e;
    }
    int bricks() const {
        int n = 0;
        // The tag alone is not enough, since tags are plain integers that another kind of child
        // could share; the cast confirms the type.
        for (engine::Node* c : race->getChildren())
            if (c->getTag() == Daoju::kGoldBrick && dynamic_cast<Daoju*>(c)) ++n;
        return n;
    }
    int explosionSounds() {
        int n = 0;
        for (const auto& e : audio().effectsPlayed()) n += e == "Sound/baozha0.ogg";
        return n;
    }
    // The expected change of the player's blood, as a negative number. With attack 50 and defence
    // 10 it is -40; with defence 50 or more the sum would be zero or a gain, so a hit costs 0.2
    // instead.
    float hitLoss(int attack) const {
        float loss = static_cast<float>(-attack + boat->defence);
        return loss >= 0 ? -0.2f : loss;
    }
};

// ---- Spawner ----

struct RefusalCase {
    // One row for each condition the spawner tests before it makes a boat. The name becomes the
    // test's name through ByName, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int level;
    int stageEndCount;
    bool halfDrops;
    int halfDropsDraw;  // the half-obstacles item's coin flip
    bool spawns;
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

class RaceEnemySpawnGate : public RaceEnemies, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RaceEnemySpawnGate, SpawnsOnlyWhenAllowed) {
    const RefusalCase& c = GetParam();
    GameScene::levelID = c.level;
    race->stageEndCount = c.stageEndCount;
    race->isHalfDrops = c.halfDrops;
    // The coin flip is drawn only while the half-obstacles item is active, and it comes before the
    // sort. The draws after it are left free, because this test only counts boats.
    if (c.halfDrops) forceDraws({{2, c.halfDropsDraw}});
    race->intCar(0);
    EXPECT_EQ(race->platformArray.count(), c.spawns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceEnemySpawnGate,
                         ::testing::Values(RefusalCase{"FirstStageNever", 0, 0, false, 0, false},
                                           RefusalCase{"StageEndCountdownRuns", 1, 5, false, 0, false},
                                           RefusalCase{"HalfDropsEvenDrawSkips", 2, 0, true, 0, false},
                                           RefusalCase{"HalfDropsOddDrawSpawns", 2, 0, true, 1, true},
                                           RefusalCase{"LaterStageSpawns", 3, 0, false, 0, true}),
                         ByName());

TEST_F(RaceEnemies, AnOncomingBoatEntersAboveTheScreenTurnedRoundWithItsWarnings) {
    forceDraws(spawnDraws(false, 3));
    race->intCar(0);
    ASSERT_EQ(race->platformArray.count(), 1);
    Platform* e = race->platformArray[0];
    EXPECT_EQ(e->getParent(), race);
    EXPECT_EQ(e->getZOrder(), 1);
    EXPECT_EQ(e->getTag(), 0);
    EXPECT_FALSE(e->isOvertaking);
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->blood, 20);
    EXPECT_EQ(e->attack, 50);
    EXPECT_EQ(e->ramDamage, 70);
    EXPECT_TRUE(e->isFlipY());
    EXPECT_FLOAT_EQ(e->getRotation(), 180);
    EXPECT_EQ(e->lane, 3);
    // Lane 3 is x 110 + 3 * 80 = 350. The height 1440 is 480 above the 960-point screen, so the
    // boat has that far to come before it can be seen.
    EXPECT_EQ(e->getPosition(), engine::Vec2(350, 1440));
    EXPECT_EQ(e->getChildrenCount(), 7);  // the flash and six pictures
    EXPECT_EQ(e->gunState, 2);
    EXPECT_EQ(e->gunSprite->getOpacity(), 0);

    EXPECT_TRUE(boat->warnTip->isVisible());
    EXPECT_EQ(boat->warnTip->getPosition(), engine::Vec2(350, 480));
    EXPECT_TRUE(boat->warnSign->isVisible());
    EXPECT_EQ(boat->warnSign->getPosition(), engine::Vec2(350, 660));
    EXPECT_EQ(race->warningSprite->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(race->warningSprite->getPosition(), engine::Vec2(5, 460));
    EXPECT_EQ(race->warningSprite->numberOfRunningActions(), 3);

    // Three plays of the side warning's one-frame stand-in, then both hide.
    tick(19);
    EXPECT_FALSE(boat->warnTip->isVisible());
    EXPECT_FALSE(boat->warnSign->isVisible());
}

// The first warning lasts 19 frames from frame 0. The second spawn comes at frame 10, so frame 20
// lies past the first end but only 10 frames into the second warning, which ends 9 frames later.
TEST_F(RaceEnemies, ASecondSpawnRestartsTheWarningsSoTheFirstsEndDoesNotHideThem) {
    forceDraws(spawnDraws(false, 0));
    race->intCar(0);
    tick(10);
    forceDraws(spawnDraws(false, 4));
    race->intCar(0);
    tick(10);  // the first warning's end would have come here
    EXPECT_TRUE(boat->warnSign->isVisible());
    EXPECT_EQ(boat->warnSign->getPosition(), engine::Vec2(430, 660));
    tick(9);
    EXPECT_FALSE(boat->warnSign->isVisible());
    EXPECT_FALSE(boat->warnTip->isVisible());
}

TEST_F(RaceEnemies, AnOvertakingBoatEntersBelowTheScreenWithOneFlashAndItsFireCountdown) {
    forceDraws(spawnDraws(true, 0));
    race->intCar(0);
    ASSERT_EQ(race->platformArray.count(), 1);
    Platform* e = race->platformArray[0];
    EXPECT_TRUE(e->isOvertaking);
    EXPECT_EQ(e->kind, 1);
    EXPECT_EQ(e->bulletIndex, 1);
    EXPECT_FALSE(e->isFlipY());
    EXPECT_FLOAT_EQ(e->getRotation(), 0);
    EXPECT_EQ(e->fireCountdown, 20);
    // The start is 480 below the bottom edge, mirroring the oncoming boat's 480 above the top. The
    // sign stands lower as well, at 300 instead of 660.
    EXPECT_EQ(e->getPosition(), engine::Vec2(110, -480));
    EXPECT_EQ(e->getChildrenCount(), 7);  // the second initBullet made no second flash
    EXPECT_EQ(boat->warnSign->getPosition(), engine::Vec2(110, 300));
    // The flash stands above the boat's top edge.
    EXPECT_EQ(e->gunSprite->getPosition(), engine::Vec2(46, e->getContentSize().height + 25));
}

// ---- Boat class ----

TEST_F(RaceEnemies, AnOutOfRangeKindIsLoggedAndGetsKindZerosStatsAndTheBoxIsCentred) {
    Platform* e = enemy(false, 2, 700);
    // The boat already has kind 0, so the log line is what shows that the bad kind was noticed;
    // the checks after it show that no stats from outside the table were taken.
    e->initCar(9);
    EXPECT_TRUE(logged("kind 9"));
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->blood, 20);
    const engine::Rect r = e->getRect();
    // The picture is 82 by 133 and the position is its centre, so the box starts 41 to the left
    // and 66.5 below: at 229 and 633.5.
    EXPECT_FLOAT_EQ(r.origin.x, 270 - 41);
    EXPECT_FLOAT_EQ(r.origin.y, 700 - 66.5f);
    EXPECT_FLOAT_EQ(r.size.width, 82);
    EXPECT_FLOAT_EQ(r.size.height, 133);
    EXPECT_EQ(GameScene::enemyRect(e).origin, r.origin);
}

// ---- Movement ----

struct ClimbCase {
    // The expected steps fit dy = 2 - 16 * (speed - 600) / 600, where 16 is the map speed from
    // SetUp. At 1200 that is 2 - 16 = -14, at 300 it is 2 + 8 = 10. With the jump card the boat
    // stands still whatever the speed.
    const char* name;
    float speed;  // cruising speed 600
    bool jumpCard;
    float dy;
};

std::ostream& operator<<(std::ostream& os, const ClimbCase& c) { return os << c.name; }

class RaceEnemyClimb : public RaceEnemies, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(RaceEnemyClimb, OneStep) {
    const ClimbCase& c = GetParam();
    GameScene::carSpeed = c.speed;
    race->isJumpCard = c.jumpCard;
    Platform* e = enemy(true, 2, -480);
    race->platformPos(0);
    EXPECT_FLOAT_EQ(e->getPositionY(), -480 + c.dy);
    EXPECT_FLOAT_EQ(e->getPositionX(), 270);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaceEnemyClimb,
                         ::testing::Values(ClimbCase{"CruisingClimbsTwo", 600, false, 2},
                                           ClimbCase{"BoostFallsBack", 1200, false, 2 - 16},
                                           ClimbCase{"SlowerClimbsFaster", 300, false, 2 + 8},
                                           ClimbCase{"JumpCardStandsStill", 1200, true, 0}),
                         ByName());

TEST_F(RaceEnemies, AnOncomingBoatClosesInTwoPointsFasterThanTheWaterAndDecidesOnlyOnScreen) {
    Platform* e = enemy(false, 1, 1440);
    race->platformPos(0);
    // One step is the map speed 16 plus 2. At 1422 the boat is still above 960, so no draw is made
    // and its state stays 0.
    EXPECT_FLOAT_EQ(e->getPositionY(), 1440 - 18);
    EXPECT_EQ(e->laneChangeState, 0);  // above the screen: no decision yet
    // Set just before the deciding step. The earlier step must not have drawn, and a 0 here means
    // that the boat keeps its lane.
    forceDraws({{2, 0}});               // settles
    e->setPositionY(959);
    race->platformPos(0);
    EXPECT_EQ(e->laneChangeState, 1);
    EXPECT_EQ(e->lane, 1);
    EXPECT_FLOAT_EQ(e->getPositionX(), 190);
    EXPECT_EQ(e->numberOfRunningActions(), 0);
}

struct SwerveCase {
    // The rows fit a slide of 3.2 points a frame: 25 frames make 80, a full lane; 20 frames make
    // 64, so a left move from 270 stops at 206; 30 frames make 96. The jump card changes the
    // number of frames, not the step.
    const char* name;
    int lane;
    bool right;
    bool jumpCard;
    int laneAfter;
    int frames;   // slide frames (0: no slide)
    float xAfter;
    float turnTo;
};

std::ostream& operator<<(std::ostream& os, const SwerveCase& c) { return os << c.name; }

class RaceEnemySwerve : public RaceEnemies, public ::testing::WithParamInterface<SwerveCase> {};

TEST_P(RaceEnemySwerve, SlidesItsFramesAndTurns) {
    const SwerveCase& c = GetParam();
    race->isJumpCard = c.jumpCard;
    Platform* e = enemy(false, c.lane, 900);
    // The first draw decides whether to change lane (1 does), the second which way (0 right, 1
    // left). At the outer lanes the draws are made all the same; the boat turns but has nowhere to
    // slide.
    forceDraws({{2, 1}, {2, c.right ? 0 : 1}});
    race->platformPos(0);
    EXPECT_EQ(e->lane, c.laneAfter);  // changes at once
    EXPECT_EQ(e->pushRight, c.right);
    // State 2 means sliding and 1 means done. A boat with no lane to go to passes straight to 1,
    // which is why frames 0 expects 1.
    EXPECT_EQ(e->laneChangeState, c.frames > 1 ? 2 : 1);
    // The turn: to its angle in 0.2 s, back to 180 in 0.1 s (actions only:
    // the race's own frame is paused).
    tick(12);
    // Twelve director frames are the 0.2 s of the first turn. They do not slide the boat, as the
    // slide belongs to platformPos and the race's frame is paused.
    EXPECT_NEAR(e->getRotation(), c.turnTo, 1e-3);
    tick(6);
    EXPECT_NEAR(e->getRotation(), 180, 1e-3);
    // The loop starts at 1 because the deciding call above has already made the first slide step.
    // With 25 frames it adds 24 calls; with 0 it adds none.
    for (int f = 1; f < c.frames; ++f) race->platformPos(0);
    EXPECT_EQ(e->laneChangeState, 1);
    EXPECT_NEAR(e->getPositionX(), c.xAfter, 1e-3);
    race->platformPos(0);  // settled: no more sliding
    EXPECT_NEAR(e->getPositionX(), c.xAfter, 1e-3);
    EXPECT_EQ(e->lane, c.laneAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceEnemySwerve,
    ::testing::Values(SwerveCase{"RightEndsOnTheLaneCentre", 2, true, false, 3, 25, 350, 170},
                      SwerveCase{"LeftEndsSixteenRightOfTheCentre", 2, false, false, 1, 20, 206, 190},
                      SwerveCase{"JumpCardRight", 1, true, true, 2, 30, 190 + 96, 170},
                      SwerveCase{"JumpCardLeftIsAFullLane", 3, false, true, 2, 25, 270, 190},
                      SwerveCase{"LaneFourRightStaysButTurns", 4, true, false, 4, 0, 430, 170},
                      SwerveCase{"LaneZeroLeftStaysButTurns", 0, false, false, 0, 0, 110, 190}),
    ByName());

struct PushCase {
    // A push moves a boat 2.5 across and 3 up a step, so 30 steps give 75 and 90. From lane 4 the
    // 16th step reaches 470, past the limit of 469; from lane 3 the boat ends at 425, inside it.
    const char* name;
    bool overtaking;
    int lane;
    bool shield;
    bool knockedAway;
    float xAfter;  // after 30 steps
    bool explodes;
};

std::ostream& operator<<(std::ostream& os, const PushCase& c) { return os << c.name; }

class RaceEnemyPush : public RaceEnemies, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RaceEnemyPush, ThirtyStepsToTheRight) {
    const PushCase& c = GetParam();
    boat->isShield = c.shield ? 1 : 0;
    // The oncoming boat must be a settled one, or its lane-change draw could add a slide of its
    // own to the push.
    Platform* e = c.overtaking ? enemy(true, c.lane, 700) : settled(c.lane, 700);
    const float x0 = e->getPositionX();
    e->isPushed = true;
    e->pushRight = true;
    e->pushUp = true;
    e->pushFrames = 30;
    e->isKnockedAway = c.knockedAway;
    // Exactly as many steps as pushFrames. In the lane 4 row the boat explodes about halfway and
    // the push still runs to its end, so one brick and one sound also prove that the later steps
    // beyond the limit set off nothing more.
    for (int f = 0; f < 30; ++f) race->platformPos(0);
    EXPECT_FLOAT_EQ(e->getPositionX(), c.xAfter);
    EXPECT_EQ(e->isExploded, c.explodes);
    EXPECT_EQ(bricks(), c.explodes ? 1 : 0);
    EXPECT_EQ(explosionSounds(), c.explodes ? 1 : 0);
    // An oncoming boat that was flung is left out, as its push is not counted down here. The
    // shielded one that was not flung stays in: its x does not change, but its frames still run
    // out.
    if (!c.knockedAway || c.overtaking) {
        EXPECT_FALSE(e->isPushed);
        EXPECT_EQ(e->pushFrames, 0);
    }
    if (c.xAfter != x0) {
        // The 90 is the push alone. An oncoming boat's 18 down or an overtaking one's 2 up for
        // each step would show here if its own travel went on during the push.
        EXPECT_FLOAT_EQ(e->getPositionY(), 700 + 90);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceEnemyPush,
    ::testing::Values(PushCase{"FromLaneFourPastTheLimitExplodesOnce", false, 4, false, false, 430 + 75, true},
                      PushCase{"FromLaneThreeStaysInside", false, 3, false, false, 425, false},
                      PushCase{"OncomingUnderTheShieldRidesItsFling", false, 3, true, false, 350, false},
                      PushCase{"OvertakingUnderTheShieldIsSlid", true, 3, true, false, 425, false},
                      PushCase{"FlungOncomingIsNotMoved", false, 3, true, true, 350, false},
                      PushCase{"OvertakingMarkedFlungHasNoFlingAndIsSlid", true, 3, true, true, 425, false}),
    ByName());

TEST_F(RaceEnemies, ABoatFlungPastALimitExplodesWhereItIs) {
    Platform* e = settled(4, 700);
    e->isPushed = true;
    e->isKnockedAway = true;
    e->pushFrames = 30;
    // No action is running here; the position stands in for what a fling would have done. The step
    // must test the limits even though it does not move a flung boat itself.
    e->setPositionX(470);  // its fling carried it over the right limit (469)
    race->platformPos(0);
    EXPECT_TRUE(e->isExploded);
    EXPECT_FLOAT_EQ(e->getPositionX(), 470);
    e->setPositionX(70);  // and a second limit crossing explodes nothing more
    race->platformPos(0);
    EXPECT_EQ(bricks(), 1);
}

TEST_F(RaceEnemies, ABoatArmsBelowTheMiddleAndIsHeldAboveIt) {
    Platform* up = enemy(true, 1, 470);
    // Both countdowns start away from 20, so finding 20 later proves that the step wrote it and
    // that it was not left over from enemy().
    up->fireCountdown = 5;
    Platform* high = enemy(true, 3, 600);
    high->fireCountdown = 3;
    high->gunSprite->setVisible(true);
    race->platformPos(0);  // up climbs to 472, high to 602
    EXPECT_TRUE(up->isArmed);
    EXPECT_FALSE(high->isArmed);
    EXPECT_EQ(high->fireCountdown, 20);
    EXPECT_FALSE(high->gunSprite->isVisible());
    // One climb of 2 brings the boat to exactly 480, which counts as not below the middle. Its
    // countdown goes back to 20, but isArmed is not taken away again.
    up->setPositionY(478);
    race->platformPos(0);  // 480: no longer below the middle, but armed for good
    EXPECT_TRUE(up->isArmed);
    EXPECT_EQ(up->fireCountdown, 20);
    EXPECT_EQ(high->gunSprite->getOpacity(), 0);  // the flash shows only while firing
}

// ---- Fire and enemy bullets ----

TEST_F(RaceEnemies, AnArmedBoatFiresEveryTwentyFramesOnlyAboveTheBottomEdge) {
    Platform* e = enemy(true, 0, 0);
    e->isArmed = true;
    // Thirty calls would be enough for a shot if the countdown ran. Since the next shot still
    // takes 20 calls from here, these must have left it untouched.
    for (int f = 0; f < 30; ++f) e->bulletLogic();
    EXPECT_EQ(e->gunSprite->getOpacity(), 0);  // at y 0 it does nothing
    EXPECT_TRUE(Platform::bulletArray.empty());

    e->setPositionY(100);
    // Nineteen calls bring the countdown from 20 to 1: the flash already shows but nothing is
    // fired. The 20th call fires and sets it back to 20.
    for (int f = 1; f < 20; ++f) e->bulletLogic();
    EXPECT_EQ(e->gunSprite->getOpacity(), 255);
    EXPECT_TRUE(Platform::bulletArray.empty());
    e->bulletLogic();
    ASSERT_EQ(Platform::bulletArray.size(), 1u);
    Bullet* b = Platform::bulletArray[0];
    EXPECT_EQ(b->getParent(), Hero::batchBullet);
    EXPECT_EQ(b->getContentSize(), engine::Size(30, 30));  // zidan04.png
    const engine::Size s = e->getContentSize();
    const engine::Vec2 flash = e->gunSprite->getPosition();
    // The flash's position is relative to the boat's lower left corner, while the bullet lies on
    // the bullet layer, so half the boat's size is taken off. The side, -3 or +3, is drawn at
    // random, hence the two accepted values.
    const float baseX = 110 - s.width / 2 + flash.x;
    EXPECT_TRUE(b->getPositionX() == baseX - 3 || b->getPositionX() == baseX + 3) << b->getPositionX();
    EXPECT_FLOAT_EQ(b->getPositionY(), 100 - s.height / 2 + flash.y + 5);
    EXPECT_EQ(e->fireCountdown, 20);
    for (int f = 0; f < 20; ++f) e->bulletLogic();
    EXPECT_EQ(Platform::bulletArray.size(), 2u);
}

TEST_F(RaceEnemies, AnUnarmedBoatShowsItsFlashButHoldsFire) {
    Platform* e = enemy(true, 0, 100);
    // Forty calls are two full countdowns, and the count still reads 20: without isArmed it does
    // not run at all, so the boat has its full wait ahead when it arms.
    for (int f = 0; f < 40; ++f) e->bulletLogic();
    EXPECT_EQ(e->gunSprite->getOpacity(), 255);
    EXPECT_TRUE(Platform::bulletArray.empty());
    EXPECT_EQ(e->fireCountdown, 20);
}

// The bullets are moved inside the step over the boats, once for each overtaking one, so two boats
// lift this bullet by 2 * 10 to 120. The oncoming boat adds nothing, and once the two are gone the
// bullet hangs in place.
TEST_F(RaceEnemies, BulletsClimbTenPerOvertakingBoatAndStandStillWithoutOne) {
    Bullet* b = Bullet::BulletWithSpriteFrameName("zidan04.png");
    Hero::batchBullet->addChild(b);
    b->setPosition(500, 100);
    Platform::bulletArray.add(b);
    Platform* a = enemy(true, 0, -400);
    Platform* c = enemy(true, 1, -400);
    settled(2, 900);
    race->platformPos(0);
    EXPECT_FLOAT_EQ(b->getPositionY(), 120);
    for (Platform* e : {a, c}) {
        race->platformArray.remove(e);
        race->removeChild(e, true);
    }
    race->platformPos(0);
    EXPECT_FLOAT_EQ(b->getPositionY(), 120);
}

struct HitCase {
    // usedUp means that the bullet left both the list and the layer; hurts means that the player
    // lost blood. They are kept apart because a shield or the upper screen edge removes a bullet
    // without harm.
    const char* name;
    int enemyLane;
    int playerLane;
    bool shield;
    float bulletY;
    bool usedUp;
    bool hurts;
};

std::ostream& operator<<(std::ostream& os, const HitCase& c) { return os << c.name; }

class RaceEnemyBulletHit : public RaceEnemies, public ::testing::WithParamInterface<HitCase> {};

TEST_P(RaceEnemyBulletHit, OneTest) {
    const HitCase& c = GetParam();
    boat->lane = c.playerLane;
    boat->isShield = c.shield ? 1 : 0;
    Platform* e = enemy(true, c.enemyLane, 100);
    e->isArmed = true;  // only an armed boat tests its bullets; 20 frames to its shot
    Bullet* b = Bullet::BulletWithSpriteFrameName("zidan04.png");
    Hero::batchBullet->addChild(b);
    // The bullet is at x 270 in each row, whatever lane the enemy is in. In the row with both
    // indices at 1 it therefore still meets the player's box, though the enemy stands at 190.
    b->setPosition(270, c.bulletY);
    Platform::bulletArray.add(b);
    // Removal takes away the list's and the layer's hold on the bullet. This reference keeps it
    // valid for the getParent check that follows.
    engine::RefPtr<Bullet> keep(b);
    const float before = boat->blood;
    e->bulletLogic();
    EXPECT_FLOAT_EQ(boat->blood, c.hurts ? before + hitLoss(50) : before);
    EXPECT_EQ(Platform::bulletArray.contains(b), !c.usedUp);
    EXPECT_EQ(b->getParent() != nullptr, !c.usedUp);
    e->bulletLogic();  // a bullet hurts once
    EXPECT_FLOAT_EQ(boat->blood, c.hurts ? before + hitLoss(50) : before);
}

// The player's box is 133 high around y 250: it reaches up to 316.5; a
// 30-point bullet meets it below y 331.5.
INSTANTIATE_TEST_SUITE_P(Cases, RaceEnemyBulletHit,
                         ::testing::Values(HitCase{"SameLaneHits", 2, 2, false, 300, true, true},
                                           HitCase{"OtherEnemyLaneMisses", 3, 2, false, 300, false, false},
                                           HitCase{"TheLaneIndicesDecideNotTheBoatsX", 1, 1, false, 300, true, true},
                                           HitCase{"ShieldUsesItUpWithoutDamage", 2, 2, true, 300, true, false},
                                           HitCase{"AboveTheBoxMisses", 2, 2, false, 332, false, false},
                                           HitCase{"AboveTheScreenIsRemoved", 2, 2, false, 961, true, false}),
                         ByName());

// ---- Explosion ----

TEST_F(RaceEnemies, RepeatedHitsExplodeOnceThenTheBoatHidesAndItsBrickLandsAsAnItem) {
    Platform* e = settled(2, 700);
    forceDraws({{5, 4}});  // the brick's landing lane
    // Blood goes from 20 to 5, which is no explosion yet. The second hit would give -10; it is
    // held at 0 and the boat explodes.
    e->setBlood(-15);
    EXPECT_FALSE(e->isExploded);
    e->setBlood(-15);
    EXPECT_TRUE(e->isExploded);
    EXPECT_EQ(e->blood, 0);
    // Far larger hits on an exploded boat must neither lower its blood further nor make a second
    // brick or sound.
    for (int i = 0; i < 5; ++i) e->setBlood(-10000);
    EXPECT_EQ(bricks(), 1);
    EXPECT_EQ(explosionSounds(), 1);
    ASSERT_TRUE(e->explosionSprite);
    EXPECT_EQ(e->explosionSprite->getParent(), e);
    EXPECT_EQ(e->explosionSprite->getPosition(),
              engine::Vec2(e->getContentSize().width / 2, e->getContentSize().height / 2));

    Daoju* brick = nullptr;
    for (engine::Node* c : race->getChildren())
        if (c->getTag() == Daoju::kGoldBrick) brick = dynamic_cast<Daoju*>(c);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->getZOrder(), 0);
    EXPECT_EQ(brick->getPosition(), engine::Vec2(270, 700));

    // baozha: 9 frames of 0.08 s end in frame 43; the flight in frame 60.
    tick(42);
    EXPECT_TRUE(e->isVisible());
    tick(1);
    EXPECT_FALSE(e->isVisible());
    tick(16);
    // The brick is a child of the race from the explosion on, but it joins daojuArray only when it
    // lands. At 42 + 1 + 16 = 59 frames it is still in flight.
    EXPECT_FALSE(race->daojuArray.contains(brick));
    tick(1);
    EXPECT_TRUE(race->daojuArray.contains(brick));
    // Lane 4 from the forced draw is x 430, and the landing point is 200 above the wreck's 700.
    EXPECT_EQ(brick->getPosition(), engine::Vec2(430, 900));
    EXPECT_EQ(brick->lane, 4);
    EXPECT_FLOAT_EQ(brick->getScale(), 1);
}

TEST_F(RaceEnemies, ABoatOutsideARaceExplodesWithoutABrickAndWithNoBulletLayerHoldsFire) {
    Platform* e = Platform::platformWithSpriteFrameName("bramvelx7.png");
    // The boat is never given a parent or put in platformArray, so this reference is what holds it
    // for the length of the test.
    engine::RefPtr<Platform> keep(e);
    e->initCar(1);
    e->initBullet();
    GameScene* saved = GameScene::gameLayer;
    // gameLayer is put back right after the hit, before any check, so that the fixture and
    // TearDown find the race again.
    GameScene::gameLayer = nullptr;
    e->setBlood(-100);
    GameScene::gameLayer = saved;
    EXPECT_TRUE(e->isExploded);
    EXPECT_TRUE(logged("no gold brick"));
    EXPECT_EQ(bricks(), 0);

    engine::Layer* layer = Hero::batchBullet;
    Hero::batchBullet = nullptr;
    e->setPosition(100, 100);
    e->isArmed = true;
    // The boat is armed, on screen and one call from its shot, so the absent layer is the one
    // thing left to stop it.
    e->fireCountdown = 1;
    e->bulletLogic();
    Hero::batchBullet = layer;
    EXPECT_TRUE(Platform::bulletArray.empty());
    EXPECT_TRUE(logged("no bullet layer"));
}

// ---- Whole race ----

TEST_F(RaceEnemies, SpawnedBoatsRunThroughTheRaceFrameWithEveryAssetThere) {
    forceDraws(spawnDraws(true, 2));
    race->intCar(0);
    forceDraws(spawnDraws(false, 1));
    race->intCar(0);
    ASSERT_EQ(race->platformArray.count(), 2);
    // The array keeps spawning order, so the oncoming boat is the second. Each spawn gets its own
    // forced draws, because the first leaves the generator in an unrelated state.
    Platform* oncoming = race->platformArray[1];
    engine::RefPtr<Platform> keep(oncoming);
    // The score and the marks the race compares it with are set to the same value, so the gaps
    // between them start at zero when the race's frame runs again.
    GameScene::score = 100000;
    race->lastCarScore = race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = 100000;
    race->lastDropsScore = 100000;
    race->stageStartScore = 100000;
    race->resumeSchedulerAndActions();
    tick(40);
    oncoming->setBlood(-100);
    // Eighty frames cover the 43 of the explosion and the 60 of the brick's flight. The overtaking
    // boat climbs 2 a frame from -480, so it is still on its way up and enemiesGone counts just
    // the one.
    tick(80);  // the explosion, its brick's flight and landing
    EXPECT_FALSE(race->platformArray.contains(oncoming));
    EXPECT_EQ(race->enemiesGone, 1);
}
