// The player's boat: stats from the selected boat's levels, the HP rule
// with defence and its bar, the collision box, the explosion, and records
// whose boat type or levels are out of range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "EngineFixture.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "garage/HeroType.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/FileUtils.h"
#include "app/iTools.h"
#include "scene/Scene.h"
#include "CaseName.h"

namespace {

// The levels of a player without a record: boat 0 all 2 ... boats 4, 5 all 6.
const int kInitialLevels[6] = {2, 3, 4, 5, 6, 6};

// Restores the boat statics every test changes.
class HeroFixture : public EngineFixture {
protected:
    // The statics are saved before anything overwrites them and before the asserts below. A failed
    // assert here skips the test body but TearDown still runs, and it must then find valid copies.
    void SetUp() override {
        EngineFixture::SetUp();
        // The copy takes its size from savedDps_, so that array must keep the same shape as
        // HeroType::dps.
        std::memcpy(savedDps_, HeroType::dps, sizeof savedDps_);
        savedType_ = HeroType::heroType;
        savedSound_ = iTools::isSound0;
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 5; ++c) HeroType::dps[b][c] = kInitialLevels[b];
        HeroType::heroType = 0;
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist"));
        ASSERT_TRUE(engine::AnimationSetLoader::shared().loadSet("race_sprites.xml"));
    }
    // Puts back what SetUp saved, so that boats and sound settings do not carry over into other
    // tests of the same program.
    void TearDown() override {
        std::memcpy(HeroType::dps, savedDps_, sizeof savedDps_);
        HeroType::heroType = savedType_;
        iTools::isSound0 = savedSound_;
        EngineFixture::TearDown();
    }
    // The type goes through the static because the boat reads it while it is being built. It is
    // passed on unchecked, which lets the damaged-record tests hand in any int.
    Hero* build(int type) {
        HeroType::heroType = type;
        return Hero::HeroWithSpriteFrameName("bramvelx0.png");
    }
    // An HP bar as race set-up makes it, with a texture origin to keep.
    static engine::Sprite* makeBar() {
        engine::Sprite* bar = engine::Sprite::create("bloody.png");
        // The origin is not zero on purpose: code that rebuilt the rectangle from (0, 0) when
        // changing the width would be noticed. 220 is the width at full HP.
        bar->setTextureRect(engine::Rect(3, 4, 220, 16));
        return bar;
    }

private:
    int savedDps_[6][5];
    int savedType_ = 0;
    unsigned char savedSound_ = 0;
};

struct StatsCase {
    // The speed cap and the scene's speed limits have no fields of their own, as the test derives
    // them from cruise.
    int type;
    int attackPower;
    float maxBlood;
    int defence;
    float cruise;
};

// The suite runs with the initial levels from HeroFixture, so the expected numbers below depend on
// kInitialLevels.
class HeroStats : public HeroFixture, public ::testing::WithParamInterface<StatsCase> {};

TEST_P(HeroStats, FollowFromTheSelectedBoatsLevels) {
    const StatsCase& c = GetParam();
    // Set to true first, so that the check below proves that building a boat clears it.
    Hero::isOver = true;
    // Boat 0 has level 2 throughout: attack 2 + 5 = 7, HP 2 x 100 + 200 = 400, defence 2, cruise 2
    // x 20 + 300 = 340 and cap 680.
    Hero* h = build(c.type);
    EXPECT_EQ(h->boatType, c.type);
    EXPECT_EQ(h->attackPower, c.attackPower);
    EXPECT_EQ(Hero::maxBlood, c.maxBlood);
    EXPECT_EQ(h->blood, c.maxBlood);
    EXPECT_EQ(h->showBlood, c.maxBlood);
    EXPECT_EQ(h->defence, c.defence);
    EXPECT_EQ(h->cruiseSpeed, c.cruise);
    EXPECT_EQ(h->speedCap, 2 * c.cruise);
    // Building the boat also sets the scene's static speeds: the current speed and its present
    // maximum start at cruise, the absolute maximum at twice that.
    EXPECT_EQ(GameScene::carSpeed, c.cruise);
    EXPECT_EQ(GameScene::carSpeedMax, c.cruise);
    EXPECT_EQ(GameScene::maxCarSpeed, 2 * c.cruise);
    EXPECT_FALSE(Hero::isOver) << "a new boat clears it";
    EXPECT_EQ(h->lane, 2);
    // The remainder is 1. A random draw added anywhere before this one in building the boat would
    // change the result.
    EXPECT_EQ(h->gunIndex, 851401618 % 3) << "the first draw of a fresh generator";

    h->setPosition(270, 200);
    // The box is 82 x 133 and centred on the position: 270 - 41 = 229 and 200 - 66.5 = 133.5.
    EXPECT_EQ(h->getRect(), engine::Rect(229, 133.5f, 82, 133)) << "every boat has the same box";
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

// attack + 5, hull x 100 + 200, defence, speed x 20 + 300.
INSTANTIATE_TEST_SUITE_P(InitialLevels, HeroStats,
                         ::testing::Values(StatsCase{0, 7, 400, 2, 340}, StatsCase{1, 8, 500, 3, 360},
                                           StatsCase{2, 9, 600, 4, 380}, StatsCase{3, 10, 700, 5, 400},
                                           StatsCase{4, 11, 800, 6, 420}, StatsCase{5, 11, 800, 6, 420}), CaseName());

TEST_F(HeroFixture, ColumnsAreReadSeparatelyAndHandlingIsNotRead) {
    // Each column holds a different value, so swapped columns would show: 1 + 5 = 6, 7 x 100 + 200
    // = 900, defence 3, 10 x 20 + 300 = 500. The -500 for handling would be out of range if it
    // were read, and the missing log line shows that it is not.
    int row[5] = {1, 7, 3, 10, -500};
    std::memcpy(HeroType::dps[3], row, sizeof row);
    Hero* h = build(3);
    EXPECT_EQ(h->attackPower, 6);
    EXPECT_EQ(Hero::maxBlood, 900);
    EXPECT_EQ(h->defence, 3);
    EXPECT_EQ(h->cruiseSpeed, 500);
    EXPECT_FALSE(logged("handling"));
}

// Boat 2: defence 4, 600 HP.
struct HpCase {
    float start;
    // Negative is a hit, which defence reduces; positive is a heal, which it does not.
    float change;
    float expected;
};

class HeroHp : public HeroFixture, public ::testing::WithParamInterface<HpCase> {};

// A hit costs its size less the defence, but at least 0.2 HP, and the result is held between 0 and
// the maximum. For example, 50 - 4 = 46 takes 600 to 554, while a hit of 3 would come out negative
// and costs 0.2 instead.
TEST_P(HeroHp, HitsCostAtLeastAFifthAndHpStaysInRange) {
    const HpCase& c = GetParam();
    Hero* h = build(2);
    // The test holds its own reference, so the bar is still there for the checks below.
    engine::RefPtr<engine::Sprite> bar = makeBar();
    h->hpBar = bar.get();
    h->blood = c.start;
    h->setBlood(c.change);
    EXPECT_NEAR(h->blood, c.expected, 1e-3);
    // Even a hit reduced to 0.2 marks the boat as hurt; a heal does not.
    EXPECT_EQ(h->isHurt, c.change < 0);
    const engine::Rect r = bar->getTextureRect();
    // The width is the share of HP left: 554 of 600 gives about 203 of the 220 points.
    EXPECT_NEAR(r.size.width, c.expected / 600 * 220, 1e-3);
    EXPECT_EQ(r.origin, engine::Vec2(3, 4));
    EXPECT_EQ(r.size.height, 16);
    // The content size has to follow the cut rectangle, or layout would go on using the old width.
    EXPECT_EQ(bar->getContentSize().width, r.size.width);
}

INSTANTIATE_TEST_SUITE_P(Defence4, HeroHp,
                         ::testing::Values(HpCase{600, -3, 599.8f},    // smaller than the defence
                                           HpCase{600, -4, 599.8f},    // equal to it
                                           HpCase{600, -4.5f, 599.5f}, // just above it
                                           HpCase{600, -50, 554},      // 46 after the defence
                                           HpCase{600, 10, 600},       // no heal above the maximum
                                           HpCase{100, 0.4f, 100.4f},  // heals are applied unchanged
                                           HpCase{300, -1000, 0},      // never below 0: a bar of width 0
                                           HpCase{0.1f, -3, 0}), CaseName());

TEST_F(HeroFixture, HugeHitOnAThreeHundredHpBoatLeavesAnEmptyBar) {
    // Hull level 1 gives 1 x 100 + 200 = 300 HP. The hit of 1000 still costs 998 after a defence
    // of 2, far more than the boat has.
    HeroType::dps[0][1] = 1;
    Hero* h = build(0);
    ASSERT_EQ(Hero::maxBlood, 300);
    h->hpBar = makeBar();
    h->setBlood(-1000);
    EXPECT_EQ(h->blood, 0);
    EXPECT_EQ(h->hpBar->getTextureRect().size.width, 0);
    EXPECT_EQ(h->hpBar->getContentSize().width, 0);
}

TEST_F(HeroFixture, HitAtZeroHpEndsTheBlinkAndShowsTheBoat) {
    Hero* h = build(1);
    // This hit takes the boat to 0 HP. No HP bar is attached in this test, so setBlood also has to
    // work without one.
    h->setBlood(-100000);
    // The blink is switched on after the fatal hit, in its hidden phase, so the next hit alone has
    // to end it. Otherwise the boat could stay invisible while it is destroyed.
    h->isHitFlash = true;
    h->hitFlashFrames = 30;
    h->setVisible(false);
    h->setBlood(-5);
    EXPECT_TRUE(h->isVisible());
    EXPECT_FALSE(h->isHitFlash);
    EXPECT_EQ(h->hitFlashFrames, 0);

    // Above 0 HP a hit leaves the blink running.
    Hero* alive = build(1);
    alive->isHitFlash = true;
    alive->hitFlashFrames = 30;
    alive->setVisible(false);
    // With 500 HP and defence 3 this costs 2 HP, so the boat is well above 0 and the blink keeps
    // control of its visibility.
    alive->setBlood(-5);
    EXPECT_FALSE(alive->isVisible());
    EXPECT_TRUE(alive->isHitFlash);
}

// A damaged record: any boat type and any level builds a usable boat.
struct DamagedCase {
    int type;
    // Written to every column of every boat, so the case does not depend on which row the bounded
    // type selects.
    int level;
    int boat;         // the boat actually built
    int attackPower;  // from the bounded level
    float maxBlood;
};

class HeroDamagedRecord : public HeroFixture, public ::testing::WithParamInterface<DamagedCase> {};

// Types are bounded to 0 to 5 and levels to 0 to 99. Level 100 or INT_MAX gives attack 99 + 5 =
// 104 and HP 99 x 100 + 200 = 10100; a negative level gives 5 and 200. Bounding has to come before
// the sums, since INT_MAX + 5 would overflow.
TEST_P(HeroDamagedRecord, BoundsTypeAndLevelsAndLogsThem) {
    const DamagedCase& c = GetParam();
    for (int b = 0; b < 6; ++b)
        for (int col = 0; col < 5; ++col) HeroType::dps[b][col] = c.level;
    Hero* h = build(c.type);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->boatType, c.boat);
    EXPECT_EQ(h->attackPower, c.attackPower);
    EXPECT_EQ(Hero::maxBlood, c.maxBlood);
    // The bar width divides by this value, so zero would give a width that is not finite.
    EXPECT_GT(Hero::maxBlood, 0);
    h->setPosition(0, 0);
    EXPECT_EQ(h->getRect(), engine::Rect(-41, -66.5f, 82, 133));
    h->hpBar = makeBar();
    h->setBlood(-50);
    EXPECT_TRUE(std::isfinite(h->hpBar->getTextureRect().size.width));
    // Every case has a type or a level out of range, so a log line is expected in each. A case
    // with both in range would fail here.
    EXPECT_TRUE(logged("Hero:"));
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, HeroDamagedRecord,
                         ::testing::Values(DamagedCase{-1, 2, 0, 7, 400}, DamagedCase{6, 6, 5, 11, 800},
                                           DamagedCase{1000, INT_MAX, 5, 104, 10100},
                                           DamagedCase{INT_MIN, INT_MIN, 0, 5, 200},
                                           DamagedCase{2, -3, 2, 5, 200}, DamagedCase{3, 100, 3, 104, 10100}), CaseName());

class HeroExplosion : public HeroFixture {
protected:
    // The boat is put into a running scene so that tick() drives its actions. The second child is
    // there to show whether the end of the explosion pauses the boat's children.
    void SetUp() override {
        HeroFixture::SetUp();
        engine::AudioEngine::shared().setBackend(nullptr);
        scene_ = runEmptyScene();
        boat_ = build(0);
        scene_->addChild(boat_);
        other_ = engine::Sprite::createWithSpriteFrameName("gunfire (1).png");
        boat_->addChild(other_);
    }
    // The recorder is dereferenced without a check, so it must exist by the time a test calls
    // this.
    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::shared().recording(); }
    engine::Scene* scene_ = nullptr;
    Hero* boat_ = nullptr;
    engine::Sprite* other_ = nullptr;
};

TEST_F(HeroExplosion, PlaysOnTheBoatThenPausesItsChildren) {
    iTools::isSound0 = 1;
    boat_->explode();
    ASSERT_TRUE(boat_->explosionSprite);
    EXPECT_EQ(boat_->explosionSprite->getParent(), boat_);
    // Half of the 82 x 133 box, in the boat's own coordinates, which puts the explosion at its
    // centre.
    EXPECT_EQ(boat_->explosionSprite->getPosition(), engine::Vec2(41, 66.5f));
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/baozha1.ogg"});

    // 20 frames are 0.33 s of an animation that lasts 9 x 0.08 = 0.72 s.
    tick(20);
    ASSERT_TRUE(boat_->explosionSprite) << "still playing";
    EXPECT_FALSE(other_->isPaused());
    tick(40);  // 9 frames of 0.08 s end within 44 frames
    // The pointer is cleared when the sprite is removed, so it can be tested to see whether an
    // explosion is still playing.
    EXPECT_FALSE(boat_->explosionSprite);
    EXPECT_EQ(boat_->getChildrenCount(), 1);
    // The pause comes at the end of the explosion, not at its start: the same child was still
    // running at frame 20.
    EXPECT_TRUE(other_->isPaused());
    EXPECT_FALSE(boat_->isPaused()) << "the boat's own work goes on";
    const auto& missing = engine::FileUtils::shared().missing();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : *missing.begin());
}

TEST_F(HeroExplosion, IsSilentWithSoundOffAndASecondOneReplacesTheFirst) {
    iTools::isSound0 = 0;
    boat_->explode();
    tick(10);
    // The second call comes while the first explosion is still playing and must remove it, or the
    // boat would have three children.
    boat_->explode();
    EXPECT_TRUE(audio().effectsPlayed().empty());
    EXPECT_EQ(boat_->getChildrenCount(), 2) << "one explosion and the other child";
    // Counted from the second explosion, 60 frames cover its whole 0.72 s.
    tick(60);
    EXPECT_EQ(boat_->getChildrenCount(), 1);
    EXPECT_TRUE(other_->isPaused());
}

}  // namespace
