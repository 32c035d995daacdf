// The boat selection screen and its boat list, driven as a player would:
// the rows the screen builds from the progress statics, purchases with
// coins and diamonds and what they write, the list's drag, settle and tap,
// the ways out, and the first-run guided purchase and modify button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "EngineFixture.h"
#include "GarageFixture.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "garage/HeroType.h"
#include "frontend/MainMenuScene.h"
#include "RecordingCanvas.h"
#include "Screenshot.h"
#include "garage/Shezhe.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "app/StartAssets.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "app/iTools.h"
#include "scene/LabelBMFont.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {
using engine::Vec2;

constexpr int kOpeningFrames = 120;  // everything of the opening is over by 2 s
constexpr int kSettleFrames = 15;    // a 0.2 s settle
constexpr int kLeaveFrames = 12;     // the 0.1 s fade and the new scene running
constexpr float kGrabX = 480;        // a point of the list clear of every chain
const char* const kBuy = "Sound/buy.ogg";
const char* const kClick = "Sound/MouseClick.ogg";

template <class L>
L* layerOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    // Unlike a lookup by index, this goes through all direct children and returns the first of the
    // wanted type. It gives null for a null scene or when none matches, so a test can use it to
    // ask which screen is running.
    for (engine::Node* n : scene->getChildren())
        if (auto* l = dynamic_cast<L*>(n)) return l;
    return nullptr;
}

}  // namespace

// A fresh player in a temporary data directory, sound on, tutorial over.
class BoatSelection : public GarageFixture {
protected:
    // Set by open() and owned by its scene. Once a test has left the screen, this pointer must no
    // longer be used.
    HeroType* screen = nullptr;

    void SetUp() override {
        GarageFixture::SetUp();
        iTools::isMusic2 = 0;
    }
    void TearDown() override {
        // Each test in this file also checks that every asset asked for was found. The message is
        // built only when the check fails, so the first element is not read from an empty set.
        EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
            << "missing: " << *engine::FileUtils::shared().missing().begin();
        GarageFixture::TearDown();
    }

    HeroType* open(int frames = kOpeningFrames) {
        // The screen builds its rows, selection and scroll from the statics, so a test has to set
        // coins, owned boats and the selected boat before calling this. The audio record is
        // cleared last, which leaves effects() with just the sounds the test causes. Passing fewer
        // frames stops inside the opening.
        engine::Scene* scene = HeroType::scene();
        engine::Director::shared().runWithScene(scene);
        screen = layerOf<HeroType>(scene);
        EXPECT_NE(screen, nullptr);
        tick(frames);
        audio().clear();
        return screen;
    }
    std::vector<std::string> effects() { return audio().effectsPlayed(); }
    bool recordWritten() const { return recordExists(); }
    // Slot n of the record on disk.
    int recordSlot(const int& value) const {
        // The slot is found by address, not by value, so the caller must pass the progress static
        // itself, such as GameScene::moneys. A copy would match no slot, and n would end at
        // kSlotCount.
        int n = 0;
        while (n < Shop::kSlotCount && &Shop::slot(n) != &value) ++n;
        std::ifstream in(dataDir / "good_rms", std::ios::binary);
        // Slots lie one after another, four bytes each, so slot n starts at byte 4 * n.
        in.seekg(4 * n);
        // The bytes start at zero, so a file that is absent or ends before the slot gives 0. A
        // wanted value of 0 therefore needs other checks beside it to show that a write took
        // place.
        unsigned char b[4] = {};
        in.read(reinterpret_cast<char*>(b), 4);
        // The lowest byte comes first: DC 05 00 00 gives 0x05DC, which is 1500. Each byte is
        // widened to unsigned before its shift, so a high top byte does not run into the sign bit
        // of an int.
        return static_cast<int>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    // This is 0 with the first row in place and grows by 210 for each further row, up to 718 at
    // the end of the list. Dragging the finger up raises it.
    float scroll() const { return screen->contentLayer->getPositionY(); }
    Vec2 thumb() const { return HeroType::huakuais->getPosition(); }
    // A drag on the list by dy points in one move, then the settle.
    void drag(float dy, float fromY = 450) {
        harness::touchDown(Vec2(kGrabX, fromY));
        harness::touchMove(Vec2(kGrabX, fromY + dy));
        harness::touchUp(Vec2(kGrabX, fromY + dy));
        tick(kSettleFrames);
    }
    // The world point of the middle of boat i's lock picture.
    Vec2 lockPoint(int i) const { return harness::worldCentre(screen->lockSprites[i]); }
};

// ---- rows from the progress statics --------------------------------------

TEST_F(BoatSelection, FirstStartShowsSixLockedBoatsWithBoatZeroSelectedAndItsMarker) {
    open();
    EXPECT_EQ(screen->getChildByTag(HeroType::kMenuTag), screen->mainMenu);
    EXPECT_EQ(HeroType::heroMoney->getString(), "2000");
    EXPECT_EQ(HeroType::baoshiMoney->getString(), "0");
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(screen->lockSprites[i]->isVisible());
        EXPECT_TRUE(screen->chainItems[i]->isVisible());
        EXPECT_TRUE(screen->priceLabels[i]->isVisible());
        EXPECT_EQ(screen->priceLabels[i]->getString(), std::to_string(HeroType::boatPrice[i]));
        // Boat 0 is selected although it is still locked, since selection and ownership are
        // separate states. The selected row has its dimming at 0, shows the child tagged 99 and
        // runs its animation; the other five are dimmed and paused.
        EXPECT_EQ(screen->dimSprites[i]->getOpacity(), i == 0 ? 0 : 255);
        EXPECT_EQ(screen->boatSprites[i]->getChildByTag(99)->isVisible(), i == 0);
        EXPECT_EQ(screen->boatSprites[i]->isPaused(), i != 0);
    }
    EXPECT_EQ(screen->currencyIcons[5]->frameName(), "zuanshi_shadow.png");
    EXPECT_TRUE(HeroType::lockSprite->isVisible());
    EXPECT_EQ(screen->rippleSprite->getPosition().y, screen->boatSprites[0]->getPosition().y);
    EXPECT_FALSE(recordWritten());
}

TEST_F(BoatSelection, BarsShowAttackHullDefenceAndSpeedOutOfTwelveLevels) {
    // The levels go in before the screen opens. A bar is 145 points wide at level 12, so level 7
    // gives 145 * 7 / 12, about 84.6, and a level below zero gives an empty bar instead of a
    // negative width.
    HeroType::dps[1][0] = 12;
    HeroType::dps[1][2] = 7;
    HeroType::dps[1][3] = -3;  // a damaged record
    open(2);
    struct Case {
        int boat, attribute;
        float width;
    } cases[] = {{0, 0, 145.0f * 2 / 12}, {0, 1, 145.0f * 2 / 12}, {4, 3, 72.5f},
                 {1, 0, 145.0f},          {1, 2, 145.0f * 7 / 12}, {1, 3, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boat " << c.boat << " attribute " << c.attribute);
        EXPECT_NEAR(screen->bars[c.boat][c.attribute]->getTextureRect().size.width, c.width, 1e-3);
    }
    HeroType::dps[1][2] = 8;  // an upgrade while the screen runs shows on the next frame
    tick();
    EXPECT_NEAR(screen->bars[1][2]->getTextureRect().size.width, 145.0f * 8 / 12, 1e-3);
}

TEST_F(BoatSelection, OwnedBoatsShowNoLockChainIconOrPrice) {
    // Boats 0 and 3 are owned and boat 3 is selected. Boat 1 stays locked as the counterpart,
    // which shows that the pictures are hidden per boat and not for the whole list.
    GameScene::buyCar[0] = GameScene::buyCar[3] = 1;
    HeroType::heroType = 3;
    open();
    for (int i : {0, 3}) {
        EXPECT_FALSE(screen->lockSprites[i]->isVisible());
        EXPECT_FALSE(screen->chainItems[i]->isVisible());
        EXPECT_FALSE(screen->currencyIcons[i]->isVisible());
        EXPECT_FALSE(screen->priceLabels[i]->isVisible());
    }
    EXPECT_TRUE(screen->lockSprites[1]->isVisible());
    EXPECT_FALSE(HeroType::lockSprite->isVisible());
}

TEST_F(BoatSelection, TheListStartsAtTheSelectedBoatsRowAndTheThumbFollows) {
    // Rows are 210 points apart, so boats 0 to 3 start at 0, 210, 420 and 630. Boats 4 and 5 would
    // need 840 and 1050, and both are held at the end of the list, 718.
    const float expected[6] = {0, 210, 420, 630, 718, 718};
    for (int boat = 0; boat < 6; ++boat) {
        SCOPED_TRACE(boat);
        HeroType::heroType = boat;
        open(2);
        EXPECT_FLOAT_EQ(scroll(), expected[boat]);
        // The thumb travels 280 points for 686 points of scroll: boat 1 gives 350 - 210 * 280 /
        // 686, about 264.3. At 718 the formula would give about 56.9, below the track's end, so
        // the thumb is held at 70.
        float thumbY = boat >= 4 ? 70 : 350 - expected[boat] * 280 / 686;
        EXPECT_NEAR(thumb().y, thumbY, 1e-3);
        EXPECT_FLOAT_EQ(thumb().x, 18);
    }
}

TEST_F(BoatSelection, TheListClipsItsRowsToTheWindowAlsoWhileItPopsIn) {
    open(50);  // inside the pop-in scale
    RecordingCanvas canvas;
    canvas.drawTree(engine::Director::shared().getRunningScene());
    // Without this flag the test would pass when nothing at all was clipped, because the loop
    // would then make no comparison.
    bool clipped = false;
    for (const DrawCall& c : canvas.calls)
        if (c.kind == DrawCall::Kind::PushClip) {
            clipped = true;
            // The rectangle wanted is the full window in world coordinates, x 40 to 520 and y 147
            // to 767, even though the list itself is still scaled at this frame.
            EXPECT_FLOAT_EQ(c.quad.origin.x, 40);
            EXPECT_FLOAT_EQ(c.quad.origin.y, 147);
            EXPECT_FLOAT_EQ(c.quad.size.width, 480);
            EXPECT_FLOAT_EQ(c.quad.size.height, 620);
        }
    EXPECT_TRUE(clipped);
}

// Drawn through the real renderer, whose walk starts from the screen's
// transform: a row dragged below the window is cut, one inside is drawn.
TEST_F(BoatSelection, RowsBelowTheWindowAreNotDrawnOnScreen) {
    open();
    harness::touchDown(Vec2(kGrabX, 450));
    // The finger stays down while the pictures are taken, since a release would settle the list
    // back to 0. The window's lower edge is at 147, so boat 2 at y 107 lies outside it and boat 1
    // at 317 inside.
    harness::touchMove(Vec2(kGrabX, 350));  // boat 2 now stands at y 107, boat 1 at 317
    ASSERT_FLOAT_EQ(scroll(), -100);
    Picture shown = captureScreen();
    // Hiding both boats and capturing again turns the question into a comparison: a pixel that
    // changes was painted by a boat, and one that stays exactly the same was not. The test runs no
    // frame between the captures, so the animation adds no difference.
    screen->boatSprites[1]->setVisible(false);
    screen->boatSprites[2]->setVisible(false);
    Picture hidden = captureScreen();
    const Vec2 inside(420, 317), below(420, 107);  // clear of the chains
    EXPECT_FALSE(colorNear(shown.atDesign(inside.x, inside.y), hidden.atDesign(inside.x, inside.y), 0));
    EXPECT_TRUE(colorNear(shown.atDesign(below.x, below.y), hidden.atDesign(below.x, below.y), 0));
    harness::touchUp(Vec2(kGrabX, 350));
}

// ---- purchases ------------------------------------------------------------

namespace {
// One purchase attempt: the boat, the balance before it, whether it should succeed and the balance
// after it. A refused attempt must leave both currencies as they were.
struct PurchaseCase {
    const char* name;
    int boat, coins, diamonds;
    bool bought;
    int coinsAfter, diamondsAfter;
};
// GoogleTest finds this by argument lookup and prints the case name in a failure message instead
// of the raw bytes of the struct.
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class BoatPurchase : public BoatSelection, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(BoatPurchase, AChainBuysAtOnceWithTheBoatsCurrencyOrIsRefused) {
    const PurchaseCase& c = GetParam();
    GameScene::moneys = c.coins;
    GameScene::baoshi = c.diamonds;
    // Boats 4 and 5 share the scroll position 718, so boat 5 can be bought while boat 4 is
    // selected. That case shows the purchase changing the selection; in the others the bought boat
    // is already the selected one.
    const int start = c.boat <= 3 ? c.boat : 4;  // the row on screen
    HeroType::heroType = start;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->chainItems[c.boat]));
    // The purchase sound belongs to the press and not to its success, so it is wanted for refused
    // attempts as well.
    EXPECT_EQ(effects(), std::vector<std::string>{kBuy});
    EXPECT_EQ(GameScene::moneys, c.coinsAfter);
    EXPECT_EQ(GameScene::baoshi, c.diamondsAfter);
    EXPECT_EQ(GameScene::buyCar[c.boat], c.bought ? 1 : 0);
    EXPECT_EQ(recordWritten(), c.bought);
    if (c.bought) {
        EXPECT_EQ(HeroType::heroType, c.boat);
        EXPECT_EQ(recordSlot(GameScene::buyCar[c.boat]), 1);
        EXPECT_EQ(recordSlot(GameScene::moneys), c.coinsAfter);
        EXPECT_EQ(recordSlot(GameScene::baoshi), c.diamondsAfter);
        // The statics and the record change within the press, but the row's pictures catch up on
        // the next frame, so they are checked after one tick.
        tick();
        EXPECT_FALSE(screen->lockSprites[c.boat]->isVisible());
        EXPECT_FALSE(screen->chainItems[c.boat]->isVisible());
        EXPECT_FALSE(screen->priceLabels[c.boat]->isVisible());
        EXPECT_EQ(screen->dimSprites[c.boat]->getOpacity(), 0);
        EXPECT_TRUE(screen->boatSprites[c.boat]->getChildByTag(99)->isVisible());
    } else {
        EXPECT_EQ(HeroType::heroType, start);
        EXPECT_TRUE(screen->chainItems[c.boat]->isVisible());
    }
    EXPECT_EQ(HeroType::heroMoney->getString(), std::to_string(c.coinsAfter));
    EXPECT_EQ(HeroType::baoshiMoney->getString(), std::to_string(c.diamondsAfter));
}

// The cases sit on both sides of each price: 3000 coins buy boat 1 and 2999 do not, and 3999
// diamonds buy boat 5 while 3998 do not, even with 100000 coins at hand. The lambda turns the
// names into test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Prices, BoatPurchase,
    testing::Values(PurchaseCase{"ExactCoins", 1, 3000, 7, true, 0, 7},
                    PurchaseCase{"OneCoinShort", 1, 2999, 7, false, 2999, 7},
                    PurchaseCase{"BoatZero", 0, 2000, 0, true, 1500, 0},
                    PurchaseCase{"BoatFour", 4, 30000, 0, true, 0, 0},
                    PurchaseCase{"ExactDiamonds", 5, 0, 3999, true, 0, 0},
                    PurchaseCase{"OneDiamondShortWithCoinsToSpare", 5, 100000, 3998, false, 100000, 3998}),
    [](const testing::TestParamInfo<PurchaseCase>& i) { return std::string(i.param.name); });

TEST_F(BoatSelection, AnOwnedBoatsChainIsNeverPressedAgainAndTheMarkerGoes) {
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->chainItems[0]));
    EXPECT_FALSE(HeroType::lockSprite->isVisible());
    tick();
    audio().clear();
    // A touch at the chain's old place is used, as a hidden item is not there to be pressed. The
    // coins stay at 1500, so the price of 500 was taken from the 2000 once.
    harness::tapNode(screen->chainItems[0]);  // hidden now
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(GameScene::moneys, 1500);
}

// A chain scrolled out of the window is not drawn, so it buys nothing: with
// the list at the second row, boat 0's chain lies under the coin counter.
TEST_F(BoatSelection, AChainOutsideTheWindowTakesNoTap) {
    HeroType::heroType = 1;
    open();
    Vec2 hidden = harness::worldCentre(screen->chainItems[0]);
    // Selecting boat 1 scrolls the list by 210 and lifts boat 0's chain above the window, whose
    // top is at 147 + 620 = 767. The check below makes sure the tap really falls outside before
    // its lack of effect means anything.
    ASSERT_GT(hidden.y, 767);
    harness::tap(hidden);
    EXPECT_EQ(screen->chainItems[0]->activationCount(), 0u);
    EXPECT_EQ(GameScene::moneys, 2000);
    EXPECT_TRUE(effects().empty());
    drag(-210);  // back to the first row: the same chain buys again
    ASSERT_TRUE(harness::pressMenuItem(screen->chainItems[0]));
    EXPECT_EQ(GameScene::moneys, 1500);
}

// The rows are cut to the same window: with the list at the third row, boat
// 1's row lies under the coin counter, where a tap selected it unseen.
TEST_F(BoatSelection, ARowOutsideTheWindowTakesNoTap) {
    // The boat has to be owned, because a tap on a locked row selects nothing anyway and the test
    // would then show nothing about the window.
    GameScene::buyCar[1] = 1;
    HeroType::heroType = 2;
    open();
    ASSERT_FLOAT_EQ(scroll(), 420);
    // The row rectangles are in the list's own coordinates. Taking off the origin (40, 107) and
    // the scroll of 420 turns the tap at (285, 837) into (245, 310), which must lie in boat 1's
    // rectangle for the test to mean something.
    ASSERT_TRUE(HeroType::kuangRect[1].containsPoint(
        Vec2(285 - 40, 837 - 107 - scroll())))  // the list's origin and scroll
        << "the tap lands on boat 1's row";
    harness::tap(Vec2(285, 837));
    EXPECT_EQ(HeroType::heroType, 2);
    drag(-210);  // its row in view again: the same row selects
    harness::tap(lockPoint(1));
    EXPECT_EQ(HeroType::heroType, 1);
}

// ---- the list: drag, settle, tap -------------------------------------------

namespace {
// A drag of dy from the starting scroll of the given boat, and the scroll at which the list must
// come to rest after the release.
struct SettleCase {
    const char* name;
    int boat;  // sets the starting scroll
    float dy;  // finger movement, up is positive
    float rest;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class BoatListSettle : public BoatSelection, public testing::WithParamInterface<SettleCase> {};

// The start is set through the selected boat and not by an earlier drag, so each case begins from
// a settled list: boat 1 at 210, boat 2 at 420 and boat 4 at the end, 718.
TEST_P(BoatListSettle, AReleaseSettlesOnAWholeRow) {
    const SettleCase& c = GetParam();
    HeroType::heroType = c.boat;
    open();
    drag(c.dy);
    EXPECT_FLOAT_EQ(scroll(), c.rest);
}

// The remainder is the released scroll modulo 210. Below 105 the list goes back to the lower row
// and above 105 on to the next: 420 - 106 = 314 leaves 104 and rests at 210, while 420 - 104 = 316
// leaves 106 and rests at 420. At exactly 105 the direction decides, so 315 rests at 210 after a
// downward drag and at 420 after an upward one. Results outside the list are held at 0 and 718.
INSTANTIATE_TEST_SUITE_P(
    Rows, BoatListSettle,
    // The remainder is the released offset's, past the row below it.
    testing::Values(SettleCase{"DownRemainder105SettlesBack", 2, -105, 210},
                    SettleCase{"UpRemainder105SettlesOn", 1, 105, 420},
                    SettleCase{"DownRemainder104SettlesBack", 2, -106, 210},
                    SettleCase{"UpRemainder104SettlesBack", 1, 104, 210},
                    SettleCase{"DownRemainder106SettlesOn", 2, -104, 420},
                    SettleCase{"UpRemainder106SettlesOn", 1, 106, 420}, SettleCase{"PastTheTop", 0, -50, 0},
                    SettleCase{"PastTheBottom", 4, 50, 718}, SettleCase{"FromTheBottomDownLessThan193", 4, -150, 630},
                    SettleCase{"UpFromTheTop", 0, 30, 0}),
    [](const testing::TestParamInfo<SettleCase>& i) { return std::string(i.param.name); });

TEST_F(BoatSelection, TheThumbGoesToItsEndsAtTheEndsOfTheList) {
    open();
    drag(-50);
    EXPECT_FLOAT_EQ(thumb().y, 350);
    drag(30);  // up from the top, settles back
    EXPECT_FLOAT_EQ(scroll(), 0);
    EXPECT_FLOAT_EQ(thumb().y, 350);
    drag(800, 100);  // far past the bottom
    EXPECT_FLOAT_EQ(scroll(), 718);
    EXPECT_FLOAT_EQ(thumb().y, 70);
}

TEST_F(BoatSelection, ATapSelectsAnOwnedBoatOnlyAndADragOfFiveIsNoTap) {
    GameScene::buyCar[0] = GameScene::buyCar[1] = 1;
    GameScene::moneys = 0;  // a tap on a locked row's chain buys nothing
    open();
    // The tap falls on the middle of the lock picture, which is hidden for an owned boat and here
    // just marks a point within the row.
    harness::tap(lockPoint(1));
    EXPECT_EQ(HeroType::heroType, 1);

    harness::tap(lockPoint(2));  // locked: its chain takes the tap and refuses
    EXPECT_EQ(HeroType::heroType, 1);
    EXPECT_EQ(GameScene::buyCar[2], 0);

    Vec2 p = lockPoint(0);
    harness::touchDown(p);
    // Five points of vertical movement are the first distance that no longer counts as a tap, and
    // the four used further down still do. Boat 0 is owned and not selected, so a tap taken by
    // mistake would show as a change of selection.
    harness::touchUp(Vec2(p.x, p.y + 5));
    tick(kSettleFrames);
    EXPECT_EQ(HeroType::heroType, 1);
    EXPECT_FLOAT_EQ(scroll(), 0);

    harness::touchDown(p);
    harness::touchUp(Vec2(p.x + 30, p.y + 4));  // sideways still counts
    EXPECT_EQ(HeroType::heroType, 0);
    // The selection changes at the release, while the dimming of both rows follows on the next
    // frame.
    tick();
    EXPECT_EQ(screen->dimSprites[0]->getOpacity(), 0);
    EXPECT_EQ(screen->dimSprites[1]->getOpacity(), 255);
    EXPECT_FALSE(recordWritten());
}

// ---- ways out ---------------------------------------------------------------

namespace {
enum class Way { Back, BackKey, Modify, Next };
struct WayCase {
    const char* name;
    Way way;
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class BoatSelectionWayOut : public BoatSelection, public testing::WithParamInterface<WayCase> {};

// The back button and the back key must lead to the same place with the same click, so they share
// one wanted screen. The target is looked up by type in the running scene, because the old screen
// is gone by then.
TEST_P(BoatSelectionWayOut, EachButtonClicksAndFadesToItsScreen) {
    open();
    switch (GetParam().way) {
        case Way::Back: ASSERT_TRUE(harness::pressMenuItem(screen->backItem)); break;
        case Way::BackKey: harness::backKey(); break;
        case Way::Modify: ASSERT_TRUE(harness::pressMenuItem(screen->modifyItem)); break;
        case Way::Next: ASSERT_TRUE(harness::pressMenuItem(screen->nextItem)); break;
    }
    EXPECT_EQ(effects(), std::vector<std::string>{kClick});
    tick(kLeaveFrames);
    engine::Scene* now = engine::Director::shared().getRunningScene();
    switch (GetParam().way) {
        case Way::Back:
        case Way::BackKey: EXPECT_NE(layerOf<MainMenuScene>(now), nullptr); break;
        case Way::Modify: EXPECT_NE(layerOf<Build>(now), nullptr); break;
        case Way::Next: EXPECT_NE(layerOf<BuyGood>(now), nullptr); break;
    }
    EXPECT_EQ(HeroType::huakuais, nullptr);  // the statics do not outlive the screen
}

INSTANTIATE_TEST_SUITE_P(Buttons, BoatSelectionWayOut,
                         testing::Values(WayCase{"Back", Way::Back}, WayCase{"BackKey", Way::BackKey},
                                         WayCase{"Modify", Way::Modify}, WayCase{"Next", Way::Next}),
                         [](const testing::TestParamInfo<WayCase>& i) { return std::string(i.param.name); });

// ---- first-run tutorial ------------------------------------------------------

class BoatSelectionTutorial : public BoatSelection {
protected:
    void SetUp() override {
        BoatSelection::SetUp();
        // The base set-up leaves the tutorial finished, so the flag is cleared after it. It must
        // be clear before open() for the guided steps to appear.
        GameScene::teacheIsOver = 0;
    }
};

TEST_F(BoatSelectionTutorial, GuidedStepsBuyBoatZeroThenPointAtModify) {
    open(60);  // before the list's pop-in ends
    EXPECT_EQ(screen->guideLayer, nullptr);
    // That makes 105 frames, or 1.75 s. The guide is due after 1.1 s + 0.5 s = 1.6 s, at frame 96,
    // while the first 60 frames stop short of the pop-in's end at frame 66.
    tick(45);  // pop-in end at 1.1 s, then the dimming's 0.5 s
    ASSERT_NE(screen->guideLayer, nullptr);
    EXPECT_FLOAT_EQ(screen->guideLayer->getScale(), 1);
    EXPECT_EQ(screen->guideLayer->getOpacity(), 128);
    ASSERT_NE(screen->guideChainItem, nullptr);
    // The guided chain takes the place of boat 0's own chain, which is hidden meanwhile, so there
    // is just one chain to see and press.
    EXPECT_FALSE(screen->chainItems[0]->isVisible());
    EXPECT_EQ(screen->guideChainItem->getPosition(), Vec2(285, 627));
    EXPECT_TRUE(screen->guideHand->isVisible());

    ASSERT_TRUE(harness::pressMenuItem(screen->guideChainItem));
    EXPECT_EQ(effects(), std::vector<std::string>{kBuy});
    EXPECT_EQ(GameScene::moneys, 1500);
    EXPECT_EQ(GameScene::buyCar[0], 1);
    EXPECT_EQ(HeroType::heroType, 0);
    EXPECT_EQ(recordSlot(GameScene::moneys), 1500);
    EXPECT_EQ(HeroType::heroMoney->getString(), "1500");
    EXPECT_FALSE(screen->guideHand->isVisible());
    EXPECT_TRUE(logged("si2"));

    tick(35);
    ASSERT_NE(screen->guideModifyItem, nullptr);
    // The same exchange happens for the second step: the screen's own modify button is hidden
    // while the guided one stands in, and the hand moves to it.
    EXPECT_FALSE(screen->modifyItem->isVisible());
    EXPECT_TRUE(screen->guideHand->isVisible());
    EXPECT_EQ(screen->guideHand->getPosition(), Vec2(480, 32));
    ASSERT_TRUE(harness::pressMenuItem(screen->guideModifyItem));
    tick(kLeaveFrames);
    EXPECT_NE(layerOf<Build>(engine::Director::shared().getRunningScene()), nullptr);
}

TEST_F(BoatSelectionTutorial, GuidedPurchaseShortOfCoinsBuysNothingShowsReturnAndGoesOn) {
    // Boat 0 costs 500, so this is one coin short. The refusal must not stop the tutorial: the
    // modify step still follows, and the return button appears.
    GameScene::moneys = 499;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->guideChainItem));
    EXPECT_EQ(GameScene::moneys, 499);
    EXPECT_EQ(GameScene::buyCar[0], 0);
    EXPECT_FALSE(recordWritten());
    EXPECT_TRUE(screen->returnItem->isVisible());
    tick(35);
    EXPECT_NE(screen->guideModifyItem, nullptr);
}

TEST_F(BoatSelectionTutorial, WithBoatZeroOwnedTheGuidedChainGoesStraightToModify) {
    GameScene::buyCar[0] = 1;
    open();
    ASSERT_TRUE(harness::pressMenuItem(screen->guideChainItem));
    // The purchase step is passed over for a boat already owned, so there is no purchase sound and
    // the 2000 coins stay untouched.
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(GameScene::moneys, 2000);
    tick(35);
    EXPECT_NE(screen->guideModifyItem, nullptr);
}

TEST_F(BoatSelectionTutorial, OwnButtonsChainsListAndBackKeyDoNothing) {
    // Boat 1 is owned so that a tap on its row would select it if the list still took touches.
    // With a locked boat the unchanged selection would prove nothing.
    GameScene::buyCar[1] = 1;
    open();
    engine::Scene* here = engine::Director::shared().getRunningScene();
    for (engine::MenuItem* item : {screen->backItem, screen->nextItem, screen->chainItems[2]}) {
        EXPECT_TRUE(item->isVisible());
        // The items are visible but must not react, so a touch at their place is sent and the
        // activation count is checked, not just the effect.
        harness::tapNode(item);
        EXPECT_EQ(item->activationCount(), 0u);
    }
    harness::backKey();
    // Outside the tutorial a drag of 150 leaves a remainder above 105 and would settle at 210, so
    // a scroll of 0 shows that the list ignored it.
    drag(150);
    EXPECT_FLOAT_EQ(scroll(), 0);
    harness::tap(lockPoint(1));
    EXPECT_EQ(HeroType::heroType, 0);
    // Enough frames pass for a fade to end if one of the buttons or the back key had started it.
    // Only then does the comparison with the scene kept at the start tell something.
    tick(kLeaveFrames);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), here);
    EXPECT_EQ(GameScene::buyCar[2], 0);
}

// ---- the hidden confirmation panel -------------------------------------------

// Its yes takes the selected boat's own currency: boat 5 costs 3999
// diamonds, never 3999 coins.
TEST_F(BoatSelection, PanelYesPaysBoatFiveInDiamondsAndHoldsTheBoughtPicture) {
    HeroType::heroType = 5;
    // There are more than enough coins for a price of 3999 but one diamond too few, so a purchase
    // that reached for coins would go through and be noticed.
    GameScene::moneys = 5000;
    GameScene::baoshi = 3998;
    open();
    // The panel is not on screen, so its handler is called directly. It gets null as the sender,
    // and must therefore work without one.
    screen->callbackYes(nullptr);
    EXPECT_EQ(GameScene::moneys, 5000);
    EXPECT_EQ(GameScene::buyCar[5], 0);
    EXPECT_FALSE(recordWritten());

    GameScene::baoshi = 3999;
    screen->callbackYes(nullptr);
    EXPECT_EQ(GameScene::moneys, 5000);
    EXPECT_EQ(GameScene::baoshi, 0);
    EXPECT_EQ(GameScene::buyCar[5], 1);
    EXPECT_EQ(recordSlot(GameScene::baoshi), 0);
    EXPECT_EQ(HeroType::baoshiMoney->getString(), "0");
    EXPECT_TRUE(screen->panelBought->isVisible());
    // The bought picture is hidden again by the running frames and not by the handler, so the full
    // hold time has to pass before it is checked.
    tick(HeroType::kPurchaseHoldFrames);
    EXPECT_FALSE(screen->panelBought->isVisible());

    screen->callbackYes(nullptr);  // owned now: nothing more is taken
    EXPECT_EQ(GameScene::moneys, 5000);
}
