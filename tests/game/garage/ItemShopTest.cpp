// The item shop, driven as a player would: its opening, the purchases of
// every board with their payment, credit, record and board exchange, the
// random pack's two reveals, the guided first-run steps, back, and the start
// through the comic into the race.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "garage/BuyGood.h"
#include "EngineFixture.h"
#include "GarageFixture.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "garage/HeroType.h"
#include "garage/ScreenKit.h"
#include "app/Shop.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "base/Random.h"
#include "assets/AnimationSetLoader.h"
#include "app/StartAssets.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "frontend/donghuaScene.h"
#include "app/iTools.h"
#include "scene/LabelBMFont.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {
using engine::Vec2;

constexpr int kOpeningFrames = 90;  // boards 0..3 at rest and bobbing from here
constexpr int kExchangeFrames = 105;  // 1.75 s: the partner has come to rest

// A fresh player in a temporary data directory, the start-up assets loaded,
// the shop running with the tutorial over.
class ItemShopTest : public GarageFixture {
protected:
    BuyGood* shop = nullptr;

    void SetUp() override {
        GarageFixture::SetUp();
        iTools::isMusic2 = 1;
    }

    void openShop() {
        engine::Scene* scene = BuyGood::scene();
        ASSERT_EQ(scene->getChildrenCount(), 1);
        shop = dynamic_cast<BuyGood*>(scene->getChildren()[0]);
        ASSERT_NE(shop, nullptr);
        engine::Director::shared().runWithScene(scene);
    }
    void openAndSettle() {
        openShop();
        tick(kOpeningFrames);
    }
    // The record on disk read back into the statics.
    void reloadRecord() {
        Shop::resetProgressToDefaults();
        Shop::readFromRMS_isBuy(0);
    }
    engine::Layer* runningLayer() { return dynamic_cast<engine::Layer*>(GarageFixture::runningLayer()); }
    void expectAt(const engine::Node* n, Vec2 p) {
        EXPECT_NEAR(n->getPositionX(), p.x, 1e-3);
        EXPECT_NEAR(n->getPositionY(), p.y, 1e-3);
    }
    // A board bobs up to 4 points around its place.
    void expectBoardAt(int board, Vec2 p) {
        EXPECT_NEAR(shop->boardSprites[board]->getPositionX(), p.x, 1e-3) << board;
        EXPECT_NEAR(shop->boardSprites[board]->getPositionY(), p.y, 4) << board;
    }
    void expectNothingMissing() {
        std::string names;
        for (const auto& n : engine::FileUtils::shared().missing()) names += n + "; ";
        EXPECT_EQ(names, "");
    }
    void press(int board) { harness::pressMenuItem(shop->boardBuyItems[board]); }
    void guidedRun(int coins);
};

// ---- opening ---------------------------------------------------------------

TEST_F(ItemShopTest, OpensWithFourBoardsInPlaceThreeParkedAndTheHeldStock) {
    GameScene::daoju0Count = 3;  // held pack items do not show on board 0
    GameScene::daoju4Count = 2;
    GameScene::daoju9Count = 7;
    GameScene::daoju5Count = -1;  // a damaged count shows the grey icon
    openAndSettle();

    for (int b = 0; b < 4; ++b) expectBoardAt(b, BuyGood::restOf(b));
    for (int b = 4; b < 7; ++b) {
        expectBoardAt(b, BuyGood::parkingOf(b));
        EXPECT_EQ(shop->boardSprites[b]->getPositionX() < 0 || shop->boardSprites[b]->getPositionX() >= 540, true);
    }
    const char* prices[7] = {"500", "600", "50", "500", "600", "50", "0"};
    for (int b = 0; b < 7; ++b) EXPECT_EQ(shop->priceLabels[b]->getString(), prices[b]) << b;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shop->countLabels[k]->getString(), "0") << k;
    EXPECT_EQ(shop->countLabels[4]->getString(), "2");
    EXPECT_EQ(shop->countLabels[9]->getString(), "7");

    for (int k = 0; k < 10; ++k) {
        const bool held = k == 0 || k == 4 || k == 9;
        EXPECT_EQ(shop->colourIcons[k]->isVisible(), held) << k;
        EXPECT_EQ(shop->greyIcons[k]->isVisible(), !held) << k;
    }
    EXPECT_EQ(harness::findByTags(shop, {ScreenKit::kScreenMenuTag}), shop->mainMenu);
    EXPECT_EQ(BuyGood::heroMoney->getString(), "2000");
    // From the opening's end every board bobs, parked ones too: each slot shows a splash.
    tick(1);
    for (int b = 0; b < 7; ++b) EXPECT_EQ(shop->splashSprites[b]->getOpacity(), 255) << b;
    expectNothingMissing();
}

// ---- purchases ---------------------------------------------------------------

struct BoardCase {
    int board;
    int* counter;
    bool diamonds;
};

TEST_F(ItemShopTest, ExactPriceBuysOneMoreLeavesZeroAndWritesTheRecord_OneLessIsRefused) {
    const BoardCase cases[] = {
        {1, &GameScene::daoju4Count, false}, {2, &GameScene::daoju5Count, true}, {3, &GameScene::daoju6Count, false},
        {4, &GameScene::daoju7Count, false}, {5, &GameScene::daoju8Count, true},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.board);
        int& wallet = c.diamonds ? GameScene::baoshi : GameScene::moneys;
        const int price = BuyGood::itemPrice[c.board];

        // One less: only the click.
        std::filesystem::remove(dataDir / "good_rms");
        Shop::resetProgressToDefaults();
        GameScene::teacheIsOver = 1;
        GameScene::moneys = GameScene::baoshi = 0;
        wallet = price - 1;
        openAndSettle();
        if (c.board >= 4) {  // bring the parked board in through its partner
            GameScene::moneys = GameScene::baoshi = 1000;
            press(c.board - 3);
            tick(kExchangeFrames);
            GameScene::moneys = GameScene::baoshi = 0;
            wallet = price - 1;
            std::filesystem::remove(dataDir / "good_rms");
        }
        const int before = *c.counter;
        audio().clear();
        press(c.board);
        EXPECT_EQ(wallet, price - 1);
        EXPECT_EQ(*c.counter, before);
        EXPECT_FALSE(recordExists());
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/MouseClick.ogg"});

        // Exactly the price.
        wallet = price;
        press(c.board);
        EXPECT_EQ(wallet, 0);
        EXPECT_EQ(*c.counter, before + 1);
        EXPECT_EQ(shop->countLabels[c.board + 3]->getString(), std::to_string(before + 1));
        EXPECT_EQ((c.diamonds ? BuyGood::baoshiMoney : BuyGood::heroMoney)->getString(), "0");
        EXPECT_EQ(shop->boardBuyItems[c.board]->isEnabled(), !c.diamonds);
        reloadRecord();
        EXPECT_EQ(*c.counter, before + 1);
        EXPECT_EQ(wallet, 0);
        tick(1);
        EXPECT_TRUE(shop->colourIcons[c.board + 3]->isVisible());
    }
}

TEST_F(ItemShopTest, BuyingABoardSwapsItWithItsSlotPartnerAndBoardSixIsFreeAfterBoardThree) {
    GameScene::moneys = 500;
    openAndSettle();
    press(3);
    EXPECT_EQ(GameScene::moneys, 0);
    tick(35);  // 0.6 s after the press (whose frame ran the first step): still in place
    expectBoardAt(3, BuyGood::restOf(3));
    expectBoardAt(6, BuyGood::parkingOf(6));
    tick(19);  // 0.9 s: gone, the partner comes in
    expectBoardAt(3, BuyGood::parkingOf(3));
    EXPECT_LT(shop->boardSprites[6]->getPositionX(), BuyGood::parkingOf(6).x);
    tick(49);  // 1.73 s: at rest after its shake
    expectBoardAt(6, BuyGood::restOf(6));
    EXPECT_EQ(shop->boardBusy[6], 0);

    // Board 6 costs nothing, even with no coins.
    press(6);
    EXPECT_EQ(GameScene::daoju9Count, 1);
    EXPECT_EQ(GameScene::moneys, 0);
    tick(kExchangeFrames);
    expectBoardAt(3, BuyGood::restOf(3));
    expectBoardAt(6, BuyGood::parkingOf(6));
}

TEST_F(ItemShopTest, DiamondBoardKeepsTheDrawAndItsButtonStaysOffUntilItComesBack) {
    GameScene::baoshi = 100;
    openAndSettle();
    shop->pendingDraw = 2;
    press(2);
    EXPECT_EQ(GameScene::baoshi, 50);
    EXPECT_EQ(GameScene::moneys, 2000);
    EXPECT_EQ(shop->pendingDraw, 2);
    tick(kExchangeFrames);
    EXPECT_TRUE(shop->boardBuyItems[5]->isEnabled());
    press(5);
    tick(kExchangeFrames);
    EXPECT_EQ(GameScene::daoju8Count, 1);
    EXPECT_TRUE(shop->boardBuyItems[2]->isEnabled());
    expectBoardAt(2, BuyGood::restOf(2));
}

TEST_F(ItemShopTest, ASecondPressBeforeTheBoardLeftBuysAgain) {
    openAndSettle();
    press(1);
    tick(10);
    press(1);
    EXPECT_EQ(GameScene::moneys, 800);
    EXPECT_EQ(GameScene::daoju4Count, 2);
    reloadRecord();
    EXPECT_EQ(GameScene::daoju4Count, 2);
    tick(kExchangeFrames);
    expectBoardAt(4, BuyGood::restOf(4));
    expectBoardAt(1, BuyGood::parkingOf(1));
}

// ---- random pack -------------------------------------------------------------

TEST_F(ItemShopTest, FirstPackIsRevealedAtOnceTheSecondWhenBoardZeroComesBack) {
    openAndSettle();
    press(0);
    const int first = shop->pendingDraw;
    ASSERT_GE(first, 0);
    ASSERT_LE(first, 3);
    EXPECT_EQ(*BuyGood::stockCounter(first), 1);
    EXPECT_EQ(GameScene::moneys, 1500);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shop->countLabels[k]->isVisible(), k == first) << k;
    const char* titles[4] = {"break_30%.png", "coin_20%.png", "time_20%.png", "bullet_20%.png"};
    EXPECT_EQ(shop->packTitleSprite->frameName(), titles[first]);
    EXPECT_TRUE(shop->packFrameSprite->isVisible());
    EXPECT_EQ(shop->packState, 0);
    tick(60);

    // The second: paid now, the button off, credited 1.7 s later.
    press(0);
    EXPECT_EQ(GameScene::moneys, 1000);
    EXPECT_FALSE(shop->boardBuyItems[0]->isEnabled());
    int total = 0;
    for (int k = 0; k < 4; ++k) total += *BuyGood::stockCounter(k);
    EXPECT_EQ(total, 1);
    tick(40);
    // Another coin board pressed meanwhile draws again; the reveal takes the new draw.
    press(1);
    const int second = shop->pendingDraw;
    tick(70);
    EXPECT_EQ(*BuyGood::stockCounter(second), second == first ? 2 : 1);
    EXPECT_TRUE(shop->boardBuyItems[0]->isEnabled());
    EXPECT_EQ(shop->packTitleSprite->frameName(), titles[second]);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shop->countLabels[k]->getString(), std::to_string(*BuyGood::stockCounter(k)));
    expectBoardAt(0, BuyGood::restOf(0));
    // The delayed credit is on disk too.
    reloadRecord();
    EXPECT_EQ(*BuyGood::stockCounter(second), second == first ? 2 : 1);
    EXPECT_EQ(GameScene::moneys, 400);
}

TEST_F(ItemShopTest, LeavingBeforeTheDelayedRevealStillCreditsThePaidPack) {
    openAndSettle();
    press(0);
    tick(5);
    press(0);
    harness::backKey();
    int total = 0;
    for (int k = 0; k < 4; ++k) total += *BuyGood::stockCounter(k);
    EXPECT_EQ(total, 2);
    reloadRecord();
    total = 0;
    for (int k = 0; k < 4; ++k) total += *BuyGood::stockCounter(k);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(GameScene::moneys, 1000);
}

// ---- leaving -----------------------------------------------------------------

TEST_F(ItemShopTest, BackAndTheBackKeyFadeToTheBoatSelection) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        openAndSettle();
        audio().clear();
        if (key)
            harness::backKey();
        else
            harness::pressMenuItem(shop->backItem);
        EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/MouseClick.ogg"});
        EXPECT_TRUE(engine::Director::shared().isInTransition() ||
                    dynamic_cast<HeroType*>(runningLayer()) != nullptr);
        tick(8);
        EXPECT_NE(dynamic_cast<HeroType*>(runningLayer()), nullptr);
        // The gone screen's labels are no longer reachable through the statics.
        EXPECT_EQ(BuyGood::heroMoney, nullptr);
        EXPECT_EQ(BuyGood::baoshiMoney, nullptr);
    }
    expectNothingMissing();
}

TEST_F(ItemShopTest, StartClosesTheCurtainsOnceThenTheComicLeadsIntoTheRace) {
    GameScene::levelID = 3;
    openAndSettle();
    engine::AudioEngine::shared().playBackgroundMusic("Sound/bgmusic.mp3", true);
    audio().clear();
    expectNothingMissing();
    harness::pressMenuItem(shop->startItem);
    EXPECT_EQ(GameScene::levelID, 0);
    EXPECT_FALSE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"Sound/carsure2.ogg"});
    ASSERT_NE(shop->curtainLeft, nullptr);
    // Neither start, back nor the Back key responds any more.
    harness::tap(harness::worldCentre(shop->startItem));
    harness::tap(harness::worldCentre(shop->backItem));
    harness::backKey();
    EXPECT_EQ(shop->startItem->activationCount(), 1u);
    EXPECT_EQ(shop->backItem->activationCount(), 0u);
    tick(23);  // the curtains meet 30 frames after the press, counting the taps' frames
    EXPECT_NEAR(shop->curtainLeft->getPositionX(), -270, 10);
    EXPECT_NEAR(shop->curtainRight->getPositionX(), 270, 10);
    EXPECT_EQ(runningLayer(), shop);
    tick(1);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    ASSERT_NE(dynamic_cast<donghuaScene*>(runningLayer()), nullptr);

    // The comic and the loading screen run on their own into the race.
    GameScene::gameLayer = nullptr;
    for (int i = 0; i < 60 * 40 && !GameScene::gameLayer; ++i) tick(1);
    ASSERT_NE(GameScene::gameLayer, nullptr);
    EXPECT_EQ(GameScene::levelID, 0);
}

// ---- guided first run ----------------------------------------------------------

// Start, back, the buy buttons and the Back key stay dead; the guided buy
// (paid or not) leads to the guided start, which starts the race.
void ItemShopTest::guidedRun(int coins) {
    GameScene::teacheIsOver = 0;
    GameScene::moneys = coins;
    openShop();
    tick(24);  // the guide layer pops at 0.4 s
    ASSERT_NE(shop->guideLayer, nullptr);
    EXPECT_EQ(shop->guideBuyItem, nullptr);
    tick(31);
    ASSERT_NE(shop->guideBuyItem, nullptr);
    ASSERT_NE(shop->guideHand, nullptr);
    expectAt(shop->guideBuyItem, Vec2(375, 698));
    EXPECT_FALSE(shop->boardBuyItems[0]->isVisible());
    tick(kOpeningFrames);

    harness::tap(harness::worldCentre(shop->startItem));
    harness::tap(harness::worldCentre(shop->backItem));
    harness::tap(harness::worldCentre(shop->boardBuyItems[1]));
    harness::backKey();
    EXPECT_EQ(shop->startItem->activationCount() + shop->backItem->activationCount() +
                  shop->boardBuyItems[1]->activationCount(),
              0u);
    EXPECT_EQ(runningLayer(), shop);

    harness::pressMenuItem(shop->guideBuyItem);
    int total = 0;
    for (int k = 0; k < 4; ++k) total += *BuyGood::stockCounter(k);
    EXPECT_EQ(total, coins >= 500 ? 1 : 0);
    EXPECT_EQ(GameScene::moneys, coins >= 500 ? coins - 500 : coins);
    EXPECT_FALSE(shop->guideBuyItem->isVisible());
    EXPECT_TRUE(shop->boardBuyItems[0]->isVisible());
    EXPECT_FALSE(shop->boardBuyItems[0]->isEnabled());
    tick(31);
    ASSERT_NE(shop->guideStartItem, nullptr);
    EXPECT_FALSE(shop->startItem->isVisible());
    expectAt(shop->guideHand, Vec2(274, 46));
    expectNothingMissing();
    harness::pressMenuItem(shop->guideStartItem);
    EXPECT_FALSE(shop->guideHand->isVisible());
    tick(31);
    EXPECT_NE(dynamic_cast<donghuaScene*>(runningLayer()), nullptr);
}

TEST_F(ItemShopTest, TutorialGuidesOnePackAndTheStart) { guidedRun(2000); }

TEST_F(ItemShopTest, TutorialGuidedBuyWithoutTheCoinsStillLeadsToTheStart) { guidedRun(499); }

}  // namespace
