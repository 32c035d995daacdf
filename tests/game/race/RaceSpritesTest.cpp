// The race sprite family: factories and kinds, collision boxes from the
// unscaled content size, lanes that nobody set, obstacle damage, and the
// emptying of the process-wide bullet lists.
#include <gtest/gtest.h>

#include <string>

#include "race/Bullet.h"
#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "EngineFixture.h"
#include "race/Hero.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "core/FileUtils.h"
#include "scene/Layer.h"
#include "CaseName.h"

namespace {

// Writes a box as (x, y, width, height), so a failed comparison in expectRect shows both boxes in
// readable form.
std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
           std::to_string(r.size.width) + ", " + std::to_string(r.size.height) + ")";
}

// Loads the frames and animations before each test, because the factories below look their frames
// up by name in the shared cache. A test that needs other assets must load them itself.
class RaceSprites : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fatal failure here also keeps the test body from running, so a missing asset file
        // shows up once and not as a string of empty sprites.
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist"));
        ASSERT_TRUE(engine::AnimationSetLoader::shared().loadSet("race_sprites.xml"));
    }
    void TearDown() override {
        // The two bullet lists are static and outlive the test. They are emptied while the engine
        // is still up, so no bullet of one test is found in the lists by the next.
        Hero::emptyBulletArray();
        Platform::emptyBulletArray();
        EngineFixture::TearDown();
    }
    static void expectRect(const engine::Rect& got, const engine::Rect& want) {
        EXPECT_EQ(got, want) << "got " << describe(got) << ", want " << describe(want);
    }
};

// Goes through the factories by name and by frame in one table. Each row holds the sprite made and
// the content size its frame must give, so a new kind needs a row here and a higher child count at
// the end.
TEST_F(RaceSprites, FactoriesMakeTheirClassFromTheFrameWithNothingMissing) {
    engine::RefPtr<engine::Node> holder = engine::Node::create();
    struct Made {
        RKBasicSprite* sprite;
        float w, h;
    } made[] = {
        {DropGood::DropGoodWithSpriteFrameName("zhadan_01.png"), 110, 90},
        {DropGood::DropGoodWithSpriteFrame(engine::SpriteFrameCache::shared().findFrame("rock01.png")), 90, 90},
        {Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png"), 50, 50},
        {Money::MoneyWithSpriteFrame(engine::SpriteFrameCache::shared().findFrame("diamond_green.png")), 50, 50},
        {Daoju::DaojuWithSpriteFrameName("hudun_01.png"), 70, 70},
        {Daoju::DaojuWithSpriteFrame(engine::SpriteFrameCache::shared().findFrame("jinzhuan_01.png")), 70, 50},
        {Qizi::QiziWithSpriteFrameName("qizi1_01.png"), 40, 200},
        {Crow::CrowWithSpriteFrameName("zidan01.png"), 30, 30},
        {Bullet::BulletWithSpriteFrameName("zidan04.png"), 30, 30},
        {Platform::platformWithSpriteFrameName("bramvelx7.png"), 82, 133},
        {Hero::HeroWithSpriteFrameName("bramvelx0.png"), 82, 133},
    };
    for (const Made& m : made) {
        ASSERT_NE(m.sprite, nullptr);
        // The holder takes its own reference to the sprite. That reference is what the tick and
        // the child count at the end put to the test.
        holder->addChild(m.sprite);
        EXPECT_EQ(m.sprite->inited, 1) << m.sprite->frameName();
        EXPECT_EQ(m.sprite->getContentSize(), engine::Size(m.w, m.h)) << m.sprite->frameName();
        EXPECT_EQ(m.sprite->getTag(), engine::kNoTag) << "the creator sets the kind";
    }
    // Read after the whole table, so a single frame name that could not be found in any row fails
    // it.
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
    // Owned by the engine: the holder keeps them past the pool's drain.
    tick();
    EXPECT_EQ(holder->getChildrenCount(), 11);
}

// A factory given an unknown name, a null frame or a null name still returns an object, with
// inited 0. Callers must therefore look at inited, since a null check tells them nothing.
TEST_F(RaceSprites, MissingFrameGivesAnEmptySpriteNotNull) {
    Money* m = Money::MoneyWithSpriteFrameName("no_such_coin.png");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->inited, 0);
    EXPECT_EQ(m->getContentSize(), engine::Size(0, 0));
    // With no content size and no position set, the box collapses to zero at the origin.
    EXPECT_EQ(m->getRect(), engine::Rect(0, 0, 0, 0));
    // The failed lookup leaves two traces: the name in the set of missing files and a line in the
    // log. The empty set expected by the test above relies on the first.
    EXPECT_TRUE(engine::FileUtils::shared().missing().count("no_such_coin.png"));
    EXPECT_TRUE(logged("Money: no frame no_such_coin.png"));

    Daoju* d = Daoju::DaojuWithSpriteFrame(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->inited, 0);
    EXPECT_TRUE(d->isActive);
    Hero* h = Hero::HeroWithSpriteFrameName(nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->inited, 0);
}

// Pins the state an object has before anyone places it. Lane -1 marks an object not yet put in a
// lane, which cannot be mistaken for lane 0, a real one.
TEST_F(RaceSprites, LanesNobodySetAreMinusOneAndNewObjectsStartClean) {
    DropGood* o = DropGood::DropGoodWithSpriteFrameName("rock02.png");
    Money* m = Money::MoneyWithSpriteFrameName("diamond_purple.png");
    Daoju* d = Daoju::DaojuWithSpriteFrameName("yaoping_01.png");
    Qizi* q = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
    Platform* p = Platform::platformWithSpriteFrameName("bramvelx6.png");
    Hero* h = Hero::HeroWithSpriteFrameName("bramvelx0.png");
    EXPECT_EQ(o->lane, -1);
    EXPECT_EQ(m->lane, -1);
    EXPECT_EQ(d->lane, -1);
    EXPECT_EQ(q->lane, -1);
    EXPECT_EQ(p->lane, -1);
    // The hero is the exception and starts in lane 2, not at -1.
    EXPECT_EQ(h->lane, 2);

    EXPECT_FALSE(o->isWarned || o->isBroken || o->isHit);
    EXPECT_TRUE(d->isActive);
    EXPECT_FALSE(q->isJudged);
    EXPECT_EQ(q->isLeftPole, 0);
    EXPECT_FALSE(q->partner);
    EXPECT_EQ(Crow::CrowWithSpriteFrameName("zidan03.png")->kind, 0);
    EXPECT_EQ(Bullet::BulletWithSpriteFrameName("zidan03.png")->getSpeed(), 12);
    EXPECT_FALSE(p->isExploded || p->isOvertaking || p->isArmed || p->isPushed);
    EXPECT_EQ(p->gunState, 0);
}

// Obstacle boxes: the kind's size centred on the position, lower trim cut.
struct ObstacleBoxCase {
    int tag;
    engine::Rect box;  // for an obstacle at (200, 300)
};

// Joins the fixture with the parameter interface, so the frames are loaded afresh for each case.
class ObstacleBox : public RaceSprites, public ::testing::WithParamInterface<ObstacleBoxCase> {};

// Measures the same obstacle twice, before and after scaling and turning it, against one expected
// box. The frame is the same in all cases, so a different box can only come from the tag.
TEST_P(ObstacleBox, ComesFromPositionAndKindNeverFromScaleOrRotation) {
    const ObstacleBoxCase& c = GetParam();
    DropGood* o = DropGood::DropGoodWithSpriteFrameName("zhadan_01.png");
    o->setTag(c.tag);
    o->setPosition(200, 300);
    expectRect(o->getRect(), c.box);
    o->setScale(1.5f);
    o->setRotation(30);
    expectRect(o->getRect(), c.box);
}

// For the mine, x is 200 - 110 / 2 = 145, and y runs from 265 to 345. For the rocks, x is 200 - 90
// / 2 = 155, and y runs from 311 to 345. Both tops lie 45 above the centre, half of the height 90,
// and only the bottom trim differs. Other tags keep the position with a zero size.
INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleBox,
                         ::testing::Values(ObstacleBoxCase{501, {145, 265, 110, 80}},  // mine: 35 below centre to top
                                           ObstacleBoxCase{502, {155, 311, 90, 34}},   // rocks: 11 above centre to top
                                           ObstacleBoxCase{500, {200, 300, 0, 0}},     // no obstacle kind: empty
                                           ObstacleBoxCase{-1, {200, 300, 0, 0}}), CaseName());

TEST_F(RaceSprites, PickupBoxesAreTheUnscaledContentCentredOnThePosition) {
    Money* m = Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png");  // 50 x 50
    Daoju* d = Daoju::DaojuWithSpriteFrameName("jinzhuan_01.png");       // 70 x 50
    m->setPosition(110, 500);
    d->setPosition(430, 20);
    // The casts give the list one element type, since a braced list cannot mix Money and Daoju
    // pointers.
    for (RKBasicSprite* s : {static_cast<RKBasicSprite*>(m), static_cast<RKBasicSprite*>(d)}) {
        s->setScale(1.5f);
        s->setRotation(45);
    }
    // Half the unscaled size is taken from the position: 110 - 25 = 85 and 500 - 25 = 475 for the
    // coin, 430 - 35 = 395 and 20 - 25 = -5 for the item. A box may reach below zero, it is not
    // clipped to the screen.
    expectRect(m->getRect(), {85, 475, 50, 50});
    expectRect(d->getRect(), {395, -5, 70, 50});
}

// setHp takes a signed change and adds it to hp, so damage is passed as a negative number. The
// first change that uses up the points breaks and hides the obstacle, and hp stops at 0.
TEST_F(RaceSprites, ObstacleBreaksOnceWhenItsHitPointsRunOut) {
    DropGood* o = DropGood::DropGoodWithSpriteFrameName("zhadan_01.png");
    o->setTag(501);
    o->setType(501);
    EXPECT_EQ(o->getAttack(), 50);
    EXPECT_EQ(o->hp, 10);

    o->setHp(-7);  // 10 - 7 = 3: still whole
    EXPECT_FALSE(o->isBroken);
    EXPECT_TRUE(o->isVisible());
    o->setHp(-7);  // 3 - 7 < 0: broken
    EXPECT_TRUE(o->isBroken);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->hp, 0);

    // Shown again by hand, so that a second break would be seen as the sprite hiding once more.
    o->setVisible(true);  // a broken obstacle does not break (hide) again
    o->setHp(-7);
    EXPECT_TRUE(o->isVisible());

    DropGood* tough = DropGood::DropGoodWithSpriteFrameName("rock01.png");
    tough->setType(502);
    tough->setHp(-10);
    EXPECT_TRUE(tough->isBroken) << "damage 10 breaks at once";

    // Type 504 gets neither attack nor hit points, unlike 501 and 502 above.
    DropGood* other = DropGood::DropGoodWithSpriteFrameName("rock01.png");
    other->setType(504);
    EXPECT_EQ(other->attack, 0);
    EXPECT_EQ(other->hp, 0);
}

// The partner and topSprite members must own what they point to. Otherwise a pole whose partner
// was removed first would be left with a dangling pointer.
TEST_F(RaceSprites, QiziHoldsItsPartnerAndTopSpriteAlive) {
    Qizi* left = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
    engine::RefPtr<engine::Node> layer = engine::Node::create();
    layer->addChild(left);
    {
        // The raw pointer lives only in this block, so the checks below can reach the right pole
        // through left->partner alone.
        Qizi* right = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
        layer->addChild(right);
        left->partner = right;
        left->topSprite = engine::Sprite::createWithSpriteFrameName("BB02.png");
        layer->removeChild(right);  // the right pole leaves first
    }
    // Drains the pool, whose reference would otherwise keep both sprites alive and let the test
    // pass without any ownership by the pole. The top sprite never had a parent at all.
    tick();
    ASSERT_TRUE(left->partner);
    EXPECT_EQ(left->partner->getContentSize(), engine::Size(40, 200));
    EXPECT_EQ(left->topSprite->getContentSize(), engine::Size(30, 40));
}

// Bullets of a finished race must leave their layer, whoever fired them.
class BulletListsOfALastRace : public RaceSprites {
protected:
    // Puts n bullets both in a new layer and in the given list, as a race does when firing. The
    // layer is returned as a RefPtr because nothing else owns it once the pool is drained.
    engine::RefPtr<engine::Node> fill(engine::RefList<Bullet>& list, int n) {
        engine::RefPtr<engine::Node> layer = engine::Node::create();
        for (int i = 0; i < n; ++i) {
            Bullet* b = Bullet::BulletWithSpriteFrameName("zidan01.png");
            layer->addChild(b);
            list.add(b);
        }
        return layer;
    }
};

TEST_F(BulletListsOfALastRace, EmptyingRemovesEachBulletFromItsParent) {
    engine::RefPtr<engine::Node> heroLayer = fill(Hero::bulletArray, 3);
    engine::RefPtr<engine::Node> enemyLayer = fill(Platform::bulletArray, 2);
    Bullet* loose = Bullet::BulletWithSpriteFrameName("zidan01.png");  // in no layer
    // A bullet without a parent goes into the same list, so emptying must cope with having no
    // layer to remove it from.
    Hero::bulletArray.add(loose);
    tick();

    Hero::emptyBulletArray();
    EXPECT_TRUE(Hero::bulletArray.empty());
    EXPECT_EQ(heroLayer->getChildrenCount(), 0);
    // Two enemy bullets were listed and both must still be in their layer, since only the hero's
    // list has been emptied so far.
    EXPECT_EQ(enemyLayer->getChildrenCount(), 2) << "the enemies' list is separate";

    Platform::emptyBulletArray();
    EXPECT_TRUE(Platform::bulletArray.empty());
    EXPECT_EQ(enemyLayer->getChildrenCount(), 0);
    Hero::emptyBulletArray();  // emptying an empty list is harmless
    tick();
}

}  // namespace
