// The stage cycle: the boss phase, the bonus-coin phase and the stage change
// with its scenery themes, each a per-frame schedule of the race layer that
// hands over to the next through the shared white overlay.
//
// The phases are armed the way the stage-end countdown ends (one frame before
// its end), then the director is ticked, so each tick runs the race's own
// frame and then one phase tick; values are read after the tick.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "race/Bullet.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "Harness.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "RaceFixture.h"
#include "base/Random.h"
#include "action/Actions.h"
#include "scene/Layer.h"
#include "CaseName.h"

namespace {

// Counts the objects of a list that carry the given tag, adding each comparison as 0 or 1.
template <class T>
int countTag(const engine::RefList<T>& list, int tag) {
    int n = 0;
    for (T* o : list) n += o->getTag() == tag;
    return n;
}

}  // namespace

// A race past its start countdown with a boat that cannot be destroyed, so a
// long phase cannot end in the boat's death.
class StageCycle : public OpenRaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        openRace();
        // A fatal assertion returns only from the function it stands in, so a failure inside
        // openRace has to be noticed here before race is used.
        if (HasFatalFailure()) return;
        // The limit of 1000 frames turns a countdown that never ends into a failed assertion
        // instead of a hang.
        for (int i = 0; i < 1000 && !race->isStarted; ++i) harness::tickFrames();
        ASSERT_TRUE(race->isStarted);
        // Both the real and the shown blood are raised with the maximum, so the boat's bar has no
        // gap to close during a phase.
        Hero::maxBlood = 1e9f;
        boat->blood = boat->showBlood = 1e9f;
    }
    void TearDown() override {
        // Runs after each test of this fixture, so an asset that a phase asked for and did not
        // find fails that test. Comparing with an empty set makes the failure print the names.
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        RaceFixture::TearDown();
    }

    // The stage-end countdown's last frame: the next tick schedules the phase.
    void armStageEnd(int stage) {
        // Prepares the three values the stage end depends on: the stage, a distance covered that
        // is one point past kStageDistance, and a countdown already at its last frame. The tick
        // below then ends the countdown, and the phase's own first tick comes with the next
        // tickFrames.
        GameScene::levelID = stage;
        race->stageStartScore = GameScene::score - GameScene::kStageDistance - 1;
        race->stageEndCount = GameScene::kStageEndFrames;
        harness::tickFrames();
        // Every third stage, those with remainder 2 such as 2 and 5, goes to the boss phase. The
        // others go straight to the bonus phase.
        ASSERT_TRUE(race->isScheduled(stage % 3 == 2 ? "newBosss" : "newBlend"));
        ASSERT_NE(race->stageOverlay, nullptr);
    }
    // Returns -1 when there is no overlay, a value no real opacity has.
    int overlayOpacity() const { return race->stageOverlay ? race->stageOverlay->getOpacity() : -1; }
    bool overlayShown() const { return race->stageOverlay && race->stageOverlay->isVisible(); }

    // The stage change one tick before the change itself, the overlay fully risen.
    void atTheChange(int stage) {
        // Skips the rise of the overlay by setting the counters as they stand after 127 ticks at 2
        // per tick, which is 254. The next call of chijingbi then carries out the change. Nothing
        // is scheduled here, so the tests call chijingbi themselves.
        GameScene::levelID = stage;
        race->stageOverlay = engine::LayerColor::create(engine::Color4{255, 255, 255, 0}, 640, 960);
        GameScene::uiLayer->addChild(race->stageOverlay, 100);
        race->overlayIn = 254;
        race->overlayOut = 255;
        race->overlayHold = 0;
    }

    // Places an object in a lane and hands it to the race as a child. Lane x is 110 + 80 * lane,
    // so lane 0 is at 110 and lane 4 at 430. The caller still has to add it to the matching array,
    // or the phases will not find it.
    template <class T>
    T* onWater(T* o, int lane, float y) {
        o->lane = lane;
        o->setPosition(110.0f + 80.0f * static_cast<float>(lane), y);
        race->addChild(o);
        return o;
    }
};

// ---- Bonus-coin phase ----

struct BonusMark {
    // Counted from the phase's first tick, which is the one after armStageEnd returns.
    int tick;
    int opacity;  // -1: not checked
    bool shown;
    bool bonusMode;
};
std::ostream& operator<<(std::ostream& o, const BonusMark& m) { return o << "tick " << m.tick; }

// Walks the full bonus phase from mark to mark. The values that must hold on each tick are checked
// in the inner loop, those tied to a moment only at the marks.
TEST_F(StageCycle, BonusPhaseRisesSwitchesModeBoostsFadesAndHandsOverOnTick801) {
    armStageEnd(0);
    // The overlay rises by 2 per tick, 127 * 2 = 254, and is capped at 255 on tick 128, where the
    // mode switches behind the full white. It holds until tick 138 and then falls by 2: 255 - 2 =
    // 253 on 139, 255 - 2 * 126 = 3 on 264, and 1 on 265, where it is hidden.
    const std::vector<BonusMark> marks = {
        {1, 2, true, false},    {127, 254, true, false}, {128, 255, true, true}, {138, 255, true, true},
        {139, 253, true, true}, {264, 3, true, true},    {265, 1, false, true},  {800, 0, false, true},
    };
    // Cleared by hand, so the boost seen on tick 152 can only have been started by the phase.
    boat->boostStart = false;
    int tick = 0;
    for (const BonusMark& m : marks) {
        while (tick < m.tick) {
            harness::tickFrames();
            ++tick;
            // The stage start is carried along with the score, so the distance covered stays at
            // zero and no second stage end can begin during the phase.
            ASSERT_EQ(race->stageStartScore, GameScene::score) << tick;
            ASSERT_EQ(race->stageEndCount, 0) << tick;
            ASSERT_EQ(race->lastCarScore, GameScene::score) << tick;
            // Coins are held back only while the overlay rises. From tick 128 on the bonus mode is
            // active, and the score of the last coin row is no longer tied to the current score
            // here.
            if (tick <= 127) {
                ASSERT_EQ(race->lastMoneyScore, GameScene::score) << tick;
            }
            // The boost is set on this very tick, with the full 1800 and not as a small boost.
            // Before it the flag must stay false.
            if (tick == 152) {
                EXPECT_TRUE(boat->boostStart);
                EXPECT_EQ(boat->boostTime, 1800);
                EXPECT_FALSE(boat->isSmallBoost);
            } else if (tick < 152) {
                ASSERT_FALSE(boat->boostStart) << tick;
            }
        }
        EXPECT_EQ(overlayOpacity(), m.opacity) << m;
        EXPECT_EQ(overlayShown(), m.shown) << m;
        EXPECT_EQ(race->isBonusCoin, m.bonusMode) << m;
        EXPECT_TRUE(race->isScheduled("newBlend")) << m;
    }
    harness::tickFrames();  // tick 801
    EXPECT_FALSE(race->isScheduled("newBlend"));
    // The same tick that ends the bonus phase schedules the stage change and shows the overlay
    // again with its counters reset, so the next phase starts from a known state.
    EXPECT_TRUE(race->isScheduled("chijingbi"));
    EXPECT_FALSE(race->isBonusCoin);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(race->overlayOut, 255);
    EXPECT_EQ(race->overlayHold, 0);
    EXPECT_EQ(race->stageStartScore, GameScene::score);
    EXPECT_TRUE(boat->boostStart);
    // The remaining boost is cut to 80 at the handover, so it does not run on far into the stage
    // change.
    EXPECT_EQ(boat->boostTime, 80);
}

// With the jump card the overlay and the mode switch keep their timing, but the phase ends after
// 200 ticks. Tick 152, on which the long phase starts its boost, lies within those 200, so its
// absence is due to the card and not to the shorter run.
TEST_F(StageCycle, JumpCardBonusPhaseLasts200TicksWithoutABoost) {
    race->isJumpCard = true;
    armStageEnd(1);
    boat->boostStart = false;
    for (int tick = 1; tick <= 200; ++tick) {
        harness::tickFrames();
        ASSERT_EQ(race->isBonusCoin, tick >= 128) << tick;
        ASSERT_FALSE(boat->boostStart) << tick;
        ASSERT_TRUE(race->isScheduled("newBlend")) << tick;
    }
    // Tick 201 does the handover, as tick 801 does in the long phase.
    harness::tickFrames();
    EXPECT_FALSE(race->isScheduled("newBlend"));
    EXPECT_TRUE(race->isScheduled("chijingbi"));
    EXPECT_FALSE(race->isBonusCoin);
    EXPECT_FALSE(boat->boostStart);
}

// What the first tick of each phase clears; the boss phase fades what the
// bonus phase hides at once.
struct ClearCase {
    // Picks the phase by its remainder modulo 3, so 2 and 5 mean the boss phase and 0 and 1 the
    // bonus phase.
    int stage;
    bool withPlayerBullet;
};
std::ostream& operator<<(std::ostream& o, const ClearCase& c) {
    return o << "stage " << c.stage << (c.withPlayerBullet ? " with" : " without") << " a player bullet";
}
class StageCycleClearing : public StageCycle, public ::testing::WithParamInterface<ClearCase> {};

// Fills the water with one object of each sort, arms the stage end and looks twice: after the
// first phase tick, where the two phases differ, and after the fade, where they must agree that
// nothing is left.
TEST_P(StageCycleClearing, FirstTickClearsTheWaterAndLeavesTheVolleyWithoutABulletInTheAir) {
    const ClearCase c = GetParam();
    const bool boss = c.stage % 3 == 2;
    // The objects are held by RefPtr throughout, because the race may drop them from its arrays
    // while the test still has to read them.
    engine::RefPtr<DropGood> rock(onWater(DropGood::DropGoodWithSpriteFrameName("rock01.png"), 0, 900));
    race->dropArray.add(rock.get());
    engine::RefPtr<Platform> overtaking(onWater(Platform::platformWithSpriteFrameName("rock01.png"), 4, 900));
    engine::RefPtr<Platform> oncoming(onWater(Platform::platformWithSpriteFrameName("rock01.png"), 3, 900));
    for (Platform* e : {overtaking.get(), oncoming.get()}) {
        e->isArmed = true;
        e->gunSprite = engine::Sprite::createWithSpriteFrameName("BB02.png");
        // An opacity of 200, neither full nor zero, shows whether the phase touched the gun at
        // all.
        e->gunSprite->setOpacity(200);
        race->platformArray.add(e);
    }
    // The two boats differ only in this flag. The first tick may therefore treat them differently
    // for no other reason.
    overtaking->isOvertaking = true;
    engine::RefPtr<Bullet> enemyShot(Bullet::BulletWithSpriteFrameName("zidan01.png"));
    race->addChild(enemyShot.get());
    Platform::bulletArray.add(enemyShot.get());
    engine::RefPtr<Bullet> ownShot(Bullet::BulletWithSpriteFrameName("zidan01.png"));
    race->addChild(ownShot.get());
    // The bullet is a child of the race in either case. Only its place in the list decides whether
    // the volley counts as still having one in the air.
    if (c.withPlayerBullet) Hero::bulletArray.add(ownShot.get());
    boat->isFire = true;
    boat->fireCount = 1000;  // no volley of the boat's own in these frames
    engine::RefPtr<Money> coin(onWater(Money::MoneyWithSpriteFrameName("diamond_green.png"), 1, 900));
    race->moneyArray.add(coin.get());
    engine::RefPtr<Daoju> item(onWater(Daoju::DaojuWithSpriteFrameName("hudun_01.png"), 2, 900));
    race->daojuArray.add(item.get());

    armStageEnd(c.stage);
    harness::tickFrames();
    EXPECT_EQ(rock->isVisible(), boss);  // the boss phase fades it instead
    EXPECT_FALSE(enemyShot->isVisible());
    EXPECT_FALSE(overtaking->isArmed);
    EXPECT_FALSE(oncoming->isArmed);
    EXPECT_EQ(overtaking->gunSprite->getOpacity(), 0);
    // Both boats are disarmed in both phases, but the bonus phase leaves the oncoming boat's gun
    // sprite at 200, while the boss phase clears both.
    EXPECT_EQ(oncoming->gunSprite->getOpacity(), boss ? 0 : 200);
    // Firing is stopped only when a listed bullet was there to be cleared. With an empty list the
    // flag stays as it was.
    EXPECT_EQ(boat->isFire, !c.withPlayerBullet);
    if (c.withPlayerBullet) {
        EXPECT_EQ(ownShot->isVisible(), boss);
    }
    for (engine::Node* n : {static_cast<engine::Node*>(coin.get()), static_cast<engine::Node*>(item.get()),
                            static_cast<engine::Node*>(overtaking.get())})
        EXPECT_TRUE(n->isVisible());
    harness::tickFrames(40);  // 0.6 s of fading
    for (engine::Node* n : {static_cast<engine::Node*>(coin.get()), static_cast<engine::Node*>(item.get()),
                            static_cast<engine::Node*>(overtaking.get()), static_cast<engine::Node*>(oncoming.get()),
                            static_cast<engine::Node*>(rock.get())})
        EXPECT_FALSE(n->isVisible());
    // The static lists outlive the race, so the test takes its own bullets out again.
    Hero::bulletArray.remove(ownShot.get());
    Platform::bulletArray.remove(enemyShot.get());
}

// Each phase is run once with and once without a player bullet, on two different stages.
INSTANTIATE_TEST_SUITE_P(Phases, StageCycleClearing,
                         ::testing::Values(ClearCase{0, true}, ClearCase{1, false}, ClearCase{2, true},
                                           ClearCase{5, false}), CaseName());

// ---- Boss phase ----

TEST_F(StageCycle, BossStageRunsWarningFlyInWavesFightExitAndHandsOverToTheBonusPhase) {
    // Without the jump card, the stage must run the whole boss phase and then enter the bonus
    // phase.
    race->isJumpCard = false;
    armStageEnd(2);
    EXPECT_NE(race->bossWarning, nullptr);
    // The health that the hit count, the bar widths and the refill further down are based on.
    EXPECT_FLOAT_EQ(race->bossMaxBlood, 600);
    // Flash up (127 ticks), then 160 hold ticks: the boss enters on tick 287.
    for (int tick = 1; tick < 287; ++tick) {
        // Covers ticks 1 to 286. The score marks move along with the score, so no stage end and no
        // pole row falls due while the warning is on screen.
        harness::tickFrames();
        ASSERT_EQ(race->bossSprite, nullptr) << tick;
        ASSERT_EQ(race->stageStartScore, GameScene::score) << tick;
        ASSERT_EQ(race->lastQiScore, GameScene::score) << tick;
    }
    EXPECT_FALSE(overlayShown());
    // Taken right before the boss appears, so obstacles laid during its flight would show as a
    // difference.
    const int dropsBefore = race->dropArray.count();
    harness::tickFrames();
    ASSERT_NE(race->bossSprite, nullptr);
    EXPECT_EQ(race->bossWarning, nullptr);
    EXPECT_EQ(race->bossSprite->getParent(), race);
    EXPECT_EQ(race->bossSprite->getZOrder(), 100);
    // The sprite exists from tick 287, but the boss does not count as alive until it has arrived.
    // The waves wait for that flag.
    EXPECT_FALSE(race->isBossAlive);
    // Drop marks pass during the 3 s fly-in without a wave.
    harness::tickFrames(179);
    EXPECT_FALSE(race->isBossAlive);
    EXPECT_EQ(race->dropArray.count(), dropsBefore);
    // The 180th tick after the entry completes the 3 seconds at 60 frames each, and only then does
    // the flag turn true.
    harness::tickFrames();
    EXPECT_TRUE(race->isBossAlive);
    EXPECT_FLOAT_EQ(race->bossSprite->getPositionY(), 750);

    // A wave at the next mark once the boss lives: forced next tick.
    race->lastBossDropScore = GameScene::score - 2000;
    // Counted again after the fly-in, so the next check sees this one wave and nothing earlier.
    const int dropsAlive = race->dropArray.count(), itemsBefore = race->daojuArray.count();
    harness::tickFrames();
    // One wave is four obstacles and one item, and the mark moves up to the current score so that
    // the next wave needs a full distance again.
    EXPECT_EQ(race->dropArray.count(), dropsAlive + 4);
    EXPECT_EQ(race->daojuArray.count(), itemsBefore + 1);
    EXPECT_EQ(race->lastBossDropScore, GameScene::score);

    // 86 hits of attack 7 beat a 600-HP boss; no wave comes afterwards.
    for (int hit = 1; hit <= 86; ++hit) {
        // setBlood takes a signed change. After 85 hits 600 - 595 = 5 points are left, and the
        // 86th, at 602 in total, uses them up.
        race->setBlood(-7);
        ASSERT_EQ(race->bossBlood > 0, hit < 86) << hit;
    }
    EXPECT_FLOAT_EQ(race->bossBloodBar->getContentSize().width, 0);
    // The mark is made overdue once more. If no obstacles come now, it is because the boss is
    // beaten and not because the distance was too short.
    race->lastBossDropScore = GameScene::score - 2000;
    const int dropsAfterWave = race->dropArray.count();
    harness::tickFrames();
    EXPECT_TRUE(race->isBossBeaten);
    EXPECT_EQ(race->dropArray.count(), dropsAfterWave);
    // The yellow bar has to run down and the exit flight has to finish before the phase
    // unschedules itself. The bound of 600 frames keeps a stuck exit from looping forever.
    for (int i = 0; i < 600 && race->isScheduled("newBosss"); ++i) harness::tickFrames();
    ASSERT_FALSE(race->isScheduled("newBosss"));
    EXPECT_TRUE(race->isScheduled("newBlend"));
    // The sprite pointer and both flags are cleared at the exit, so a later boss stage starts as
    // if none had been there.
    EXPECT_EQ(race->bossSprite, nullptr);
    EXPECT_FALSE(race->isBossAlive);
    EXPECT_FALSE(race->isBossBeaten);
    // The exit's end runs before the frame's schedules: the bonus phase's
    // first tick follows in the same frame, from the handed-over counters.
    EXPECT_EQ(race->bonusTick, 1);
    // One tick of rising has already happened, which is why this is 2 and not 0.
    EXPECT_EQ(race->overlayIn, 2);
    EXPECT_EQ(race->overlayOut, 255);
    EXPECT_EQ(race->overlayHold, 0);
    EXPECT_TRUE(overlayShown());
    // Health and both bars are refilled at the handover, 600 points and the full width of 128, so
    // the next boss does not start with an empty bar.
    EXPECT_FLOAT_EQ(race->bossBlood, 600);
    EXPECT_FLOAT_EQ(race->bossShowBlood, 600);
    EXPECT_FLOAT_EQ(race->bossBloodBar->getContentSize().width, 128);
    EXPECT_FLOAT_EQ(race->bossShowBar->getContentSize().width, 128);
    // The bars park above the screen again.
    harness::tickFrames(31);
    EXPECT_FLOAT_EQ(race->bossBoard->getPositionY(), 1325);
}

// Calls newBosss directly with the flags and counters set by hand. No frame passes between the
// calls, so the score stands still and exactly one wave per round can be counted.
TEST_F(StageCycle, DropWaveLaysTwoObstaclesAtEachOuterRowAndAWeaponItemBetween) {
    race->isBossAlive = true;
    race->bossMaxBlood = race->bossBlood = race->bossShowBlood = 600;
    // Puts the warning behind us: the flash has risen and gone, and the hold count of 200 is past
    // the 160 ticks after which the boss enters.
    race->overlayIn = 255;
    race->overlayOut = 0;
    race->overlayHold = 200;
    race->lastBossDropScore = GameScene::score - 1200;
    for (int round = 0; round < 6; ++round) {
        // Each round starts from its own fixed generator state, so the six waves draw different
        // lanes and kinds but the same ones on every run.
        engine::gameRandom().setState(0x1234ABCD330EULL + static_cast<unsigned>(round) * 977);
        const int drops = race->dropArray.count(), items = race->daojuArray.count();
        race->lastBossDropScore = GameScene::score - 1200;
        race->newBosss(0);
        ASSERT_EQ(race->dropArray.count(), drops + 4);
        ASSERT_EQ(race->daojuArray.count(), items + 1);
        for (int i = 0; i < 4; ++i) {
            // The new obstacles are the last four of the array, in laying order: two at y 700,
            // then two at y 1300.
            DropGood* o = race->dropArray[static_cast<size_t>(drops + i)];
            EXPECT_EQ(o->getPositionY(), i < 2 ? 700 : 1300);
            // Within a row the first obstacle takes lane 0 or 1 and the second lane 2, 3 or 4, so
            // the two can never share a lane.
            EXPECT_TRUE(i % 2 == 0 ? o->lane <= 1 : o->lane >= 2) << o->lane;
            EXPECT_GE(o->lane, 0);
            EXPECT_LE(o->lane, 4);
            EXPECT_FLOAT_EQ(o->getPositionX(), 110.0f + 80.0f * static_cast<float>(o->lane));
            EXPECT_TRUE(o->getTag() == DropGood::kMine || o->getTag() == DropGood::kRocks);
            EXPECT_EQ(o->attack, 50);
            EXPECT_EQ(o->getParent(), race);
            // Mines are animated and rocks stand still, so a running action must go together with
            // the mine tag.
            EXPECT_EQ(o->numberOfRunningActions() > 0, o->getTag() == DropGood::kMine);
        }
        Daoju* item = race->daojuArray[static_cast<size_t>(items)];
        EXPECT_EQ(item->getTag(), Daoju::kWeaponCharge);
        // Halfway between the two rows, (700 + 1300) / 2 = 1000, which leaves the item clear of
        // the obstacles.
        EXPECT_FLOAT_EQ(item->getPositionY(), 1000);
        EXPECT_FLOAT_EQ(item->getPositionX(), 110.0f + 80.0f * static_cast<float>(item->lane));
        EXPECT_GT(item->numberOfRunningActions(), 0);
    }
    // A mark missed by one point lays nothing.
    const int drops = race->dropArray.count();
    // The limit is inclusive: 1200 points since the last wave laid one in the rounds above, while
    // 1199 must not.
    race->lastBossDropScore = GameScene::score - 1199;
    race->newBosss(0);
    EXPECT_EQ(race->dropArray.count(), drops);
    EXPECT_GT(countTag(race->dropArray, DropGood::kMine) + countTag(race->dropArray, DropGood::kRocks), 0);
}

struct EaseCase {
    // Values before a single updateBoss call, the shown health expected after it, and whether that
    // call starts the exit.
    float shown, hp, expectShown;
    bool leaves;
};
std::ostream& operator<<(std::ostream& o, const EaseCase& c) {
    return o << "shown " << c.shown << " hp " << c.hp;
}
class BossBarEasing : public StageCycle, public ::testing::WithParamInterface<EaseCase> {};

// Two things are told apart here. The boss is beaten as soon as its health is 0, but it leaves
// only when the slower yellow bar has run down as well.
TEST_P(BossBarEasing, YellowBarTrailsAndTheExitStartsOnceWhenItRunsOut) {
    const EaseCase c = GetParam();
    race->bossMaxBlood = 600;
    race->bossShowBlood = c.shown;
    race->bossBlood = c.hp;
    // The race has no boss of its own in these cases, so one is supplied for the exit actions to
    // run on.
    race->bossSprite = engine::Sprite::createWithSpriteFrameName("boss01.png");
    race->addChild(race->bossSprite, 100);
    race->updateBoss();
    EXPECT_NEAR(race->bossShowBlood, c.expectShown, 1e-3);
    EXPECT_EQ(race->isBossLeaving, c.leaves);
    EXPECT_EQ(race->isBossBeaten, c.hp <= 0);
    // The bar width follows the shown health in proportion. For 590 of 600 it is 590 / 600 * 128,
    // about 125.9.
    EXPECT_NEAR(race->bossShowBar->getContentSize().width, c.expectShown / 600 * 128, 1e-3);
    const int actions = race->bossSprite->numberOfRunningActions();
    EXPECT_EQ(actions, c.leaves ? 2 : 0);
    race->bossBlood = 0;
    race->updateBoss();  // a later tick never restarts the exit
    // Where the exit had started, the count must still be 2, since a restart would add more
    // actions. Where it had not, the second call with health 0 may start it for the first time:
    // the case with 3 health left goes from about 2.97 down to about 0.87 and leaves now.
    EXPECT_EQ(race->bossSprite->numberOfRunningActions(), c.leaves ? 2 : race->isBossLeaving ? 2 : 0);
}

// Each call moves the bar by a thirtieth of the gap, then takes off the extra points: 600 - 300 /
// 30 = 590, 300 - 300 / 30 - 1 = 289, and 3 - 0.1 - 1 - 1 = 0.9. In the last case 1.5 - 0.05 - 2
// would be negative and is held at 0.
INSTANTIATE_TEST_SUITE_P(Cases, BossBarEasing,
                         ::testing::Values(EaseCase{600, 300, 590, false},    // 1/30 of the gap
                                           EaseCase{300, 600, 310, false},    // rising
                                           EaseCase{4, 3, 3 - 1.0f / 30 + 0, false},  // below 5: one more
                                           EaseCase{300, 0, 289, false},      // beaten: one more again
                                           EaseCase{3, 0, 0.9f, true},        // at most 1 left: exit
                                           EaseCase{1.5f, 0, 0, true}), CaseName());      // runs out: exit

TEST_F(StageCycle, BossHpNeverFallsBelowZero) {
    race->bossMaxBlood = 600;
    race->bossBlood = 0;
    // A hit after the health has run out must not take it below zero, or the bar would be given a
    // negative width.
    race->setBlood(-7);
    EXPECT_FLOAT_EQ(race->bossBlood, 0);
    EXPECT_FLOAT_EQ(race->bossBloodBar->getContentSize().width, 0);
    race->setBlood(900);  // more than full still draws a full bar at most
    EXPECT_FLOAT_EQ(race->bossBloodBar->getContentSize().width, 128);
}

// Needs no race, since the name depends on the stage number alone.
TEST(StageCycleBossLook, AnimationFollowsTheStageModuloNine) {
    // Remainder 2 gives the first look and 5 the second, so 11 and 14 repeat 2 and 5. Any other
    // remainder shown, including those of 0 and -1, falls to the third.
    const std::vector<std::pair<int, std::string>> cases = {
        {2, "feiji"}, {5, "feiji1"}, {8, "feiji2"}, {11, "feiji"}, {14, "feiji1"}, {0, "feiji2"}, {-1, "feiji2"}};
    for (const auto& [stage, name] : cases) EXPECT_EQ(GameScene::bossAnimationOf(stage), name) << stage;
}

// ---- Stage change ----

TEST_F(StageCycle, StageChangeHappensOnceOnTick128AndRemovesTheOverlayOnTick304) {
    race->isJumpCard = true;  // a short bonus phase leads in
    armStageEnd(0);
    // Runs the 200 ticks of the short bonus phase and the one that hands over, so tick 1 of the
    // loop below is the first of the stage change.
    harness::tickFrames(201);
    ASSERT_TRUE(race->isScheduled("chijingbi"));
    engine::RefPtr<Money> coin(onWater(Money::MoneyWithSpriteFrameName("diamond_green.png"), 1, 900));
    race->moneyArray.add(coin.get());
    engine::RefPtr<Bullet> enemyShot(Bullet::BulletWithSpriteFrameName("zidan01.png"));
    race->addChild(enemyShot.get());
    Platform::bulletArray.add(enemyShot.get());
    // Taken before the change, because the score figures and the boat's blood must come through it
    // untouched.
    const int combo = GameScene::mingci, points = GameScene::fenshu;
    const float hp = boat->blood;
    engine::Sprite* const oldTile = race->waterTiles[0];
    // Kept for its address only. The overlay is expected to be gone when this is compared, so it
    // must not be dereferenced then.
    engine::LayerColor* const overlay = race->stageOverlay;

    for (int tick = 1; tick <= 304; ++tick) {
        harness::tickFrames();
        ASSERT_EQ(race->stageStartScore, GameScene::score) << tick;
        ASSERT_EQ(race->lastMoneyScore, GameScene::score) << tick;
        // The level must step up on tick 128 and on no other tick, which rules out both an early
        // change and a second one.
        ASSERT_EQ(GameScene::levelID, tick >= 128 ? 1 : 0) << tick;
        if (tick == 1) {
            EXPECT_FALSE(enemyShot->isVisible());
            EXPECT_TRUE(coin->isVisible());
            EXPECT_EQ(overlayOpacity(), 2);
        }
        if (tick == 60) {
            EXPECT_FALSE(coin->isVisible());  // 0.9 s of fading
        }
        if (tick == 127) {
            EXPECT_EQ(overlayOpacity(), 254);
            // On tick 127 the overlay is at 2 * 127 = 254 and the old water is still there. The
            // tiles are swapped only under full white, so the player does not see them change.
            EXPECT_EQ(race->waterTiles[0], oldTile);
        }
        if (tick == 128) {
            EXPECT_EQ(overlayOpacity(), 255);
            EXPECT_NE(race->waterTiles[0], oldTile);
        }
        // After the change the white stays at 254 through tick 178 and starts to fall by 2 on the
        // next tick.
        if (tick == 178) {
            EXPECT_EQ(overlayOpacity(), 254);
        }
        if (tick == 179) {
            EXPECT_EQ(overlayOpacity(), 252);
        }
        if (tick < 304) {
            ASSERT_TRUE(race->isScheduled("chijingbi")) << tick;
        }
    }
    EXPECT_FALSE(race->isScheduled("chijingbi"));
    EXPECT_EQ(race->stageOverlay, nullptr);
    // Searches the HUD layer by address, because a cleared pointer in the race would not prove
    // that the overlay has left the screen.
    EXPECT_FALSE(GameScene::uiLayer->getChildren().end() !=
                 std::find(GameScene::uiLayer->getChildren().begin(), GameScene::uiLayer->getChildren().end(),
                           overlay));
    EXPECT_EQ(GameScene::mingci, combo);
    EXPECT_EQ(GameScene::fenshu, points);
    EXPECT_FLOAT_EQ(boat->blood, hp);
    // The change hides the enemy's bullet but the static list may still hold it, so it is taken
    // out by hand.
    Platform::bulletArray.remove(enemyShot.get());
    // The next stage runs to its own stage end.
    harness::tickFrames(5);
    // With the phase over, the stage start is no longer carried along. A few frames on, no new
    // phase may have been triggered by the distance of the old stage.
    EXPECT_FALSE(race->isScheduled("newBlend") || race->isScheduled("newBosss"));
}

struct ThemeCase {
    // The stage being left. The theme expected in the row is that of the stage after it.
    int from;
    const char* tile;
    bool walls;
    bool seagullFlies;
};
std::ostream& operator<<(std::ostream& o, const ThemeCase& c) { return o << "from stage " << c.from; }
class StageThemes : public StageCycle, public ::testing::WithParamInterface<ThemeCase> {};

// Disturbs all that a theme sets up, performs one change and checks that nothing of the old
// scenery is left in place.
TEST_P(StageThemes, TheNewStageDressesTheRaceInItsTheme) {
    const ThemeCase c = GetParam();
    // Tiles scrolled anywhere come back at 0, H and 2H.
    for (engine::Sprite* t : race->waterTiles) t->setPosition(270, t->getPositionY() - 333);
    race->haiou->runAction(engine::MoveTo::create(10, engine::Vec2(300, 300)));  // mid-flight
    // Held, so a new tile cannot take a freed one's address.
    engine::RefPtr<engine::Sprite> old[3] = {race->waterTiles[0], race->waterTiles[1], race->waterTiles[2]};
    engine::RefPtr<Crow> oldPiece(Crow::CrowWithSpriteFrameName("stone01.png"));
    race->addChild(oldPiece.get());
    race->crowArray.add(oldPiece.get());
    // Given a running action, so the test can tell that the piece was stopped as well as removed.
    oldPiece->runAction(engine::MoveTo::create(10, engine::Vec2(0, 0)));
    atTheChange(c.from);
    race->chijingbi(0);
    EXPECT_EQ(GameScene::levelID, c.from + 1);
    // The call that makes the change also takes the first step of the fade, from 255 to 254.
    EXPECT_EQ(race->overlayOut, 254);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* t = race->waterTiles[i];
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t, old[i].get());
        EXPECT_EQ(t->getParent(), race);
        // Below 0, the default order, so the water is drawn beneath the race's other children.
        EXPECT_EQ(t->getZOrder(), -1);
        EXPECT_EQ(t->displayFrame()->name(), c.tile) << i;
        // Three tiles stacked at 0, 960 and 1920, one screen height apart, whatever the scroll
        // offset was before.
        EXPECT_FLOAT_EQ(t->getPositionY(), 960.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(t->getPositionX(), 270);
        EXPECT_EQ(t->getChildrenCount(), c.walls ? 2 : 0);
        if (c.walls) {
            // The walls are added right first and then left, and the left one is the same picture
            // mirrored. The order of the children matters to these checks.
            engine::Node* right = t->getChildren()[0];
            engine::Node* left = t->getChildren()[1];
            EXPECT_FLOAT_EQ(right->getPositionX(), 640);
            EXPECT_FLOAT_EQ(left->getPositionX(), 0);
            EXPECT_TRUE(static_cast<engine::Sprite*>(left)->isFlipX());
            EXPECT_FALSE(static_cast<engine::Sprite*>(right)->isFlipX());
        }
    }
    // Only one of the three themes has a flying seagull. In the others it is parked left of and
    // above the 640 by 960 screen with its flight stopped, although it was in the middle of one.
    if (c.seagullFlies) {
        EXPECT_FLOAT_EQ(race->haiou->getScaleX(), 0.5f);
        EXPECT_GT(race->haiou->numberOfRunningActions(), 0);
    } else {
        EXPECT_EQ(race->haiou->getPosition(), engine::Vec2(-100, 1020));
        EXPECT_EQ(race->haiou->numberOfRunningActions(), 0);
    }
    EXPECT_FALSE(race->crowArray.contains(oldPiece.get()));
    EXPECT_EQ(oldPiece->getParent(), nullptr);
    EXPECT_EQ(oldPiece->numberOfRunningActions(), 0);
    for (Crow* piece : race->crowArray) EXPECT_EQ(piece->getParent(), race);
}

// The theme goes by the new stage modulo 3: 1 and 4 get the first tile, 2, 5 and 8 the walled one,
// 3 and 6 the last. From stage 7 the change leads to stage 8, hence the walls.
INSTANTIATE_TEST_SUITE_P(Stages, StageThemes,
                         ::testing::Values(ThemeCase{0, "ui_bg.png", false, true},
                                           ThemeCase{1, "water-wave_guan.png", true, false},
                                           ThemeCase{2, "water-wave_01.png", false, false},
                                           ThemeCase{3, "ui_bg.png", false, true},
                                           ThemeCase{4, "water-wave_guan.png", true, false},
                                           ThemeCase{5, "water-wave_01.png", false, false},
                                           ThemeCase{7, "water-wave_guan.png", true, false}), CaseName());

// Predicts the flight with a second generator in the same state. This works only as long as the
// change draws the start x first and the end x second, ahead of other draws from the game's
// generator.
TEST_F(StageCycle, SeagullsFirstBeachFlightEndsBelowTheScreenAtItsDrawnX) {
    const uint64_t state = 0x5EA6011ULL;
    engine::Random48 copy;
    copy.setState(state);
    // The start lies in 100 to 439 and the end in 100 to 449, as below(n) yields 0 to n - 1.
    const int x0 = 100 + copy.below(340);
    const int x1 = 100 + copy.below(350);
    engine::gameRandom().setState(state);
    atTheChange(3);
    race->chijingbi(0);
    EXPECT_EQ(GameScene::levelID, 4);
    harness::tickFrames(1);
    // One frame has already moved the bird a little, so the start is compared with a margin of 10.
    EXPECT_NEAR(race->haiou->getPositionX(), static_cast<float>(x0), 10);
    // Together with the frame above this makes 300 frames, 5 seconds at 60 per second, after which
    // the flight has reached its end point.
    harness::tickFrames(299);
    EXPECT_FLOAT_EQ(race->haiou->getPositionX(), static_cast<float>(x1));
    EXPECT_FLOAT_EQ(race->haiou->getPositionY(), -200);
    EXPECT_FLOAT_EQ(race->haiou->getScaleX(), 1);
    EXPECT_GE(x1, 100);
    EXPECT_LE(x1, 449);
}

TEST_F(StageCycle, ThePlayersVolleyStopsAtTheChangeOnlyWithABulletInTheAir) {
    // The bullet is listed in both rounds and only its visibility differs, so an invisible bullet
    // left in the list must not stop the volley.
    for (bool inTheAir : {false, true}) {
        engine::RefPtr<Bullet> shot(Bullet::BulletWithSpriteFrameName("zidan01.png"));
        race->addChild(shot.get());
        shot->setVisible(inTheAir);
        Hero::bulletArray.add(shot.get());
        boat->isFire = true;
        atTheChange(0);
        race->chijingbi(0);
        EXPECT_EQ(boat->isFire, !inTheAir) << inTheAir;
        harness::tickFrames(40);
        EXPECT_FALSE(shot->isVisible());
        Hero::bulletArray.remove(shot.get());
        race->unschedule("chijingbi");
    }
}

// ---- One stage end per stage, in the tutorial too ----
// The tutorial holds the first stage's start at 30000; the phases hold the
// stage start at the score while they run. Once a stage end has started its
// phase, no new countdown may start until the phase and the stage change are
// over, and what the stage end puts on the screen is there once.

namespace {
struct TutorialStage {
    const char* name;
    int stage;
};
// Gives the test framework a readable text for the parameter, which it would otherwise print as
// raw bytes.
void PrintTo(const TutorialStage& c, std::ostream* os) { *os << c.name; }

// Counts the colour layers of full screen size in the HUD. The race has some of its own, so
// callers compare with a count taken beforehand and not with zero.
int fullScreenOverlays() {
    int n = 0;
    for (engine::Node* child : GameScene::uiLayer->getChildren()) {
        auto* layer = dynamic_cast<engine::LayerColor*>(child);
        n += layer && layer->getContentSize() == engine::Size(640, 960);
    }
    return n;
}
}  // namespace

class StageEndInTheTutorial : public StageCycle, public testing::WithParamInterface<TutorialStage> {};

// Runs a stage end from its real countdown through all its phases, then measures the next stage.
// The stage start is the point of interest: if the tutorial set it back during a phase, a second
// countdown would begin.
TEST_P(StageEndInTheTutorial, OnePhaseRunsToTheNextStageWhichIsMeasuredFromItsEnd) {
    const int stage = GetParam().stage;
    const bool boss = stage % 3 == 2;
    GameScene::teacheIsOver = 0;
    GameScene::levelID = stage;
    race->isJumpCard = false;
    const int overlaysBefore = fullScreenOverlays();  // the race's own shades
    // Past the first stage's distance: the countdown starts on the next tick.
    GameScene::score = GameScene::kTutorialStageStart + GameScene::kStageDistance + 1;
    // Waits for the countdown to run by itself, unlike armStageEnd, because its start under the
    // tutorial's rules is part of what is tested.
    for (int f = 0; f < 300 && !race->isScheduled(boss ? "newBosss" : "newBlend"); ++f) harness::tickFrames();
    ASSERT_TRUE(race->isScheduled(boss ? "newBosss" : "newBlend"));
    // Taken with the overlay, and on a boss stage the warning, already on screen. The phases may
    // take things away from here but not add to the total.
    const int hud = GameScene::uiLayer->getChildrenCount();

    bool bossEntered = false;
    int frames = 0;
    // Goes on while any of the three phases is scheduled. Each hands over within a frame, so the
    // loop does not stop between two of them.
    for (; frames < 3000 && (race->isScheduled("newBosss") || race->isScheduled("newBlend") ||
                             race->isScheduled("chijingbi"));
         ++frames) {
        harness::tickFrames();
        ASSERT_EQ(race->stageEndCount, 0) << "frame " << frames << " of the phase";
        ASSERT_LE(fullScreenOverlays(), overlaysBefore + 1) << frames;
        ASSERT_LE(static_cast<int>(GameScene::uiLayer->getChildrenCount()), hud) << frames;
        if (race->bossSprite && !bossEntered) {
            bossEntered = true;
            EXPECT_EQ(race->bossWarning, nullptr);
            // Beats the boss as soon as its sprite appears, still on its way in, to keep the run
            // short. The limit of 200 is well above the 86 hits that 600 points need.
            for (int hit = 0; hit < 200 && race->bossBlood > 0; ++hit) race->setBlood(-7);
        }
    }
    ASSERT_LT(frames, 3000) << "the phases end";
    EXPECT_EQ(bossEntered, boss);
    EXPECT_EQ(GameScene::levelID, stage + 1);
    EXPECT_EQ(fullScreenOverlays(), overlaysBefore) << "the stage change takes its overlay away";

    // The next stage runs its whole distance from the stage change's end.
    const int stageStart = GameScene::score;
    for (int f = 0; f < 20000 && race->stageEndCount == 0; ++f) harness::tickFrames();
    // The countdown has to begin once the distance is passed and within 200 points of it. The
    // margin is there because the score moves on by a frame's worth at a time.
    EXPECT_GT(GameScene::score - stageStart, GameScene::kStageDistance);
    EXPECT_LE(GameScene::score - stageStart, GameScene::kStageDistance + 200) << "and no further";
}

// The lambda supplies the name of each case, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stages, StageEndInTheTutorial,
                         testing::Values(TutorialStage{"FirstStageBonus", 0}, TutorialStage{"BossStage", 2}),
                         [](const testing::TestParamInfo<TutorialStage>& i) { return std::string(i.param.name); });

// A stage end makes its overlay (and on a boss stage its warning) afresh:
// one left on the screen by an earlier stage goes first.
TEST_F(StageCycle, AStageEndLeavesNoEarlierOverlayOrWarningBehind) {
    const int overlaysBefore = fullScreenOverlays();
    auto* staleOverlay = engine::LayerColor::create(engine::Color4{255, 255, 255, 0}, 640, 960);
    // Given the z order and size of a real stage overlay, so only its removal can bring the count
    // below back to one more than before.
    GameScene::uiLayer->addChild(staleOverlay, 100);
    race->stageOverlay = staleOverlay;
    auto* staleWarning = engine::Sprite::create("boss_waring.png");
    GameScene::uiLayer->addChild(staleWarning, 5);
    race->bossWarning = staleWarning;
    // Stage 2 is a boss stage, so this one call has to replace both the overlay and the warning.
    armStageEnd(2);
    EXPECT_EQ(fullScreenOverlays(), overlaysBefore + 1);
    EXPECT_NE(race->stageOverlay, staleOverlay);
    EXPECT_NE(race->bossWarning, staleWarning);
    const auto& hud = GameScene::uiLayer->getChildren();
    // The cast matches the element type of the child list, and only addresses are compared, so the
    // old sprite itself is never touched.
    EXPECT_EQ(std::count(hud.begin(), hud.end(), static_cast<engine::Node*>(staleWarning)), 0);
}
