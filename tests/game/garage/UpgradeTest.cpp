// The upgrade screen, driven through its buttons: opening, the category
// view, single and one-click purchases with their record writes, back and
// next, the guided first-run steps, and record values out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "EngineFixture.h"
#include "GarageFixture.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "garage/HeroType.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "app/StartAssets.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelBMFont.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {
using engine::Vec2;

constexpr int kOpeningFrames = 120;  // everything of the opening has landed by 2 s

// The record slot holding a static, or -1.
int slotOf(const int* field) {
    // Slots are matched by address, not by value, so two statics that hold the same number are not
    // confused.
    for (int n = 0; n < Shop::kSlotCount; ++n)
        if (&Shop::slot(n) == field) return n;
    // stored() turns this -1 into its own "no value" result.
    return -1;
}

// Each test writes the boat, levels and coins into statics first, then calls open(), because the
// screen takes its opening state from them. Presses go through the harness, and results are read
// back from the screen's nodes, the statics and the record file.
class Upgrade : public GarageFixture {
protected:
    // Set by open(). The screen is released when the player leaves it, so a test must not use this
    // pointer after a back or next press has changed the scene.
    Build* screen = nullptr;

    // The base set-up runs first. Boat 0 is marked as owned so that a test which picks no boat
    // starts on one that shows no lock.
    void SetUp() override {
        GarageFixture::SetUp();
        iTools::isEnglish = 0;
        GameScene::buyCar[0] = 1;
    }
    // Levels, coins and the selected boat are statics that outlive a test, so they are reset here.
    // Without that, a test that fills a category would change the prices seen by the next one.
    void TearDown() override {
        Shop::resetProgressToDefaults();
        GarageFixture::TearDown();
    }

    // Runs a new upgrade screen and plays its opening.
    Build* open(int frames = kOpeningFrames) {
        // Statics changed after this call are not part of the opening state: set them before
        // open().
        engine::Scene* scene = Build::scene();
        engine::Director::shared().runWithScene(scene);
        // The count is checked before element 0 is read, and the cast gives null when the first
        // child is of another type. The failure is reported with EXPECT because ASSERT cannot be
        // used in a function that returns a value, so callers that need the pointer assert it
        // themselves.
        screen = scene->getChildrenCount() ? dynamic_cast<Build*>(scene->getChildren()[0]) : nullptr;
        EXPECT_NE(screen, nullptr);
        tick(frames);
        return screen;
    }

    // The stored value of a static, or -999 when there is no record.
    int stored(const int* field) const {
        // The record is read again on each call, so a comparison right after a press shows that
        // the press itself wrote the file and did not just change the static.
        std::vector<int32_t> r = recordOnDisk();
        int n = slotOf(field);
        // -999 covers both a static that has no slot and a record too short to hold it. No level,
        // attribute or coin count expected in these tests has that value.
        return n >= 0 && n < static_cast<int>(r.size()) ? r[n] : -999;
    }

    // Counts every sound effect played since the recorder started, not just button clicks, so
    // expected totals must include all presses made earlier in the test.
    int clicks() { return engine::AudioEngine::shared().recording()->count(engine::RecordingAudioBackend::Kind::PlayEffect); }

    // isVisible() is a bool and adds 0 or 1. A row shows one cell per level, so the count reads as
    // the level drawn on the screen.
    int shownCells(int row) const {
        int n = 0;
        for (engine::Sprite* c : screen->levelCells[row]) n += c->isVisible();
        return n;
    }
    int shownDetailCells() const {
        int n = 0;
        for (engine::Sprite* c : screen->detailCells) n += c->isVisible();
        return n;
    }
    // Fills the categories from 0 upward: attack, defence, speed, handling. A shorter list leaves
    // the remaining levels as they were, and a list longer than the row would write past it.
    void setLevels(int boat, std::initializer_list<int> levels) {
        int c = 0;
        for (int l : levels) Build::isBuyZhuanbei[boat][c++] = l;
    }
    // An ASSERT here leaves this helper but not the test that called it, so the caller checks
    // guideHand itself before going on.
    void expectHandAt(engine::Vec2 p) const {
        ASSERT_NE(screen->guideHand, nullptr);
        EXPECT_TRUE(screen->guideHand->isVisible());
        EXPECT_FLOAT_EQ(screen->guideHand->getPositionX(), p.x);
        EXPECT_FLOAT_EQ(screen->guideHand->getPositionY(), p.y);
        // The dimming layer sits at 100, so the hand needs a higher order to stay bright above it.
        EXPECT_EQ(screen->guideHand->getZOrder(), 101);
    }
    void expectNothingMissing() {
        // The message is built only when the check fails, so begin() is not read from an empty
        // set.
        EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
            << "missing: " << *engine::FileUtils::shared().missing().begin();
    }
};

}  // namespace

// ---- opening -------------------------------------------------------------

TEST_F(Upgrade, OpeningShowsTheBoatsLevelsBarsAndMenuWithNothingMissing) {
    // The selected boat differs from the default 0, so a screen that ignored the selection would
    // show other levels and bars.
    HeroType::heroType = 1;
    GameScene::buyCar[1] = 1;
    setLevels(1, {3, 0, 5, 1});
    GameScene::moneys = 777;
    open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Build::heroType, 1);

    engine::Node* menu = harness::findByTags(screen, {39});
    ASSERT_EQ(menu, screen->mainMenu);
    EXPECT_EQ(menu->getZOrder(), 10);
    EXPECT_EQ(menu->getChildrenCount(), 8);

    // The counts repeat the levels 3, 0, 5, 1 set above, covering an empty row and a full one.
    EXPECT_EQ(shownCells(0), 3);
    EXPECT_EQ(shownCells(1), 0);
    EXPECT_EQ(shownCells(2), 5);
    EXPECT_EQ(shownCells(3), 1);
    // Speed and handling cells sit one point below their frames.
    EXPECT_FLOAT_EQ(screen->levelCells[2][0]->getPositionY(), 313);
    EXPECT_FLOAT_EQ(screen->rowFrames[2]->getPositionY(), 314);

    // Boat 1's row is all 3: bars of 3/12 x 200 = 50 points.
    for (engine::Sprite* bar : screen->statBars) EXPECT_NEAR(bar->getTextureRect().size.width, 50, 1e-3);
    EXPECT_EQ(Build::heroMoney->getString(), "777");
    EXPECT_FALSE(Build::lockSprite->isVisible()) << "boat 1 is owned";
    // One-click stays enabled because three of the four categories are still below 5.
    EXPECT_TRUE(screen->oneClickItem->isEnabled());
    EXPECT_TRUE(screen->boatSprite->isVisible());
    EXPECT_FALSE(screen->isCategoryViewOpen());
    EXPECT_EQ(screen->guideLayer, nullptr) << "no guided step once the tutorial is over";

    // The idle loop boosts from 3 s to 5.4 s, 30 points up.
    EXPECT_FALSE(screen->boostNodes[0]->isVisible());
    // The opening took 120 frames. 61 more make 181, or 3.02 s, just past the start of the boost;
    // the next 144 make 325, or 5.42 s, just past its end. Changing kOpeningFrames shifts both
    // checks.
    tick(61);
    for (engine::Sprite* s : screen->boostNodes) EXPECT_TRUE(s->isVisible());
    tick(144);
    for (engine::Sprite* s : screen->boostNodes) EXPECT_FALSE(s->isVisible());
    // The boat is back at its resting height, so the 30 points of the boost do not add up from
    // loop to loop.
    EXPECT_NEAR(screen->boatSprite->getPositionY(), 600, 1e-3);
    expectNothingMissing();
}

// The fixture buys boat 0 alone, so boat 2 is locked, yet its levels can still be full: lock and
// one-click state are decided separately. A single frame is played because both must be right as
// soon as the screen is built.
TEST_F(Upgrade, LockShowsOnABoatNotOwnedAndOneClickIsGreyWhenAllIsFull) {
    HeroType::heroType = 2;
    setLevels(2, {5, 5, 5, 5});
    open(1);
    EXPECT_TRUE(Build::lockSprite->isVisible());
    EXPECT_FALSE(screen->oneClickItem->isEnabled());
}

// ---- category view -------------------------------------------------------

TEST_F(Upgrade, CategoryViewShowsLevelAndNextPriceAndBackClosesItThenLeaves) {
    // Level 2 means the next purchase is the third, at 150 in the table 50, 100, 150, 200, 250.
    setLevels(0, {0, 2, 0, 0});
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[1]));
    EXPECT_TRUE(screen->isCategoryViewOpen());
    EXPECT_EQ(screen->selectedCategory, 1);
    EXPECT_EQ(shownDetailCells(), 2);
    EXPECT_EQ(screen->priceLabel->getString(), "150");
    EXPECT_TRUE(screen->upgradeItem->isVisible());
    EXPECT_TRUE(screen->upgradeItem->isEnabled());
    // The view replaces the main rows, so the four category buttons and all row cells must be
    // hidden while it is open.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(screen->categoryItems[i]->isVisible());
        EXPECT_EQ(shownCells(i), 0);
    }

    // Back has two stages. With the view open it closes the view and restores the rows from the
    // levels; with the view closed it leaves the screen.
    harness::backKey();
    EXPECT_FALSE(screen->isCategoryViewOpen());
    EXPECT_EQ(shownCells(1), 2);
    EXPECT_EQ(shownDetailCells(), 0);
    EXPECT_TRUE(screen->categoryItems[0]->isVisible());
    EXPECT_EQ(runningLayer(), screen) << "closing the view stays on the screen";

    ASSERT_TRUE(harness::pressMenuItem(screen->backItem));
    // A few frames are played so that the scene change is done and the old screen released before
    // the statics are checked.
    tick(10);
    EXPECT_NE(dynamic_cast<HeroType*>(runningLayer()), nullptr) << "second back leaves for the boat selection";
    EXPECT_EQ(Build::heroMoney, nullptr) << "no pointer into the released screen";
    EXPECT_EQ(Build::lockSprite, nullptr);
    // The two sounds come from the Back key that closed the view and the back button that left the
    // screen.
    EXPECT_EQ(clicks(), 2) << "the category button plays nothing";
}

// At level 5 there is no next price to look up, so the label shows 0 and the disabled button shows
// its max image.
TEST_F(Upgrade, FullCategoryShowsPriceZeroAndMaxButton) {
    setLevels(0, {0, 0, 0, 5});
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[3]));
    EXPECT_EQ(screen->priceLabel->getString(), "0");
    EXPECT_FALSE(screen->upgradeItem->isEnabled());
    auto* max = screen->upgradeItem->shownImage();
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(max)->frameName(), "gaizhuang_max.png");
}

// ---- single upgrade ------------------------------------------------------

TEST_F(Upgrade, SingleUpgradesCostTheTableRaiseTheAttributeAndWriteTheRecord) {
    // 750 is exactly 50 + 100 + 150 + 200 + 250, so the last purchase also checks that having just
    // the price is enough.
    GameScene::moneys = 750;
    open();
    // Category and attribute indexes differ: hull fills dps column 1 but has no category. Category
    // 0 therefore raises column 0, while 1, 2 and 3 raise columns 2, 3 and 4.
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[2]));  // speed, dps column 3
    const int prices[] = {50, 100, 150, 200, 250};
    int coins = 750;
    for (int level = 0; level < 5; ++level) {
        ASSERT_TRUE(harness::pressMenuItem(screen->upgradeItem)) << "level " << level;
        // The coins run 700, 600, 450, 250, 0.
        coins -= prices[level];
        EXPECT_EQ(GameScene::moneys, coins) << "level " << level + 1;
        EXPECT_EQ(Build::isBuyZhuanbei[0][2], level + 1);
        // Level and coins are compared with the file inside the loop, so a screen that saved only
        // on leaving would fail at the first level.
        EXPECT_EQ(stored(&Build::isBuyZhuanbei[0][2]), level + 1);
        EXPECT_EQ(stored(&GameScene::moneys), coins);
        EXPECT_EQ(shownDetailCells(), level + 1);
    }
    EXPECT_EQ(GameScene::moneys, 0) << "exactly the price buys the last level";
    // The attribute starts at 2 and gains one for each of the first four levels, which gives 6.
    EXPECT_EQ(HeroType::dps[0][3], 6) << "the fifth level raises nothing";
    EXPECT_EQ(HeroType::dps[0][1], 2) << "hull is never raised";
    // An attribute of 6 out of 12 on a bar of 200 points is 100 points wide.
    EXPECT_NEAR(screen->statBars[3]->getTextureRect().size.width, 100, 1e-3);
    EXPECT_EQ(screen->priceLabel->getString(), "0");
    EXPECT_FALSE(screen->upgradeItem->isEnabled());
    EXPECT_TRUE(screen->oneClickItem->isEnabled()) << "the single upgrade leaves one-click alone";
    EXPECT_EQ(Build::heroMoney->getString(), "0");
    expectNothingMissing();
}

TEST_F(Upgrade, SingleUpgradeOneCoinShortIsRefusedAndWritesNothing) {
    // The first level costs 50, so 49 is the largest amount that must be refused.
    GameScene::moneys = 49;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[0]));
    ASSERT_TRUE(harness::pressMenuItem(screen->upgradeItem));
    EXPECT_EQ(GameScene::moneys, 49);
    EXPECT_EQ(Build::isBuyZhuanbei[0][0], 0);
    EXPECT_EQ(HeroType::dps[0][0], 2);
    // No file at all means that neither the opening nor the refused press has saved.
    EXPECT_FALSE(recordExists());
    EXPECT_EQ(clicks(), 1) << "the click has played";
    EXPECT_GT(screen->upgradeEffect->numberOfRunningActions(), 0) << "the effect plays also when nothing is bought";
}

// ---- one-click -----------------------------------------------------------

TEST_F(Upgrade, OneClickBuysInOrderWhileCoinsLastAndFliesOnlyBoughtRows) {
    // Attack takes 50 and leaves 70, defence takes 50 and leaves 20, then speed and handling at 50
    // each are refused.
    GameScene::moneys = 120;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    EXPECT_EQ(GameScene::moneys, 20);
    EXPECT_EQ(Build::isBuyZhuanbei[0][0], 1);
    EXPECT_EQ(Build::isBuyZhuanbei[0][1], 1);
    EXPECT_EQ(Build::isBuyZhuanbei[0][2], 0);
    EXPECT_EQ(Build::isBuyZhuanbei[0][3], 0);
    EXPECT_EQ(HeroType::dps[0][0], 3);
    EXPECT_EQ(HeroType::dps[0][2], 3) << "defence is column 2";
    EXPECT_EQ(shownCells(0), 1);
    EXPECT_EQ(shownCells(1), 1);
    EXPECT_EQ(shownCells(2), 0);
    EXPECT_TRUE(screen->rowPlusSprites[0]->isVisible());
    EXPECT_TRUE(screen->rowPlusSprites[1]->isVisible());
    EXPECT_FALSE(screen->rowPlusSprites[2]->isVisible());
    EXPECT_EQ(stored(&GameScene::moneys), 20);
    // 60 frames are longer than the popup's flight.
    tick(60);
    EXPECT_FALSE(screen->rowPlusSprites[0]->isVisible()) << "a row popup hides at the end of its flight";

    // A later affordable category is still tried after a refused one.
    setLevels(0, {1, 1, 4, 0});
    // The next prices are now 100, 100, 250 and 50. The first three exceed 60 coins, so a loop
    // that stopped at the first refusal would miss handling, which costs 50 and leaves 10.
    GameScene::moneys = 60;
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    EXPECT_EQ(Build::isBuyZhuanbei[0][3], 1);
    EXPECT_EQ(GameScene::moneys, 10);
}

TEST_F(Upgrade, ASecondPressRestartsTheRowPopupInsteadOfAddingToItsFlight) {
    // Enough for two full rounds, 4 x 50 and then 4 x 100, so every row buys on both presses and
    // its popup has to start again.
    GameScene::moneys = 3000;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    tick(20);
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    tick(30);  // past the first flight's end: the second is still flying
    EXPECT_TRUE(screen->rowPlusSprites[0]->isVisible());
    // This makes 50 frames since the second press, enough for its whole flight.
    tick(20);
    EXPECT_FALSE(screen->rowPlusSprites[0]->isVisible());
    // The flight goes 50 points right and 80 up from (66, 700). A second flight begun from where
    // the first had got to would end further away.
    EXPECT_NEAR(screen->rowPlusSprites[0]->getPositionX(), 66 + 50, 1e-3);
    EXPECT_NEAR(screen->rowPlusSprites[0]->getPositionY(), 700 + 80, 1e-3);
}

TEST_F(Upgrade, OneClickWithEverythingFullWritesTheRecordAndGreysItself) {
    // Only handling is short of full, and its last level costs exactly the 250 coins.
    setLevels(0, {5, 5, 5, 4});
    GameScene::moneys = 250;
    open();
    // A single upgrade brings the last category to 5: one-click stays enabled.
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[3]));
    ASSERT_TRUE(harness::pressMenuItem(screen->upgradeItem));
    EXPECT_TRUE(screen->oneClickItem->isEnabled());
    // The single upgrade has just written the record. With that file removed, the check below can
    // pass only through the one-click press's own write.
    std::filesystem::remove(dataDir / "good_rms");

    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    EXPECT_TRUE(recordExists()) << "a press that buys nothing writes the record";
    EXPECT_FALSE(screen->oneClickItem->isEnabled());
    EXPECT_EQ(GameScene::moneys, 0);
    EXPECT_GT(screen->plusOneSprite->numberOfRunningActions(), 0) << "with the view open the single popup rises";
    EXPECT_GT(screen->plusOneSprite->getPositionY(), 630);
    // Nothing was bought and the view is open, so no row popup may appear.
    for (engine::Sprite* s : screen->rowPlusSprites) EXPECT_FALSE(s->isVisible());
}

TEST_F(Upgrade, OneClickWithTheViewOpenRefreshesTheView) {
    // Attack is one level short of full, so the press takes the open view to its full state while
    // it also buys in three hidden categories.
    setLevels(0, {4, 0, 0, 0});
    GameScene::moneys = 3000;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[0]));
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    EXPECT_EQ(shownDetailCells(), 5);
    EXPECT_EQ(screen->priceLabel->getString(), "0");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shownCells(i), 0) << "rows stay hidden under the view";
        EXPECT_FALSE(screen->rowPlusSprites[i]->isVisible());
    }
    // Attack pays 250 for its fifth level and the other three pay 50 each, 400 in all.
    EXPECT_EQ(GameScene::moneys, 3000 - 250 - 3 * 50);
    harness::backKey();
    // Defence was bought while its row was hidden, so closing the view has to draw the row from
    // the current level.
    EXPECT_EQ(shownCells(1), 1);
}

// ---- next ----------------------------------------------------------------

TEST_F(Upgrade, NextFadesToTheItemShop) {
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->nextItem));
    // The fade itself is the running scene right after the press; the shop is looked for some
    // frames later.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene()), nullptr);
    tick(10);
    EXPECT_NE(dynamic_cast<BuyGood*>(runningLayer()), nullptr);
}

// ---- guided first run ----------------------------------------------------

TEST_F(Upgrade, TutorialGuidesOneClickWeaponUpgradeAndNext) {
    // This must be 0 before open(), since the guided steps start during the opening. The steps run
    // in a fixed order: one-click, weapon category, upgrade, next. At each one a guide button
    // takes the place of the screen's own, and pressing it leads to the next.
    GameScene::teacheIsOver = 0;
    GameScene::moneys = 1500;  // boat 0 just bought
    open(77);                  // 1.28 s: just before the first guided step
    EXPECT_EQ(screen->guideLayer, nullptr);
    // The casts give the pointers one common type, which the braced list needs.
    for (engine::MenuItem* item : {(engine::MenuItem*)screen->nextItem, (engine::MenuItem*)screen->backItem,
                                   (engine::MenuItem*)screen->categoryItems[0]})
        EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(screen->nextItem->isVisible()) << "disabled, not hidden";

    // The own one-click refuses while the tutorial runs, and the Back key is off.
    screen->callbackShop(nullptr);
    // 1500 coins would pay for all four categories, so the refusal comes from the tutorial and not
    // from the price.
    EXPECT_EQ(GameScene::moneys, 1500);
    harness::backKey();
    EXPECT_EQ(runningLayer(), screen);

    // 77 + 2 frames are 1.32 s, just past the 1.3 s mark.
    tick(2);
    ASSERT_NE(screen->guideLayer, nullptr) << "the dimming layer pops at 1.3 s";
    EXPECT_EQ(screen->guideLayer->getZOrder(), 100);
    // 31 frames are just over half a second, the wait before the guide button and hand of a step
    // appear. The same wait follows each guided press below.
    tick(31);
    ASSERT_NE(screen->guideOneClickItem, nullptr);
    ASSERT_NE(screen->guideHand, nullptr);
    // The own button is hidden while its guide copy is shown, so the two are not drawn over each
    // other.
    EXPECT_FALSE(screen->oneClickItem->isVisible());
    expectHandAt(Vec2(490, 335));

    ASSERT_TRUE(harness::pressMenuItem(screen->guideOneClickItem));
    // Four first levels at 50 each cost 200.
    EXPECT_EQ(GameScene::moneys, 1300);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shownCells(i), 1) << "row " << i;
    EXPECT_TRUE(screen->oneClickItem->isVisible());
    tick(31);
    ASSERT_NE(screen->guideCategoryItem, nullptr);
    EXPECT_FALSE(screen->categoryItems[0]->isVisible());
    expectHandAt(Vec2(178, 675));

    ASSERT_TRUE(harness::pressMenuItem(screen->guideCategoryItem));
    EXPECT_TRUE(screen->isCategoryViewOpen());
    tick(31);
    ASSERT_NE(screen->guideUpgradeItem, nullptr);
    EXPECT_FALSE(screen->upgradeItem->isVisible());
    expectHandAt(Vec2(135, 176));

    ASSERT_TRUE(harness::pressMenuItem(screen->guideUpgradeItem));
    // The weapon goes from level 1 to 2, which costs 100.
    EXPECT_EQ(GameScene::moneys, 1200);
    EXPECT_EQ(shownDetailCells(), 2);
    EXPECT_TRUE(screen->upgradeItem->isVisible());
    // From a starting row of all 2, attack gained one from one-click and one from the single
    // upgrade, hull gained none, and the other three gained one each.
    const int row[5] = {4, 2, 3, 3, 3};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(HeroType::dps[0][k], row[k]) << "dps column " << k;
    EXPECT_EQ(stored(&HeroType::dps[0][0]), 4);
    EXPECT_EQ(stored(&Build::isBuyZhuanbei[0][0]), 2);
    EXPECT_EQ(stored(&GameScene::moneys), 1200);
    tick(31);
    ASSERT_NE(screen->guideNextItem, nullptr);
    EXPECT_FALSE(screen->nextItem->isVisible());
    expectHandAt(Vec2(274, 46));

    ASSERT_TRUE(harness::pressMenuItem(screen->guideNextItem));
    // The hand disappears with the press itself, before any frame is played.
    EXPECT_FALSE(screen->guideHand->isVisible());
    tick(10);
    EXPECT_NE(dynamic_cast<BuyGood*>(runningLayer()), nullptr);
    EXPECT_EQ(GameScene::teacheIsOver, 0) << "only the race ends the tutorial";
    expectNothingMissing();
}

// ---- record values out of range ------------------------------------------

TEST_F(Upgrade, RecordValuesOutOfRangeAreBoundedWhereTheyIndex) {
    // Boat 9 is bounded to the last boat, 5, wherever it is used as an index, so the levels are
    // set and checked on row 5.
    HeroType::heroType = 9;
    setLevels(5, {7, -3, 5, 2});
    GameScene::moneys = 1000;
    open();
    EXPECT_EQ(Build::heroType, 9) << "the copy is kept; its uses are bounded";
    EXPECT_TRUE(logged("boat 9"));
    EXPECT_EQ(shownCells(0), 5) << "a level above 5 counts as full";
    EXPECT_EQ(shownCells(1), 0) << "a level below 0 counts as none";

    ASSERT_TRUE(harness::pressMenuItem(screen->categoryItems[0]));
    // Level 7 would index past the five prices; it is treated as full and gives 0.
    EXPECT_EQ(screen->priceLabel->getString(), "0");
    EXPECT_FALSE(screen->upgradeItem->isEnabled());
    harness::backKey();

    // Attack at 7 and speed at 5 are full. Defence at -3 counts as level 0, so it costs 50 and is
    // stored as 1, not -2. Handling goes from 2 to 3 for 150.
    ASSERT_TRUE(harness::pressMenuItem(screen->oneClickItem));
    EXPECT_EQ(Build::isBuyZhuanbei[5][0], 7) << "a full category is not bought";
    EXPECT_EQ(Build::isBuyZhuanbei[5][1], 1);
    EXPECT_EQ(Build::isBuyZhuanbei[5][3], 3);
    EXPECT_EQ(GameScene::moneys, 1000 - 50 - 150);

    screen->callbackBuyCar(nullptr);
    // A call without a sender must still end on a category that can be used as an index.
    EXPECT_EQ(screen->selectedCategory, 0);
    // Unbounded, -40 would give a bar of -40/12 x 200, about -667 points. Attack is already full,
    // so the one-click below does not raise the value before the bars are drawn again.
    HeroType::dps[5][0] = -40;
    screen->callbackShop(nullptr);
    EXPECT_GE(screen->statBars[0]->getTextureRect().size.width, 0) << "no negative bar";
}
