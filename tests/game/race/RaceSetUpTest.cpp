// The race set-up: the state a race starts from, the HUD it lays out, the
// pre-race items it spends (in memory, on the HUD and in the record), the
// slide-in, and a second race in the same process.
#include <algorithm>
#include <array>
#include <map>

#include "race/Bullet.h"
#include "race/Platform.h"
#include "RaceFixture.h"
#include "base/Log.h"
#include "base/Random.h"
#include "scene/Menu.h"

namespace {

// HUD sprites showing a frame of this name.
std::vector<engine::Sprite*> hudSpritesShowing(const std::string& frame) {
    std::vector<engine::Sprite*> out;
    // Looks at direct children of the HUD, so a picture inside a tip frame is not found. The
    // result keeps the HUD's child order, which need not run from left to right.
    for (engine::Node* n : GameScene::uiLayer->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(n))
            if (s->frameName() == frame) out.push_back(s);
    return out;
}

// The generator state under which the start boost tried first is `draw`.
// That draw is the set-up's last (only the race music's draw follows it);
// the boat's gun and the bank scenery draw before it, as often as their own
// draws decide, so each candidate state is tried on a throw-away race scene
// whose draws are counted. The progress the trial spends is given back.
int* stock(int kind);  // below, with the pre-race item cases

// Finds the draw by replay: a trial build runs from state s, then a second generator starts from s
// and steps until it reaches the state the build ended in, remembering the last two values. The
// stocks must already be those of the race to come, since they are what the trial builds with.
// draw must be 0 to 3, because the loop ends only on a match of boost % 4.
uint64_t stateForStartBoostDraw(int draw) {
    const int isDouble = GameScene::isDouble;
    // The trial build spends items and may set isDouble, so both are saved here and put back after
    // each trial. The next trial, and the caller, then see the same stocks.
    int held[10];
    for (int k = 0; k < 10; ++k) held[k] = *stock(k);
    for (uint64_t s = engine::Random48::kDefaultState;; s += 7919) {
        engine::gameRandom().setState(s);
        MainScene::scene();
        const uint64_t after = engine::gameRandom().state();
        engine::Random48 probe;
        probe.setState(s);
        // -1 marks a draw that did not happen; the check boost >= 0 below rejects such a state.
        long last = -1, beforeLast = -1;
        // The cap keeps the replay finite should the end state not come up.
        for (int n = 0; n < 100000 && probe.state() != after; ++n) {
            beforeLast = last;
            last = probe.next();
        }
        // With music on, the track's draw comes last and the boost's just before it. If the replay
        // ends in 7 and then 4, the boost value is 7 and 7 % 4 gives draw 3; with music off it
        // would be 4, giving draw 0.
        const long boost = iTools::isMusic2 ? beforeLast : last;
        // Put back before the match is tested, so the return path leaves the progress restored
        // too.
        GameScene::isDouble = isDouble;
        for (int k = 0; k < 10; ++k) *stock(k) = held[k];
        if (boost >= 0 && boost % 4 == draw) return s;
    }
}

}  // namespace

using RaceSetUp = RaceFixture;

TEST_F(RaceSetUp, StartsFromRestInLaneTwoWithTheRaceStaticsReset) {
    // Leftovers of an earlier race.
    GameScene::levelID = 4;
    // Each leftover differs from the value a fresh race must have, so a static the set-up fails to
    // reset shows up below. intoGame goes the other way, from 0 to 1.
    GameScene::score = 999;
    GameScene::fenshu = 77;
    GameScene::mingci = 9;
    GameScene::levelMoney = 55;
    GameScene::isOver = true;
    GameScene::isDouble = 1;
    GameScene::intoGame = 0;

    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(GameScene::levelID, 0);
    EXPECT_EQ(GameScene::score, 0);
    EXPECT_EQ(GameScene::fenshu, 0);
    EXPECT_EQ(GameScene::mingci, 0);
    EXPECT_EQ(GameScene::levelMoney, 0);
    EXPECT_FALSE(GameScene::isOver);
    EXPECT_EQ(GameScene::isDouble, 0);
    EXPECT_EQ(GameScene::intoGame, 1);
    EXPECT_EQ(GameScene::isDIanhua, 0);

    Hero* boat = GameScene::bird0;
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->getParent(), race);
    EXPECT_EQ(boat->getTag(), 1);
    EXPECT_EQ(boat->getZOrder(), 2);
    EXPECT_EQ(boat->getPosition(), engine::Vec2(270, 100));
    EXPECT_EQ(race->boatPos, engine::Vec2(270, 100));
    EXPECT_EQ(boat->getScaleX(), 1);
    EXPECT_EQ(boat->lane, 2);
    EXPECT_EQ(boat->frameName(), "bramvelx0.png");
    EXPECT_EQ(GameScene::carSpeed, 0);
    // The expected top speed is 2 * 20 + 300 = 340, and the upper limit is twice that, 680. The
    // boat itself still stands at speed 0.
    EXPECT_EQ(GameScene::carSpeedMax, 2 * 20 + 300);
    EXPECT_EQ(GameScene::maxCarSpeed, 2 * (2 * 20 + 300));
    EXPECT_TRUE(logged("startGame"));
    EXPECT_TRUE(logged("resetBird"));

    EXPECT_FALSE(race->isStarted);
    EXPECT_EQ(race->popupIndex, -1);
    // The track keeps 30 points clear on both sides of the 540-wide screen, which puts its middle
    // at the boat's x of 270.
    EXPECT_EQ(race->trackLeft, 30);
    EXPECT_EQ(race->trackRight, 510);
    EXPECT_TRUE(race->platformArray.empty() && race->dropArray.empty() && race->qiziArray.empty() &&
                race->moneyArray.empty() && race->daojuArray.empty());
    // Scenery is the one list filled by the set-up; the obstacle, drop, coin and item lists above
    // must start empty.
    EXPECT_FALSE(race->crowArray.empty()) << "the scenery of stage 0 and one band above it";

    // Inputs: only the Back key is on; the buttons wait for the countdown.
    EXPECT_TRUE(race->isScheduled("step"));
    EXPECT_FALSE(race->isTouchEnabled());
    EXPECT_FALSE(race->isAccelerometerEnabled());
    EXPECT_TRUE(race->isKeypadEnabled());
    EXPECT_FALSE(race->pauseMenu->isEnabled());
    EXPECT_FALSE(race->pauseMenu->isTouchEnabled());
    EXPECT_FALSE(race->rightButton->isEnabled());
    // Unlike the pause menu and the right button, this one is enabled from the start.
    EXPECT_TRUE(race->skillButton->isEnabled());
}

TEST_F(RaceSetUp, BoatTypeOutOfRangeIsBoundedAndLogged) {
    // Type 9 must end up with the same frame as an ordinary start, and the log must name the value
    // that was refused.
    HeroType::heroType = 9;
    ASSERT_NE(startRace(), nullptr);
    EXPECT_EQ(GameScene::bird0->frameName(), "bramvelx0.png");
    EXPECT_TRUE(logged("boat type 9"));
}

TEST_F(RaceSetUp, HudHoldsCountersBarsAndHiddenPopups) {
    // Set before the race is built, since the target label takes its text during the set-up.
    GameScene::mubiaoScore = 1234;
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    engine::Layer* hud = GameScene::uiLayer;

    ASSERT_NE(GameScene::MoneyLabel, nullptr);
    EXPECT_EQ(GameScene::MoneyLabel->getParent(), hud);
    EXPECT_EQ(hud->getChildByTag(16), GameScene::MoneyLabel);
    EXPECT_EQ(GameScene::MoneyLabel->getZOrder(), 12);
    EXPECT_EQ(GameScene::MoneyLabel->getString(), "0");
    EXPECT_EQ(GameScene::MoneyLabel->getPosition(), engine::Vec2(50, 896));
    EXPECT_EQ(GameScene::mingciLabel->getString(), "X0");
    EXPECT_EQ(race->targetLabel->getString(), "1234");
    EXPECT_EQ(race->pointsLabel->getString(), "0");

    Hero* boat = GameScene::bird0;
    // Both bars share size, anchor and position, so one lies exactly over the other. The anchor
    // (0, 1) is the top left corner: the bars run from x 10 to 230 and hang down from y 949, 11
    // points below the top edge.
    for (engine::Sprite* bar : {boat->hpBar.get(), boat->hpBarEased.get()}) {
        EXPECT_EQ(bar->getParent(), hud);
        EXPECT_EQ(bar->getContentSize().width, 220);
        EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0, 1));
        EXPECT_EQ(bar->getPosition(), engine::Vec2(10, 949));
    }
    EXPECT_EQ(boat->hpBar->getZOrder(), 10);
    for (engine::Sprite* bar : {race->bossShowBar, race->bossBloodBar}) {
        EXPECT_EQ(bar->getContentSize().width, 128);
        EXPECT_GT(bar->getPositionY(), 960);  // parked above the screen
    }
    // The flash covers the whole design screen, so at the start it has to be fully transparent or
    // it would hide the race.
    EXPECT_EQ(boat->hurtFlash->getOpacity(), 0);
    EXPECT_EQ(boat->hurtFlash->getContentSize(), engine::Size(540, 960));

    EXPECT_EQ(race->countdownSprite->frameName(), "daojishi-3.png");
    // At scale 0 the sprite exists but shows nothing. Its z of 100 puts it over the counters at 12
    // and the bar at 10.
    EXPECT_EQ(race->countdownSprite->getScale(), 0);
    EXPECT_EQ(race->countdownSprite->getZOrder(), 100);
    // The casts give the list one element type; the members are pointers to different node classes
    // and would not deduce to a common one.
    for (engine::Node* n : {static_cast<engine::Node*>(race->popupBackdrop), static_cast<engine::Node*>(race->popupBoard),
                            static_cast<engine::Node*>(race->comboGlow),
                            static_cast<engine::Node*>(race->skillReadyGlow),
                            static_cast<engine::Node*>(race->sideFlashes[0]),
                            static_cast<engine::Node*>(race->jumpSprite)})
        EXPECT_FALSE(n->isVisible());
    for (engine::Sprite* name : race->achievementNames) EXPECT_FALSE(name->isVisible());
    // Pictures are numbered from 1 with two digits, so entry i shows number i + 1: entry 0 shows
    // 01 and entry 18 shows 19.
    EXPECT_EQ(race->achievementNames[0]->frameName(), "name_01.png");
    EXPECT_EQ(race->achievementNames[18]->frameName(), "name_19.png");
    EXPECT_EQ(race->comboBar->getPercentage(), 0);
    // Parked one screen width to the left of x 0.
    EXPECT_EQ(race->teachPanel->getPosition(), engine::Vec2(-540, 500));
    EXPECT_EQ(race->teachLabel->getString(), "0");
    // A child of the race layer and not of the HUD, so it moves along when the layer slides in.
    EXPECT_EQ(race->haiou->getParent(), race);
}

TEST_F(RaceSetUp, NegativeCoinsAreRaisedToZero) {
    // -50 must become 0, while 0 and 10 stay as they are. Building the scene is enough for this;
    // the race need not be started.
    for (int coins : {-50, 0, 10}) {
        GameScene::moneys = coins;
        ASSERT_NE(MainScene::scene(), nullptr);
        EXPECT_EQ(GameScene::moneys, std::max(coins, 0)) << coins;
    }
}

TEST_F(RaceSetUp, ItemButtonIsEnabledOnlyWithDashItemsWhichAreNotSpent) {
    for (int held : {0, 1, 3}) {
        GameScene::daoju4Count = held;
        ASSERT_NE(MainScene::scene(), nullptr);
        GameScene* race = GameScene::gameLayer;
        // Dash items are only counted here: the button needs at least one, and the stock stays
        // whole in memory and in the record.
        EXPECT_EQ(race->itemButton->isEnabled(), held >= 1) << held;
        EXPECT_EQ(race->itemCountLabel->getString(), std::to_string(held));
        EXPECT_EQ(GameScene::daoju4Count, held);
        // Slot 84 is 80 plus the item's number, 4. The build writes the record even though no dash
        // item was spent.
        EXPECT_EQ(recordOnDisk().at(84), held);
    }
}

TEST_F(RaceSetUp, RaceLayerSlidesInFromBelowOverTwoAndAHalfSeconds) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    // The layer starts half a screen height, 480 points, below its place.
    EXPECT_EQ(race->getPosition(), engine::Vec2(0, -480));
    // 150 ticks make the two and a half seconds, so 75 ticks are half the time and must give half
    // the way, from -480 to -240.
    tick(75);
    EXPECT_NEAR(race->getPositionY(), -240, 0.5);
    // Tick 149 must still fall short and tick 150 must land exactly on 0, which pins the length of
    // the slide to the tick.
    tick(74);
    EXPECT_LT(race->getPositionY(), 0);
    tick(1);
    EXPECT_EQ(race->getPosition(), engine::Vec2(0, 0));
}

TEST_F(RaceSetUp, BulletsOfAnEarlierRaceAreRemovedFromListsAndParents) {
    // The reference held here keeps the old layer alive through the build, so its child count can
    // be read afterwards.
    engine::RefPtr<engine::Node> oldLayer(engine::Node::create());
    Bullet* mine = Bullet::BulletWithSpriteFrameName("dfg.png");
    Bullet* theirs = Bullet::BulletWithSpriteFrameName("dfg.png");
    oldLayer->addChild(mine);
    oldLayer->addChild(theirs);
    // The bullet lists are static and outlive a race. Each bullet is therefore known in two
    // places, its list and its parent, and the build has to take it out of both.
    Hero::bulletArray.add(mine);
    Platform::bulletArray.add(theirs);

    ASSERT_NE(MainScene::scene(), nullptr);
    EXPECT_TRUE(Hero::bulletArray.empty());
    EXPECT_TRUE(Platform::bulletArray.empty());
    EXPECT_EQ(oldLayer->getChildrenCount(), 0);
}

// ---- Pre-race items ----

namespace {

// Stocks of daoju0Count..daoju9Count.
using Stocks = std::array<int, 10>;

// kind must be 0 to 9; it is not checked. The pointers lead to the statics themselves, so writing
// through them changes the game's stocks. The order matches the record, where kind k has slot 80 +
// k.
int* stock(int kind) {
    int* all[10] = {&GameScene::daoju0Count, &GameScene::daoju1Connt, &GameScene::daoju2Count,
                    &GameScene::daoju3Count, &GameScene::daoju4Count, &GameScene::daoju5Count,
                    &GameScene::daoju6Count, &GameScene::daoju7Count, &GameScene::daoju8Count,
                    &GameScene::daoju9Count};
    return all[kind];
}

// One row of the item table: what is held before the race, and what the race must make of it.
struct ItemCase {
    const char* name;
    Stocks held;
    // The draw names the boost looked at first, and another held one is taken if it is out of
    // stock. With one break and one coin item, draw 1 spends the coin item, while draws 0, 2 and 3
    // spend the break item.
    int draw;  // the start boost tried first, -1 for "any"
    // Numbers left out of a list are zero, so {} means that nothing remains and {0, 2} means two
    // coin items and nothing else.
    Stocks left;
    std::vector<std::string> tips;  // pictures in the tip frames, left to right
    bool isBreak, isDouble, isJumpCard;
    // The combo count the race begins with: 10 if a combo start was spent, otherwise 0.
    int combo;
    // These three have no tip frame; what shows them on the HUD is their small icon.
    bool half, score, comboItem;
};

class RacePreRaceItems : public RaceFixture, public ::testing::WithParamInterface<ItemCase> {};

}  // namespace

TEST_P(RacePreRaceItems, SpentInMemoryOnTheHudAndInTheRecord) {
    const ItemCase& c = GetParam();
    for (int k = 0; k < 10; ++k) *stock(k) = c.held[k];
    // -1 runs the case under all four draws, and each must give the same result. That holds where
    // at most one kind of boost is in stock, since the draw then has nothing to choose between.
    for (int draw : c.draw < 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{c.draw}) {
        SCOPED_TRACE(draw);
        // The pass before has spent items, so the stocks are filled again. This has to come before
        // the search for a state, which builds its trial scenes with them.
        for (int k = 0; k < 10; ++k) *stock(k) = c.held[k];
        // The trials move the generator on, so it is set back to the state found, and the real
        // build then repeats the trial's draws.
        engine::gameRandom().setState(stateForStartBoostDraw(draw));
        engine::Director::shared().reset();
        GameScene* race = startRace();
        ASSERT_NE(race, nullptr);

        for (int k = 0; k < 10; ++k) EXPECT_EQ(*stock(k), c.left[k]) << "stock " << k;
        EXPECT_EQ(race->isBreakItem, c.isBreak);
        EXPECT_EQ(GameScene::isDouble, c.isDouble ? 1 : 0);
        EXPECT_EQ(race->isJumpCard, c.isJumpCard);
        EXPECT_EQ(GameScene::mingci, c.combo);
        EXPECT_EQ(race->isHalfDrops, c.half);
        EXPECT_EQ(race->isScoreItem, c.score);
        EXPECT_EQ(race->isComboItem, c.comboItem);

        // Tips: frames on the HUD at y 400, spread by their number.
        std::vector<engine::Sprite*> frames = hudSpritesShowing("daojutishikuang.png");
        std::sort(frames.begin(), frames.end(),
                  [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        // Fatal because the number of frames also picks the row of kXs, and i indexes the expected
        // tips.
        ASSERT_EQ(frames.size(), c.tips.size());
        // Indexed by the number of tips, 0 to 3. Three is the most a race can show here: one
        // boost, the jump card and the combo start.
        static const std::vector<std::vector<float>> kXs = {{}, {270}, {220, 310}, {180, 270, 360}};
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i]->getPosition(), engine::Vec2(kXs[frames.size()][i], 400));
            EXPECT_EQ(frames[i]->getZOrder(), 100);
            // Fatal because the next line takes the first child and casts it without a check.
            ASSERT_EQ(frames[i]->getChildrenCount(), 1);
            auto* inner = static_cast<engine::Sprite*>(frames[i]->getChildren()[0]);
            EXPECT_EQ(inner->frameName(), c.tips[i]);
            EXPECT_EQ(inner->getPosition(), engine::Vec2(40, 40));
        }

        // The three small items: coloured icon when spent, grey otherwise.
        const char* icons[3][2] = {{"low_50%_small.png", "low_50%_small_gray.png"},
                                   {"score_10%_small.png", "score_10%_small_gray.png"},
                                   {"combo+10_small.png", "combo+10_small_gray.png"}};
        const bool spent[3] = {c.half, c.score, c.comboItem};
        const engine::Vec2 at[3] = {{312, 80}, {346, 90}, {380, 100}};
        for (int i = 0; i < 3; ++i) {
            // Index 0 is the coloured picture and 1 the grey one. The expected one must appear
            // exactly once, and the other must not be on the HUD at all.
            auto shown = hudSpritesShowing(icons[i][spent[i] ? 0 : 1]);
            ASSERT_EQ(shown.size(), 1u) << icons[i][spent[i] ? 0 : 1];
            EXPECT_EQ(shown[0]->getPosition(), at[i]);
            EXPECT_TRUE(hudSpritesShowing(icons[i][spent[i] ? 1 : 0]).empty());
        }

        // The record holds the reduced stocks already.
        const std::vector<int32_t> disk = recordOnDisk();
        // Slots 80 to 89 are read next, so the size is settled first.
        ASSERT_EQ(disk.size(), 132u);
        for (int k = 0; k < 10; ++k) EXPECT_EQ(disk[80 + k], c.left[k]) << "slot " << 80 + k;
    }
}

// held: break, coin, time, bullet, dash, jump, combo start, half, score, combo.
INSTANTIATE_TEST_SUITE_P(
    Cases, RacePreRaceItems,
    ::testing::Values(
        ItemCase{"NoneHeld", {}, -1, {}, {}, false, false, false, 0, false, false, false},
        ItemCase{"OnlyBulletsAnyDraw", {0, 0, 0, 2}, -1, {0, 0, 0, 1}, {"bullet_20%.png"},
                 false, false, false, 0, false, false, false},
        ItemCase{"BreakAndCoinDraw0", {1, 1}, 0, {0, 1}, {"break_30%.png"}, true, false, false, 0, false, false, false},
        ItemCase{"BreakAndCoinDraw1", {1, 1}, 1, {1, 0}, {"coin_20%.png"}, false, true, false, 0, false, false, false},
        ItemCase{"BreakAndCoinDraw2", {1, 1}, 2, {0, 1}, {"break_30%.png"}, true, false, false, 0, false, false, false},
        ItemCase{"BreakAndCoinDraw3", {1, 1}, 3, {0, 1}, {"break_30%.png"}, true, false, false, 0, false, false, false},
        ItemCase{"AllFourBoostsDraw2", {1, 1, 1, 1}, 2, {1, 1, 0, 1}, {"time_20%.png"},
                 false, false, false, 0, false, false, false},
        ItemCase{"JumpCardOnly", {0, 0, 0, 0, 0, 2}, -1, {0, 0, 0, 0, 0, 1}, {"jump-card.png"},
                 false, false, true, 0, false, false, false},
        ItemCase{"ComboStartOnly", {0, 0, 0, 0, 0, 0, 1}, -1, {}, {"combo+10.png"},
                 false, false, false, 10, false, false, false},
        ItemCase{"BoostJumpAndComboStart", {0, 3, 0, 0, 0, 1, 1}, -1, {0, 2}, {"coin_20%.png", "jump-card.png", "combo+10.png"},
                 false, true, true, 10, false, false, false},
        ItemCase{"JumpAndComboStart", {0, 0, 0, 0, 0, 1, 1}, -1, {}, {"jump-card.png", "combo+10.png"},
                 false, false, true, 10, false, false, false},
        ItemCase{"HalfObstaclesOnly", {0, 0, 0, 0, 0, 0, 0, 2}, -1, {0, 0, 0, 0, 0, 0, 0, 1}, {},
                 false, false, false, 0, true, false, false},
        ItemCase{"AllSmallItemsAndDash", {0, 0, 0, 0, 4, 0, 0, 1, 1, 1}, -1, {0, 0, 0, 0, 4}, {},
                 false, false, false, 0, true, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Two races ----

TEST_F(RaceSetUp, SecondRaceInTheSameProcessStartsFreshWithoutReloading) {
    // A coin boost, a combo start and a combo item, one of each. The first race spends them all,
    // so the second must show no effect of them. The first two have a tip frame and the third has
    // just its icon.
    GameScene::daoju1Connt = 1;
    GameScene::daoju6Count = 1;
    GameScene::daoju9Count = 1;
    GameScene* first = startRace();
    ASSERT_NE(first, nullptr);
    Hero* firstBoat = GameScene::bird0;
    engine::Layer* firstHud = GameScene::uiLayer;
    // Taken at the start, with both tip frames on the HUD, as the measure for the second HUD.
    const int hudChildrenWithItems = firstHud->getChildrenCount();
    tick(240);  // past the countdown
    ASSERT_TRUE(first->isStarted);
    // Leaves the statics as a race in progress would, so the zeros checked below must come from
    // the second set-up.
    GameScene::score = 5000;
    GameScene::fenshu = 300;
    GameScene::levelMoney = 40;
    GameScene::levelID = 2;
    // Cleared so that the last check speaks for the second race alone.
    engine::FileUtils::shared().clearMissing();

    // Built while the first race is still running. Both races exist at once, so the second cannot
    // reuse the first one's addresses and comparing pointers below is meaningful.
    engine::Scene* second = MainScene::scene();
    ASSERT_NE(second, nullptr);
    engine::Director::shared().replaceScene(second);
    tick(1);
    // Read after the switch: when the first race goes, its clean-up must not blank the statics,
    // which by now point into the second.
    GameScene* race = GameScene::gameLayer;
    ASSERT_NE(race, nullptr);
    EXPECT_NE(race, first);
    EXPECT_NE(GameScene::bird0, firstBoat);
    EXPECT_EQ(GameScene::bird0->getParent(), race);
    EXPECT_NE(GameScene::uiLayer, firstHud);
    EXPECT_EQ(GameScene::uiLayer->getParent(), second);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), second);
    EXPECT_EQ(GameScene::score, 0);
    EXPECT_EQ(GameScene::fenshu, 0);
    EXPECT_EQ(GameScene::levelMoney, 0);
    EXPECT_EQ(GameScene::levelID, 0);
    // The combo start went to the first race, so its bonus must not carry over.
    EXPECT_EQ(GameScene::mingci, 0);
    EXPECT_EQ(GameScene::isDouble, 0);
    EXPECT_FALSE(race->isStarted);
    EXPECT_FALSE(race->isComboItem);
    // The same HUD less the two tips the first race had.
    EXPECT_EQ(GameScene::uiLayer->getChildrenCount(), hudChildrenWithItems - 2);
    // Exactly one, so the set-up has not added this sprite to the HUD twice.
    EXPECT_EQ(hudSpritesShowing("2.png").size(), 1u);
    EXPECT_EQ(race->getPosition(), engine::Vec2(0, -480));
    // Nothing loaded or asked for again that could be missing.
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}

TEST_F(RaceSetUp, StaticsPointingIntoARaceAreClearedWhenItsSceneIsGone) {
    ASSERT_NE(startRace(), nullptr);
    tick(5);
    // An empty scene takes over, so nothing sets the statics again after the race is gone.
    engine::Director::shared().replaceScene(engine::Scene::create());
    // Gives the director time to make the switch and let go of the old scene before the pointers
    // are read.
    tick(2);
    // The statics must be null and not dangling, so that code running between races can test them.
    EXPECT_EQ(GameScene::gameLayer, nullptr);
    EXPECT_EQ(GameScene::bird0, nullptr);
    EXPECT_EQ(GameScene::uiLayer, nullptr);
    EXPECT_EQ(GameScene::MoneyLabel, nullptr);
    EXPECT_EQ(GameScene::mingciLabel, nullptr);
}
