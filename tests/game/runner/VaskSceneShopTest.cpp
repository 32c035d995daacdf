// The runner shop: counters, purchases, the treasure box and its reward
// board, the pet's lock, and leaving by popping the scene.
#include <gtest/gtest.h>

#include <climits>

#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "runner/VaskSceneShop.h"
#include "scene/LabelAtlas.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

// Row numbers index buyItems and countLabels alike; the box's count label exists too but stays
// hidden.
constexpr int kPotion = 0, kBox = 1, kShield = 2, kPet = 3;
// The tests count 60 frames to a second, so 2 s is 120 ticks and the slide's 0.3 s is 18. Many
// waits add a frame so that the step following the end has run.
constexpr int kBoxFrames = 120;    // 2 s of opening
constexpr int kSlideFrames = 18;   // 0.3 s of the board's slide

// Purchases go through the shop's own menu items, and results are read from the store, the labels
// and the recorded sounds. The pointers belong to the latest openShop(); a test that resets the
// director has to open the shop again before using them.
class VaskSceneShopTest : public RunnerPlayFixture {
protected:
    VaskSceneShop* shop = nullptr;
    engine::Scene* under = nullptr;

    // The shop pushed over a scene of its own, as its callers do.
    void openShop() {
        // Leaving the shop pops its scene, so there must be one beneath to return to. It is kept
        // to be compared with the running scene afterwards.
        under = runEmptyScene();
        engine::Scene* scene = VaskSceneShop::getShopScene();
        ASSERT_EQ(scene->getChildrenCount(), 1);
        shop = dynamic_cast<VaskSceneShop*>(scene->getChildren()[0]);
        ASSERT_NE(shop, nullptr);
        engine::Director::shared().pushScene(scene);
        tick(1);
    }
    void buy(int row) { harness::pressMenuItem(shop->buyItems[row]); }
    std::string counter(int row) { return shop->countLabels[row]->getString(); }
    // The fallback matches a new player's purse, so a store without the key reads as 500 coins
    // here too.
    int coins() { return store().getInt("moneyCount", 500); }
    // This reads through shop and so needs its scene alive; once the shop has been left, compare
    // the running scene with under instead.
    bool shopIsRunning() { return engine::Director::shared().getRunningScene() == shop->getParent(); }
};

// The new player's 500 coins are below even the cheapest price, the box at 800, so all four rows
// must refuse.
TEST_F(VaskSceneShopTest, AFreshStoreShowsItsDefaultsAndANewPlayerCanBuyNothing) {
    openShop();
    EXPECT_EQ(shop->coinLabel->getString(), "500");
    EXPECT_EQ(counter(0), "0");
    EXPECT_EQ(counter(2), "0");
    EXPECT_FALSE(shop->countLabels[1]->isVisible());
    EXPECT_FALSE(shop->petSoldMark->isVisible());
    EXPECT_TRUE(shop->buyItems[kPet]->isEnabled());

    // Counted after the shop has opened, so that only keys added by the purchases could change the
    // number.
    const size_t keys = store().size();
    for (int row : {kPotion, kBox, kShield, kPet}) buy(row);
    // The click sounds for refused purchases as well, once per press, while the box's own sound
    // needs a paid box.
    EXPECT_EQ(countEffect("menu.mp3"), 4);
    EXPECT_EQ(countEffect("openBox.mp3"), 0);
    EXPECT_EQ(store().size(), keys) << "a refused purchase writes nothing";
    EXPECT_FALSE(shop->boxLayer->isVisible());
    expectNothingMissing();
}

// Showing a damaged value as 0 must not repair it in the store. Only a purchase that goes through
// rewrites its key: the potion's -5 becomes 1, while the shield's -3 stays.
TEST_F(VaskSceneShopTest, StocksAndCoinsBelowZeroFromADamagedStoreShowAsZeroAndCountOnFromZero) {
    openStoreFile("int bolus -5\nint defense -3\nint moneyCount -7\n");
    openShop();
    EXPECT_EQ(counter(kPotion), "0");
    EXPECT_EQ(counter(kShield), "0");
    EXPECT_EQ(shop->coinLabel->getString(), "0");
    for (int row : {kPotion, kBox, kShield, kPet}) buy(row);
    EXPECT_FALSE(shop->boxLayer->isVisible());
    EXPECT_EQ(coins(), -7) << "nothing bought, nothing written";
    EXPECT_EQ(store().getInt("bolus"), -5);
    EXPECT_EQ(store().getInt("defense"), -3);
    store().setInt("moneyCount", 1000);
    buy(kPotion);
    EXPECT_EQ(store().getInt("bolus"), 1) << "the purchase counts on from 0";
    EXPECT_EQ(counter(kPotion), "1");
    EXPECT_TRUE(logged("\"bolus\" held -5"));
    tick(1);
    EXPECT_EQ(counter(kShield), "0");
    EXPECT_EQ(store().getInt("defense"), -3);
}

// Two prices of 1000 take 2000 coins to exactly 0, so a purse equal to the price is enough.
TEST_F(VaskSceneShopTest, PotionAndShieldPayTheirPriceAndRaiseTheirStock) {
    store().setInt("moneyCount", 2000);
    openShop();
    buy(kPotion);
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(counter(0), "1");
    buy(kShield);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(store().getInt("bolus"), 1);
    EXPECT_EQ(store().getInt("defense"), 1);
    tick(1);
    EXPECT_EQ(shop->coinLabel->getString(), "0");
    EXPECT_EQ(counter(2), "1");
}

// The purse goes from 800 to 0 at the press and back to 800 when the opening ends.
TEST_F(VaskSceneShopTest, TheFirstBoxPaysItsPriceBackAndTheButtonsAreDeadWhileItOpens) {
    store().setInt("moneyCount", 800);
    openShop();
    buy(kBox);
    EXPECT_EQ(countEffect("openBox.mp3"), 1);
    EXPECT_EQ(coins(), 0) << "paid at once";
    EXPECT_TRUE(shop->boxLayer->isVisible());
    // The flag falls together with the reward, not with the payment, so it still reads true here.
    EXPECT_TRUE(store().getBool("isFirstBox", true));

    // During the opening nothing acts, not even a click.
    audio().clear();
    tick(kBoxFrames - 5);
    harness::pressMenuItem(shop->returnItem);
    buy(kPotion);
    EXPECT_TRUE(audio().effectsPlayed().empty());
    EXPECT_TRUE(shopIsRunning());

    // The two waits, 115 and 125 frames in all, stand on either side of the 120-frame opening, so
    // the checks do not hang on its exact last frame.
    tick(10);
    EXPECT_FALSE(shop->boxLayer->isVisible());
    ASSERT_TRUE(shop->rewardBoard->isVisible());
    ASSERT_NE(shop->rewardPicture, nullptr);
    EXPECT_EQ(shop->rewardPicture->frameName(), "boxTool4.png");
    EXPECT_FLOAT_EQ(shop->rewardPicture->getPositionX(), 400);
    EXPECT_FLOAT_EQ(shop->rewardPicture->getPositionY(), 215);
    EXPECT_EQ(coins(), 800);
    EXPECT_FALSE(store().getBool("isFirstBox", true));

    // The board slides in from y 500; still dead while it shows.
    tick(kSlideFrames);
    EXPECT_FLOAT_EQ(shop->rewardBoard->getPositionY(), 0);
    harness::pressMenuItem(shop->returnItem);
    EXPECT_TRUE(shopIsRunning());

    // The shop's buttons come back only after the board has slid out again, hence the wait before
    // the return button is pressed.
    harness::pressMenuItem(shop->sureItem);
    tick(kSlideFrames + 1);
    EXPECT_FALSE(shop->rewardBoard->isVisible());
    harness::pressMenuItem(shop->returnItem);
    tick(1);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), under);
    expectNothingMissing();
}

struct BoxDrawCase {
    long draw;
    const char* picture;
    const char* key;
    int expected;  // the key's value after the reward (start: 800 coins, no stock)
};

// The last two rows show that large draws wrap at 100: 199 acts as 99 and 2147483647 as 47. The
// box takes all 800 coins, so an expected moneyCount is the reward alone, such as 400 for a draw
// of 80.
TEST_F(VaskSceneShopTest, LaterBoxesFollowTheDrawBands) {
    const BoxDrawCase cases[] = {
        {39, "boxTool1.png", "bolus", 1},          {40, "boxTool2.png", "defense", 1},
        {80, "boxTool5.png", "moneyCount", 400},   {85, "boxTool4.png", "moneyCount", 800},
        {90, "boxTool3.png", "moneyCount", 1200},  {199, "boxTool3.png", "moneyCount", 1200},
        {2147483647, "boxTool2.png", "defense", 1},
    };
    for (const BoxDrawCase& c : cases) {
        SCOPED_TRACE(c.draw);
        // Both resets are needed: the open shop and its reward picture live with the director, the
        // stock and coins in the store.
        engine::Director::shared().reset();
        engine::KeyValueStore::shared().reset();
        // A first box gives its fixed reward whatever the draw, so the flag must be down for the
        // bands to show.
        store().setBool("isFirstBox", false);
        store().setInt("moneyCount", 800);
        openShop();
        buy(kBox);
        // The draw is made when the opening ends, not at the purchase, so it can still be set
        // here.
        nextDrawIs(c.draw);
        tick(kBoxFrames + 1);
        ASSERT_NE(shop->rewardPicture, nullptr);
        EXPECT_EQ(shop->rewardPicture->frameName(), c.picture);
        EXPECT_EQ(store().getInt(c.key), c.expected);
    }
}

TEST_F(VaskSceneShopTest, ThePetLocksItsButtonNowAndOnEveryLaterOpening) {
    store().setInt("moneyCount", 30000);
    openShop();
    buy(kPet);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(store().getBool("isPetHava"));
    EXPECT_FALSE(shop->buyItems[kPet]->isEnabled());
    EXPECT_TRUE(shop->petSoldMark->isVisible());

    // Three times the pet's price, so a refusal can come only from the lock and not from a lack of
    // coins.
    store().setInt("moneyCount", 90000);
    // The store is kept while the scenes go, so the new shop has only the saved isPetHava to lock
    // the button by.
    engine::Director::shared().reset();
    openShop();
    EXPECT_FALSE(shop->buyItems[kPet]->isEnabled());
    EXPECT_TRUE(shop->petSoldMark->isVisible());
    harness::tapNode(shop->buyItems[kPet]);
    EXPECT_EQ(coins(), 90000) << "a disabled button buys nothing";
}

TEST_F(VaskSceneShopTest, DamagedStockAndCoinValuesDrawDigitsAndCannotWrap) {
    store().setInt("moneyCount", INT_MAX);
    store().setInt("bolus", -7);
    store().setInt("defense", INT_MAX);
    openShop();
    EXPECT_EQ(counter(0), "0") << "the digit sheet has no minus sign";
    // One drawn cell means a real 0 on screen, not a blank where a sign would have stood.
    ASSERT_EQ(shop->countLabels[0]->cells().size(), 1u);
    EXPECT_TRUE(shop->countLabels[0]->cells()[0].drawn);

    buy(kShield);
    EXPECT_EQ(store().getInt("defense"), INT_MAX) << "the stock stops at the int's limit";
    EXPECT_EQ(coins(), INT_MAX - 1000);

    // A box reward on top of a huge purse saturates too.
    buy(kBox);
    // Set after the price was taken and before the reward arrives: the first box's 800 would pass
    // the limit by 790, so the sum must stop at INT_MAX.
    store().setInt("moneyCount", INT_MAX - 10);
    tick(kBoxFrames + 1);
    EXPECT_EQ(coins(), INT_MAX);
    store().setInt("moneyCount", -50);
    // The board has to slide in, be confirmed and slide out before a press counts; otherwise the
    // refusal below would prove nothing about the purse.
    tick(kSlideFrames);
    harness::pressMenuItem(shop->sureItem);
    tick(kSlideFrames + 1);
    buy(kPotion);
    EXPECT_EQ(coins(), -50) << "a negative purse buys nothing";
    EXPECT_EQ(shop->coinLabel->getString(), "0");
}

// Starting from 0 coins, any charge would show in the sum of 800. The immediate reward also uses
// up the first box, so the one after the opening follows the draw, and 0 lies in the potion's
// band.
TEST_F(VaskSceneShopTest, TheUnreachedFreeOpeningDrawsTwoRewardsWithoutCharging) {
    store().setInt("moneyCount", 0);
    openShop();
    shop->feidaima();
    EXPECT_FALSE(shop->boxLayer->isVisible());
    EXPECT_EQ(coins(), 800) << "the first box's fixed reward at once";
    nextDrawIs(0);
    tick(kBoxFrames + 1);
    EXPECT_EQ(store().getInt("bolus"), 1) << "the light's end draws a second reward";
}

}  // namespace
