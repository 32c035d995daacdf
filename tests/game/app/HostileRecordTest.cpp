// A hostile progress record (counters at the int's limits, negative, random)
// driven through every garage purchase and through a race that catches
// coins, items and flag gates: no sum overflows (the sanitizer build aborts
// on one; a plain build would wrap), nothing that pays goes below 0, and the
// record on disk keeps its 132 slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordFile.h"
#include "app/Shop.h"
#include "app/iTools.h"
#include "audio/AudioEngine.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "frontend/Chengjiu.h"
#include "garage/HeroType.h"
#include "race/Daoju.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "race/MainScene.h"
#include "race/Money.h"
#include "race/Qizi.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"

namespace {

// Slots that hold counters (coins, diamonds, scores, levels, item stock,
// days); the flags around them keep a fresh player's values.
constexpr int kCounterSlots[] = {0,  1,  2,  11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                 45, 46, 47, 48, 49, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 109, 129};
constexpr int kRecordBytes = 4 * Shop::kSlotCount;

enum class Fill { Value, RandomCounters, RandomEverything };
struct HostileCase {
    const char* name;
    Fill fill;
    int value;
};
const HostileCase kCases[] = {
    {"CountersAtMax", Fill::Value, INT_MAX},
    {"CountersOneBelowMax", Fill::Value, INT_MAX - 1},
    {"CountersAtMin", Fill::Value, INT_MIN},
    {"CountersMinusOne", Fill::Value, -1},
    {"CountersRandom", Fill::RandomCounters, 0},
    {"EverySlotRandom", Fill::RandomEverything, 0},
};

template <class L>
L* layerOf(engine::Scene* scene) {
    for (engine::Node* n : scene ? scene->getChildren() : std::vector<engine::Node*>{})
        if (auto* l = dynamic_cast<L*>(n)) return l;
    return nullptr;
}

class HostileRecord : public EngineFixture, public testing::WithParamInterface<HostileCase> {
protected:
    std::filesystem::path dataDir;
    std::vector<int> before;

    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("hostile");
        Shop::resetProgressToDefaults();
        engine::AudioEngine::shared().setBackend(nullptr);
        iTools::isSound0 = 1;
        iTools::isMusic2 = 0;
        HeroType::heroType = 0;
        loadStartAssets();
        writeHostileRecord(GetParam());
        Shop::readFromRMS_isBuy(0);
        GameScene::teacheIsOver = 1;  // the guided screens are tested elsewhere
        for (int n = 0; n < Shop::kSlotCount; ++n) before.push_back(Shop::slot(n));
    }
    void TearDown() override {
        HeroType::heroType = 0;
        Shop::resetProgressToDefaults();
        EngineFixture::TearDown();
    }

    void writeHostileRecord(const HostileCase& c) {
        std::mt19937 rng(20261226);
        std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
        std::vector<int32_t> slots;
        for (int n = 0; n < Shop::kSlotCount; ++n) slots.push_back(Shop::slot(n));
        if (c.fill == Fill::RandomEverything) {
            for (int& v : slots) v = any(rng);
        } else {
            for (int n : kCounterSlots) slots[n] = c.fill == Fill::Value ? c.value : any(rng);
        }
        writeRecordFile(dataDir / "good_rms", slots);
    }

    template <class L>
    L* open(engine::Scene* scene) {
        engine::Director::shared().runWithScene(scene);
        tick(120);
        L* screen = layerOf<L>(scene);
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // Every counter ends where a purchase may take it: coins and diamonds
    // never below 0 unless they started there (and then untouched), never
    // above where they started; what is bought only grows.
    void expectPurchasesPaidSafely() {
        for (int n : kCounterSlots) {
            const int was = before[n], now = Shop::slot(n);
            SCOPED_TRACE(testing::Message() << "slot " << n << " was " << was << ", now " << now);
            if (n == 1 || n == 19) {
                EXPECT_LE(now, was);
                EXPECT_TRUE(now >= 0 || now == was);
            } else if (n >= 20) {
                EXPECT_GE(now, was);
            }
        }
        EXPECT_EQ(std::filesystem::file_size(dataDir / "good_rms"), static_cast<uintmax_t>(kRecordBytes));
    }
};

TEST_P(HostileRecord, EveryGaragePurchasePaysWithoutOverflowOrGoingBelowZero) {
    // Boats: every chain, then the hidden panel's yes for the selected boat.
    HeroType* boats = open<HeroType>(HeroType::scene());
    ASSERT_NE(boats, nullptr);
    for (int b = 0; b < HeroType::kBoatCount; ++b) {
        boats->callbackBuyCar(boats->chainItems[b]);
        tick(HeroType::kPurchaseHoldFrames + 1);
        HeroType::heroType = b;
        boats->callbackYes(nullptr);
        tick(HeroType::kPurchaseHoldFrames + 1);
    }
    // Upgrades of every boat: each category singly, then the one-click.
    for (int b = 0; b < HeroType::kBoatCount; ++b) {
        HeroType::heroType = b;
        Build* upgrades = open<Build>(Build::scene());
        ASSERT_NE(upgrades, nullptr);
        for (int c = 0; c < Build::kCategories; ++c) {
            upgrades->callbackBuyCar(upgrades->categoryItems[c]);
            upgrades->buyZhuangbei(nullptr);
            upgrades->backCallback(nullptr);  // closes the view
        }
        upgrades->oneClickItem->activate();
        tick();
    }
    // The item shop: every board, twice.
    BuyGood* shop = open<BuyGood>(BuyGood::scene());
    ASSERT_NE(shop, nullptr);
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < BuyGood::kBoards; ++b) {
            shop->callbackBuyCar(shop->boardBuyItems[b]);
            tick(90);
        }
    }
    shop->backCallback(nullptr);
    tick(30);
    Shop::saveToRMS_isBuy(0);
    expectPurchasesPaidSafely();
}

// A race on the hostile record: coins, diamonds (in and out of the bonus
// mode), every kind of item and flag gates reach the boat, and every
// achievement's reward is paid; then the race ends and writes the record.
TEST_P(HostileRecord, ARaceThatCatchesEverythingNeverOverflows) {
    engine::SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist");
    engine::AnimationSetLoader::shared().loadSet("gonggong.xml");
    if (!engine::SpriteFrameCache::shared().isListLoaded("level1.plist")) GameScene::yicijiazai = false;
    GameScene::isDIanhua = 0;
    engine::Director::shared().runWithScene(MainScene::scene());
    GameScene* race = GameScene::gameLayer;
    ASSERT_NE(race, nullptr);
    for (int f = 0; f < 400 && GameScene::isDIanhua == 0; ++f) tick();
    Hero* boat = GameScene::bird0;
    Hero::maxBlood = 1e9f;  // nothing ends this race early
    boat->blood = boat->showBlood = 1e9f;
    for (int i = 0; i < 19; ++i) Chengjiu::isChengjiu[i] = GameScene::isxianshiChenjiu[i] = 1;

    const int coinTags[] = {Money::kCoin, Money::kGreenDiamond, Money::kPurpleDiamond};
    const int itemTags[] = {Daoju::kShield, Daoju::kComboTwo,     Daoju::kComboFive,
                            Daoju::kHeal,   Daoju::kWeaponCharge, Daoju::kGoldBrick};
    const char* const itemFrames[] = {"hudun_01.png",   "combo+2_01.png",  "combo+5_01.png",
                                      "yaoping_01.png", "Boss-gun_01.png", "jinzhuan_01.png"};
    for (int f = 0; f < 1200; ++f) {
        race->isBonusCoin = f >= 600;  // diamonds pay in the bonus mode
        const engine::Vec2 at = boat->getPosition();
        if (f % 5 == 0) {
            const int tag = coinTags[f / 5 % 3];
            Money* m = Money::MoneyWithSpriteFrameName(tag == Money::kCoin ? "jinbixuanzhuan_0.png"
                                                       : tag == Money::kGreenDiamond ? "diamond_green.png"
                                                                                    : "diamond_purple.png");
            race->addChild(m, 5, tag);
            m->setPosition(at);
            m->lane = boat->lane;
            race->moneyArray.add(m);
        }
        if (f % 20 == 0) {
            const int k = f / 20 % 6;
            Daoju* d = Daoju::DaojuWithSpriteFrameName(itemFrames[k]);
            race->addChild(d, 0, itemTags[k]);
            d->setPosition(at);
            d->lane = boat->lane;
            race->daojuArray.add(d);
        }
        if (f % 60 == 0) {  // a gate about the boat's lane, just ahead of it
            auto pole = [&](float x, int z) {
                Qizi* q = Qizi::QiziWithSpriteFrameName("qizi1_01.png");
                q->setAnchorPoint(engine::Vec2(0, 0));
                q->setPosition(x, at.y + 40);
                race->addChild(q, z);
                race->qiziArray.add(q);
                engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("dfg.png");
                q->addChild(top);
                q->topSprite = top;
                return q;
            };
            const int lane = std::max(0, boat->lane - 1);
            Qizi* left = pole(30.0f + 80 * lane, 1);
            left->isLeftPole = 1;
            left->lane = lane;
            left->partner = pole(190.0f + 80 * lane, 0);
        }
        tick();
    }
    EXPECT_GT(GameScene::levelMoney, 0) << "coins were caught";
    EXPECT_GT(GameScene::fenshu, 0) << "gates and combo items were taken";
    race->gameOver();
    tick(600);
    Shop::saveToRMS_isBuy(0);

    for (int n : {0, 1, 19, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89}) {
        const int was = before[n], now = Shop::slot(n);
        SCOPED_TRACE(testing::Message() << "slot " << n << " was " << was << ", now " << now);
        if (was >= 0) {
            EXPECT_GE(now, 0);
        }
        if (n == 1) {
            EXPECT_GE(now, was) << "a race only earns coins";
        }
    }
    EXPECT_GE(GameScene::levelMoney, 0);
    EXPECT_GE(GameScene::fenshu, 0);
    EXPECT_GE(GameScene::mingci, 0);
    EXPECT_EQ(std::filesystem::file_size(dataDir / "good_rms"), static_cast<uintmax_t>(kRecordBytes));
}

INSTANTIATE_TEST_SUITE_P(Records, HostileRecord, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

}  // namespace
