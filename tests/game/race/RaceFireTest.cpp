// The boat's fire in a real race: the guns and the bullet layer, the volley
// patterns of the six boats with their turning angle, the muzzle, the
// flight, the hits on the boss, enemy boats and obstacles, the culling, the
// end of the race, and a whole special move through the skill button.
#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "race/DropGood.h"
#include "race/Platform.h"
#include "RaceFixture.h"
#include "scene/Layer.h"

namespace {

// A copy of the list, so that a caller can walk it while the race goes on adding and removing
// bullets.
std::vector<Bullet*> listed() { return Hero::bulletArray.snapshot(); }

// The bullets the call added to the boat's list, in firing order.
template <class F>
std::vector<Bullet*> firedBy(F call) {
    // Relies on new bullets being added at the end of the list. The call must not remove older
    // ones: with two listed, one removed and one fired, the size is again 2 and the new bullet
    // would not be found.
    const size_t before = Hero::bulletArray.size();
    call();
    std::vector<Bullet*> out;
    for (size_t i = before; i < Hero::bulletArray.size(); ++i) out.push_back(Hero::bulletArray[i]);
    return out;
}

std::vector<int> tagsOf(const std::vector<Bullet*>& bullets) {
    std::vector<int> out;
    for (Bullet* b : bullets) out.push_back(b->getTag());
    return out;
}

}  // namespace

// A race after its countdown, its own frame held so that only the calls a
// test makes move the boat's fire, with every enemy and obstacle hidden so
// no bullet is spent by chance.
class RaceFire : public OpenRaceFixture {
protected:
    void begin(int boatType = 0) {
        // Set before the race opens, since the boat is built with it; changing it afterwards would
        // not rebuild the guns.
        HeroType::heroType = boatType;
        GameScene::isDIanhua = 0;  // a race begun before in this test ran
        openRunningRace();
        if (HasFatalFailure()) return;
        race->pauseSchedulerAndActions();
        // Hidden targets are passed over when bullets are judged, so a volley cannot lose a bullet
        // to something the race placed itself.
        for (Platform* e : race->platformArray) e->setVisible(false);
        for (DropGood* o : race->dropArray) o->setVisible(false);
        Hero::emptyBulletArray();
        // With isFire off, bulletLogic does nothing at all, so the direct calls of the tests need
        // it on.
        boat->isFire = true;
    }
    // Which gun a bullet left: its x minus the muzzle's is -3 or +3.
    int gunOf(const Bullet* b) const {
        const engine::Vec2 at = boat->getPosition();
        const engine::Size s = boat->getContentSize();
        // Turns the bullet's x on the layer into one measured from the boat's left edge, the
        // measure the guns use. It holds while the boat has not moved since the shot and the
        // bullet has not flown.
        const float x = b->getPosition().x - (at.x - s.width / 2);
        for (int g = 0; g < 2; ++g) {
            const float gx = (g == 0 ? boat->gun0 : boat->gun1)->getPosition().x;
            // Gun 1 is at x 30 and gun 0 at 44 or more, so their offsets of 3 either way cannot be
            // confused: 33 is the most for one, 41 the least for the other.
            if (std::fabs(std::fabs(x - gx) - 3) < 1e-3f) return g;
        }
        return -1;
    }
    std::vector<int> gunsOf(const std::vector<Bullet*>& bullets) const {
        std::vector<int> out;
        for (Bullet* b : bullets) out.push_back(gunOf(b));
        return out;
    }
    // One volley: the count run down to the next firing frame.
    std::vector<Bullet*> volley() {
        // One is enough, as bulletLogic counts down first and fires when it reaches zero. The same
        // call also judges the bullets already listed.
        boat->fireCount = 1;
        return firedBy([this] { boat->bulletLogic(); });
    }
    // A bullet of the boat placed by hand, listed and on the bullet layer.
    Bullet* bulletAt(engine::Vec2 at, int angle = 0) {
        Bullet* b = Bullet::BulletWithSpriteFrameName("zidan01.png");
        Hero::batchBullet->addChild(b, 0);
        b->setPosition(at);
        // The tag is the bullet's flight angle in degrees, read by bulletPos; leaving it out would
        // change where the bullet goes. It does not turn the picture.
        b->setTag(angle);
        Hero::bulletArray.add(b);
        return b;
    }
    // Judges the listed bullets without firing a volley.
    void judgeOnly() {
        // A high count leaves isFire on, which judging needs, and yet keeps this call far from the
        // next volley.
        boat->fireCount = 100;
        boat->bulletLogic();
    }
};

// ---- Guns and bullet layer ----
TEST_F(RaceFire, TheBulletLayerSitsOnTheRaceLayerAndTheGunsStartUnseenAtTheirMuzzles) {
    struct GunCase {
        int boat;
        engine::Vec2 gun0FromTop;  // (x, y above the boat's top)
    };
    // Gun 0 moves with the boat type, while gun 1 is at (30, 20 above the top) for each of the
    // types tried. Each turn of the loop opens a new race, because the guns are made with their
    // boat.
    const GunCase cases[] = {{0, {46, 25}}, {2, {44, 25}}, {3, {59, 20}}, {5, {59, 20}}};
    for (const GunCase& c : cases) {
        SCOPED_TRACE("boat " + std::to_string(c.boat));
        begin(c.boat);
        ASSERT_NE(Hero::batchBullet, nullptr);
        EXPECT_EQ(Hero::batchBullet->getParent(), race);
        EXPECT_EQ(Hero::batchBullet->getZOrder(), 5);
        EXPECT_EQ(Hero::batchBullet->getPosition(), engine::Vec2(0, 0));
        const float h = boat->getContentSize().height;
        ASSERT_TRUE(boat->gun0 && boat->gun1);
        EXPECT_EQ(boat->gun0->getParent(), boat);
        EXPECT_EQ(boat->gun0->getPosition(), engine::Vec2(c.gun0FromTop.x, h + c.gun0FromTop.y));
        EXPECT_EQ(boat->gun1->getPosition(), engine::Vec2(30, h + 20));
        EXPECT_EQ(boat->gun0->getOpacity(), 0);
        EXPECT_EQ(boat->gun1->getOpacity(), 0);
        EXPECT_GT(boat->gun0->numberOfRunningActions(), 0u) << "the blink runs";
    }
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(RaceFire, ANewRaceHasItsOwnBulletLayerAndStartsWithNoBullets) {
    begin(0);
    volley();
    volley();
    ASSERT_EQ(Hero::bulletArray.size(), 2u);
    // Kept for its address alone; it is not used as a layer once the second race has been opened.
    engine::Layer* first = Hero::batchBullet;
    begin(0);
    EXPECT_NE(Hero::batchBullet, first);
    EXPECT_EQ(Hero::batchBullet->getParent(), race);
    boat->isFire = false;
    tick(3);
    EXPECT_TRUE(Hero::bulletArray.empty());
}

// ---- Volley patterns ----
struct PatternCase {
    // Tags are listed in firing order, so a change in that order fails as well. The second volley
    // is there to show how much the angle grows between volleys and which bullets follow it.
    const char* name;
    int boat;
    std::vector<int> first, second;      // tags in firing order
    std::vector<int> firstGuns;          // gun of each bullet of the first volley
    int angleAfterTwo;                   // Hero::fireAngle after both volleys
};

// The angle grows by 20, 5, 20, 15, 80 and 80 a volley for boats 0 to 5. Boat 1 adds it to 45 and
// takes it from 315, so 5 gives 50 and 310 while 15 and 345 stay. Boat 3 gives 15, -15, 50 + 15
// and 305 - 15. Boat 4 adds 80 to each, and 330 + 80 stays 410: tags are not reduced to a circle.
const PatternCase kPatterns[] = {
    {"Boat0StraightUp", 0, {0}, {0}, {0}, 40},
    {"Boat1FanWithAnUnangledFifth", 1, {15, 345, 45, 315, -1}, {15, 345, 50, 310, -1}, {0, 0, 0, 0, 0}, 10},
    {"Boat2TurningCross", 2, {0, 90, 180, 270}, {20, 110, 200, 290}, {0, 0, 0, 0}, 40},
    {"Boat3ThreePairsSteppedBetween", 3, {0, 0, 50, 50, 305, 305}, {15, -15, 65, 65, 290, 290}, {0, 1, 0, 1, 0, 1}, 30},
    {"Boat4FourPairsTurning80", 4, {0, 0, 110, 110, 220, 220, 330, 330}, {80, 80, 190, 190, 300, 300, 410, 410},
     {0, 1, 0, 1, 0, 1, 0, 1}, 160},
    {"Boat5LikeBoat4", 5, {0, 0, 110, 110, 220, 220, 330, 330}, {80, 80, 190, 190, 300, 300, 410, 410},
     {0, 1, 0, 1, 0, 1, 0, 1}, 160},
};

class RaceFirePattern : public RaceFire, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(RaceFirePattern, FirstTwoVolleysFromConstruction) {
    const PatternCase& c = GetParam();
    begin(c.boat);
    // The expected tags hold only from angle 0, so a boat that starts elsewhere should stop the
    // test here and not fail on each list.
    ASSERT_EQ(boat->fireAngle, 0);
    const std::vector<Bullet*> first = volley();
    EXPECT_EQ(tagsOf(first), c.first);
    EXPECT_EQ(gunsOf(first), c.firstGuns);
    EXPECT_EQ(tagsOf(volley()), c.second);
    EXPECT_EQ(boat->fireAngle, c.angleAfterTwo);
    for (Bullet* b : first) {
        EXPECT_TRUE(b->isVisible());
        EXPECT_EQ(b->getParent(), Hero::batchBullet);
        // The unangled bullet has tag -1 but an unturned picture, so the rotation cannot simply be
        // read from the tag for it.
        EXPECT_EQ(b->getRotation(), b->getTag() == -1 ? 0.0f : static_cast<float>(b->getTag()));
    }
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

INSTANTIATE_TEST_SUITE_P(Boats, RaceFirePattern, ::testing::ValuesIn(kPatterns),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RaceFire, ThePatternAngleWrapsPast359AndTheFanAnglePast44) {
    begin(2);
    boat->fireAngle = 340;
    // The volley uses the angle before it grows: 340, then 90 more for each arm up to 610.
    // Afterwards 340 + 20 = 360 is past 359, so the angle starts again at 0.
    EXPECT_EQ(tagsOf(volley()), (std::vector<int>{340, 430, 520, 610}));
    EXPECT_EQ(boat->fireAngle, 0);

    begin(1);
    boat->fireAngle = 40;
    // The fan gives 45 + 40 = 85 and 315 - 40 = 275. Then 40 + 5 = 45 passes this boat's own limit
    // of 44 and goes back to 0, well before 359.
    EXPECT_EQ(tagsOf(volley()), (std::vector<int>{15, 345, 85, 275, -1}));
    EXPECT_EQ(boat->fireAngle, 0);
}

TEST_F(RaceFire, ABulletLeavesTheMuzzleThreePointsLeftOrRightAtRandom) {
    begin(0);
    const engine::Vec2 at = boat->getPosition();
    const engine::Size s = boat->getContentSize();
    const engine::Vec2 g = boat->gun0->getPosition();
    std::set<float> offsets;
    // Both sides must turn up within twenty volleys. The bullets stay at the muzzle, as nothing
    // calls bulletPos, so the offsets can be read straight from their positions.
    for (int i = 0; i < 20; ++i) {
        Bullet* b = volley().at(0);
        EXPECT_FLOAT_EQ(b->getPosition().y, g.y + 5 + at.y - s.height / 2);
        offsets.insert(b->getPosition().x - (g.x + at.x - s.width / 2));
    }
    EXPECT_EQ(offsets, (std::set<float>{-3, 3}));
}

// ---- Rhythm ----
TEST_F(RaceFire, AVolleyEveryTwelveFramesAndNoneOnceTheRaceIsOver) {
    begin(0);
    // From 0 the first call fires and sets the count to 12, so the next volleys come 12 calls
    // later, at frames 13 and 25.
    boat->fireCount = 0;
    std::vector<int> firingFrames;
    for (int f = 1; f <= 30; ++f)
        if (!firedBy([this] { boat->bulletLogic(); }).empty()) firingFrames.push_back(f);
    EXPECT_EQ(firingFrames, (std::vector<int>{1, 13, 25}));

    GameScene::isOver = true;
    Bullet* inFlight = bulletAt(boat->getPosition() + engine::Vec2(0, 300));
    DropGood* mine = DropGood::DropGoodWithSpriteFrameName("zhadan_01.png");
    mine->setTag(DropGood::kMine);
    mine->setType(DropGood::kMine);
    mine->setPosition(inFlight->getPosition());
    race->addChild(mine);
    race->dropArray.add(mine);
    for (int f = 0; f < 30; ++f) EXPECT_TRUE(firedBy([this] { boat->bulletLogic(); }).empty());
    // At frame 30 the count was 7. Left to run and reload it would stand at 1 after 30 more calls,
    // so 12 shows that the end of the race sets it back and holds it there.
    EXPECT_EQ(boat->fireCount, 12);
    EXPECT_FALSE(Hero::bulletArray.contains(inFlight)) << "still judged: spent on the mine";
    EXPECT_LT(mine->hp, 10);
}

TEST_F(RaceFire, WithTheGunsOffNothingIsJudgedOrCulled) {
    begin(0);
    Bullet* hidden = bulletAt(boat->getPosition());
    hidden->setVisible(false);
    // Both bullets would be removed by a call with the guns on, one for being hidden and one for
    // being past y 960, so their staying shows that the call returned before either test.
    Bullet* high = bulletAt(engine::Vec2(100, 2000));
    boat->isFire = false;
    boat->fireCount = 5;
    boat->bulletLogic();
    EXPECT_EQ(boat->fireCount, 5);
    EXPECT_TRUE(Hero::bulletArray.contains(hidden));
    EXPECT_TRUE(Hero::bulletArray.contains(high));
}

// ---- Flight ----
TEST_F(RaceFire, BulletsFlySixPointsAFrameAlongTheirTag) {
    begin(0);
    struct FlightCase {
        int angle;
        engine::Vec2 step;
    };
    // A step is (6 sin a, 6 cos a), with 0 pointing up and angles growing clockwise. At 45 both
    // parts are 4.2426; tag -1 is flown as minus one degree, so that bullet drifts slightly left.
    const FlightCase cases[] = {{0, {0, 6}},    {90, {6, 0}},  {180, {0, -6}},
                                {270, {-6, 0}}, {45, {4.2426f, 4.2426f}}, {-1, {-0.1047f, 5.9991f}}};
    std::vector<Bullet*> bullets;
    for (const FlightCase& c : cases) bullets.push_back(bulletAt(engine::Vec2(270, 400), c.angle));
    // The odd time value shows that the step does not depend on the frame's length: each call
    // moves a bullet 6 points.
    boat->bulletPos(123.0f);
    for (size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE("angle " + std::to_string(cases[i].angle));
        EXPECT_NEAR(bullets[i]->getPosition().x, 270 + cases[i].step.x, 1e-3);
        EXPECT_NEAR(bullets[i]->getPosition().y, 400 + cases[i].step.y, 1e-3);
    }
}

TEST_F(RaceFire, TheRunningRaceMovesItsBulletsAndCullsOnlyPastTheTop) {
    begin(0);
    // The first frame takes this one to 961, over the limit. The other two go from 10 to -8 in
    // three frames and must stay listed although they have left the screen.
    Bullet* up = bulletAt(engine::Vec2(270, 955), 0);
    Bullet* down = bulletAt(engine::Vec2(270, 10), 180);
    Bullet* left = bulletAt(engine::Vec2(10, 500), 270);
    boat->fireCount = 1000;
    race->resumeSchedulerAndActions();
    tick(3);
    EXPECT_FALSE(Hero::bulletArray.contains(up)) << "past y 960";
    EXPECT_TRUE(Hero::bulletArray.contains(down));
    EXPECT_TRUE(Hero::bulletArray.contains(left));
    EXPECT_LT(down->getPosition().y, 0.0f);
    EXPECT_LT(left->getPosition().x, 0.0f);
}

// ---- Hits ----
class RaceFireHits : public RaceFire {
protected:
    // Far above the player's boat. Targets and bullets are placed relative to it, so the distances
    // within a test are what decides a hit.
    const engine::Vec2 spot{270, 700};

    Platform* enemyAt(engine::Vec2 at) {
        Platform* e = Platform::platformWithSpriteFrameName("bramvelx0.png");
        e->initCar(0);
        e->setPosition(at);
        race->addChild(e, 2);
        race->platformArray.add(e);
        return e;
    }
    DropGood* obstacleAt(engine::Vec2 at, int kind) {
        DropGood* o = DropGood::DropGoodWithSpriteFrameName(kind == DropGood::kMine ? "zhadan_01.png" : "rock01.png");
        o->setTag(kind);
        o->setType(kind);
        o->setPosition(at);
        race->addChild(o, 2);
        race->dropArray.add(o);
        return o;
    }
};

TEST_F(RaceFireHits, AnEnemyLosesTheAttackPowerAndTheBulletIsSpent) {
    begin(0);
    Platform* e = enemyAt(spot);
    const int before = e->blood;
    // The bullet's centre is 30 and 40 away from the enemy's, so this is a hit by overlapping
    // boxes and not by matching positions.
    Bullet* b = bulletAt(spot + engine::Vec2(30, 40));
    judgeOnly();
    EXPECT_EQ(e->blood, before - boat->attackPower);
    EXPECT_FALSE(Hero::bulletArray.contains(b));
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(RaceFireHits, MinesAndRocksSpendTheBulletAndLoseTheAttackPower) {
    for (int kind : {DropGood::kMine, DropGood::kRocks}) {
        SCOPED_TRACE(kind);
        begin(0);
        DropGood* o = obstacleAt(spot, kind);
        Bullet* b = bulletAt(spot + engine::Vec2(0, 10));
        judgeOnly();
        // Obstacles start with 10 hp and stop at 0, so an attack power above 10 must not leave a
        // negative value.
        EXPECT_EQ(o->hp, std::max(0, 10 - boat->attackPower));
        EXPECT_FALSE(Hero::bulletArray.contains(b));
    }
}

TEST_F(RaceFireHits, ABulletThatHitsTheBossSparesTheEnemyBeneathIt) {
    begin(0);
    engine::Sprite* boss = engine::Sprite::createWithSpriteFrameName("zhadan_01.png");
    boss->setPosition(spot);
    race->addChild(boss);
    race->bossSprite = boss;
    race->isBossAlive = true;
    race->bossBlood = 1000;
    Platform* e = enemyAt(spot);
    const int enemyBefore = e->blood;
    // The boss box runs 200 left and 300 right of the boss, 100 up and down.
    Bullet* farRight = bulletAt(spot + engine::Vec2(316, 0));
    // On the boss and the enemy at once. The boss is judged first and spends the bullet, which is
    // why the enemy's blood has to stay the same.
    Bullet* onBoth = bulletAt(spot);
    judgeOnly();
    EXPECT_FLOAT_EQ(race->bossBlood, 1000.0f - static_cast<float>(boat->attackPower));
    EXPECT_EQ(e->blood, enemyBefore);
    EXPECT_FALSE(Hero::bulletArray.contains(onBoth));
    EXPECT_TRUE(Hero::bulletArray.contains(farRight)) << "the box ends 300 right, the bullet starts 301 right";

    // The sprite is still set and in place; the flag alone takes the boss out of the judging, and
    // the same shot now reaches the enemy.
    race->isBossAlive = false;
    Bullet* again = bulletAt(spot);
    judgeOnly();
    EXPECT_FLOAT_EQ(race->bossBlood, 1000.0f - static_cast<float>(boat->attackPower));
    EXPECT_EQ(e->blood, enemyBefore - boat->attackPower) << "a gone boss shields nothing";
    EXPECT_FALSE(Hero::bulletArray.contains(again));
}

TEST_F(RaceFireHits, HiddenTargetsAreMissedAndOneBulletHurtsOneTarget) {
    begin(0);
    Platform* hiddenEnemy = enemyAt(spot);
    hiddenEnemy->setVisible(false);
    const int hiddenBefore = hiddenEnemy->blood;
    Platform* first = enemyAt(spot);
    Platform* second = enemyAt(spot);
    DropGood* mine = obstacleAt(spot, DropGood::kMine);
    const int before = first->blood;
    // One bullet lies on four targets. The hidden enemy is passed over, the first visible one
    // takes the hit, and the second and the mine are spared because enemies come before obstacles
    // and the bullet is already gone.
    bulletAt(spot);
    judgeOnly();
    EXPECT_EQ(hiddenEnemy->blood, hiddenBefore);
    EXPECT_EQ(first->blood, before - boat->attackPower) << "array order";
    EXPECT_EQ(second->blood, before);
    EXPECT_EQ(mine->hp, 10);
    EXPECT_TRUE(Hero::bulletArray.empty());
}

TEST_F(RaceFireHits, LanesPlayNoPartAndAHiddenBulletIsRemovedUnjudged) {
    begin(0);
    Platform* e = enemyAt(spot);
    // The two lanes are as far apart as they can be. Unlike an enemy's bullet, which needs equal
    // lane indices, the player's bullet goes by the boxes alone.
    e->lane = 4;
    boat->lane = 0;
    const int before = e->blood;
    Bullet* hidden = bulletAt(spot);
    hidden->setVisible(false);
    judgeOnly();
    EXPECT_EQ(e->blood, before);
    EXPECT_FALSE(Hero::bulletArray.contains(hidden));
    bulletAt(spot);
    judgeOnly();
    EXPECT_EQ(e->blood, before - boat->attackPower);
}

// ---- A whole special move ----
TEST_F(RaceFire, AFirstSpecialMoveOf300FramesFires25VolleysAndTheNextGoesOnFromTheCount) {
    begin(0);
    boat->isFire = false;
    boat->fireCount = 0;
    GameScene::FireTime = 300;
    race->resumeSchedulerAndActions();
    // Holding references matters for the count: if a removed bullet were freed, a later one could
    // get the same address and be taken for one already seen.
    std::vector<engine::RefPtr<Bullet>> seen;
    auto collect = [&] {
        for (Bullet* b : listed())
            if (std::none_of(seen.begin(), seen.end(), [b](const auto& s) { return s.get() == b; })) seen.push_back(b);
    };
    boat->isSkillReady = true;
    race->callbackSkill(nullptr);
    ASSERT_TRUE(boat->isFire);
    EXPECT_EQ(boat->gun0->getOpacity(), 225);
    // The limit of 400 ends the loop if the move never does; the check after it then fails, and
    // the test does not hang.
    for (int f = 0; f < 400 && boat->isFire; ++f) {
        tick();
        collect();
    }
    EXPECT_FALSE(boat->isFire);
    EXPECT_EQ(boat->gun0->getOpacity(), 0);
    EXPECT_EQ(seen.size(), 25u);
    const int left = boat->fireCount;
    EXPECT_GT(left, 0);

    seen.clear();
    // The list is emptied as well as seen, or a bullet left from the first move would be collected
    // at once as the second move's first.
    Hero::emptyBulletArray();
    boat->isSkillReady = true;
    race->callbackSkill(nullptr);
    int framesToFirst = 0;
    for (int f = 1; f <= 20 && seen.empty(); ++f) {
        tick();
        collect();
        framesToFirst = f;
    }
    // The button must not reset the count, so the first volley comes after exactly as many frames
    // as the first move left over.
    EXPECT_EQ(framesToFirst, left);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

// A damaged record can hold any volley length; the volley's timer must neither
// overflow nor run on when the stored length is negative.
TEST_F(RaceFire, AStoredVolleyLengthAtEitherLimitNeitherOverflowsNorHangs) {
    begin(0);
    race->resumeSchedulerAndActions();
    for (int stored : {INT_MIN, -1, INT_MAX}) {
        SCOPED_TRACE(stored);
        GameScene::FireTime = stored;
        boat->isSkillReady = true;
        race->callbackSkill(nullptr);
        tick(3);
        // Three frames are enough for a zero or negative length to end the volley, while the
        // largest length must still be running and not have wrapped round to an end.
        EXPECT_EQ(boat->isFire, stored > 0);
        // The INT_MAX volley would not end by itself, and each turn needs the skill off before the
        // button can start the next one.
        boat->isSkillOn = 0;
        boat->isFire = false;
    }
}
