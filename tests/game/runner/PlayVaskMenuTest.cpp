// The runner's in-play menu: the potion and shield buttons and their
// counters, pause and the Back key, the shop pushed over the stage, and the
// end-of-stage board's slide, stars, tally and ways out.
#include <gtest/gtest.h>

#include <climits>

#include "Harness.h"
#include "RunnerPlayFixture.h"
#include "assets/TiledMap.h"
#include "core/Transitions.h"
#include "runner/GameBigScene.h"
#include "runner/VaskSceneShop.h"
#include "scene/LabelAtlas.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ProgressTimer.h"

namespace {

// Each test opens a stage on level ground, so holes or obstacles cannot end the run while the menu
// is being tested.
class PlayVaskMenuTest : public RunnerPlayFixture {
protected:
    // The map has to be in place before the stage opens. The 100 frames let the hero land, which
    // jumpCount 0 confirms, and the effects are cleared last so that a test counts only the sounds
    // it causes.
    void openOnGround(int n) {
        useChunkMap(fixtureMap(groundRows()));
        openStage(n);
        tick(100);
        ASSERT_EQ(player->jumpCount, 0);
        clearEffects();
    }
    // The result of the press is dropped, as some tests press buttons that must refuse; what the
    // press did is judged by the state after it.
    void press(engine::MenuItem* item) { harness::pressMenuItem(item); }
    int stock(const char* key) { return store().getInt(key); }
    engine::Scene* running() { return engine::Director::shared().getRunningScene(); }
    // The scene a fade leads to, once it has ended.
    engine::Scene* afterFade() {
        // Counted from the press that started the fade; the running scene is the transition itself
        // until the fade has ended.
        tick(40);
        return running();
    }
    // Ends the stage with a pass at the normal speed and lets the board settle.
    void passAndSettle() {
        // taskCounter is a pointer to a member of the player, naming the counter that this stage's
        // task measures. Setting that counter to the target passes any kind of task without
        // playing it.
        player->*(layer->taskCounter) = layer->taskTarget;
        // The limit of 600 frames turns a stage that never ends, or a board that never settles,
        // into a failed assertion instead of an endless loop.
        for (int i = 0; i < 600 && !(layer->isOver && menu()->boardSettled); ++i) tick(1);
        ASSERT_TRUE(menu()->boardSettled);
    }
};

// The stock goes 0, 5, 4, 4: the first press only gives, the second spends one on a shield, the
// third is ignored because the shield is still up.
TEST_F(PlayVaskMenuTest, TheShieldButtonGivesFiveAtZeroThenRaisesOneShieldAtATime) {
    openOnGround(1);
    press(menu()->shieldItem);
    EXPECT_EQ(stock(kKeyDefense), 5);
    EXPECT_EQ(player->shieldSprite, nullptr) << "the gift raises no shield";
    EXPECT_EQ(countEffect("menu.mp3"), 1);
    press(menu()->shieldItem);
    ASSERT_NE(player->shieldSprite, nullptr);
    EXPECT_EQ(player->shieldSprite->getParent(), player);
    EXPECT_EQ(player->shieldSprite->getPosition(), engine::Vec2(50, 50));
    EXPECT_EQ(stock(kKeyDefense), 4);
    // The pointer is kept to show that the refused press leaves the same sprite in place and does
    // not put a new one there.
    engine::Sprite* shield = player->shieldSprite;
    press(menu()->shieldItem);
    EXPECT_EQ(player->shieldSprite, shield);
    EXPECT_EQ(stock(kKeyDefense), 4) << "nothing while a shield is up";
    tick(1);
    EXPECT_EQ(menu()->shieldLabel->getString(), "4");
}

// The damaged store is loaded before the stage opens, because the menu decides while it is built
// whether there is a revive button.
TEST_F(PlayVaskMenuTest, StocksBelowZeroFromADamagedStoreShowAndActAsZero) {
    openStoreFile("int bolus -5\nint defense -3\n");
    openOnGround(1);
    tick(1);
    for (engine::LabelAtlas* counter : {menu()->potionLabel, menu()->shieldLabel}) {
        EXPECT_EQ(counter->getString(), "0");
        // A drawn "-5" would need two cells; the shown "0" needs one.
        ASSERT_EQ(counter->cells().size(), 1u) << "no cell for a sign the sheet lacks";
        EXPECT_TRUE(counter->cells()[0].drawn);
    }
    EXPECT_EQ(menu()->reliveItem, nullptr) << "no potion to revive with";
    press(menu()->bigItem);
    EXPECT_EQ(player->bigFrames, 0);
    EXPECT_EQ(stock(kKeyBolus), -5) << "kept until the game writes it";
    press(menu()->shieldItem);  // as at 0: the gift of five, no shield raised
    EXPECT_EQ(player->shieldSprite, nullptr);
    // The gift sets the stock to five and does not add to the damaged value: -3 + 5 would have
    // left 2.
    EXPECT_EQ(stock(kKeyDefense), 5);
    tick(1);
    EXPECT_EQ(menu()->shieldLabel->getString(), "5");
    EXPECT_EQ(menu()->potionLabel->getString(), "0");
}

// Follows the growth frame by frame; the frame counts matter, since the press already contains the
// first step and each tick adds one more.
TEST_F(PlayVaskMenuTest, ThePotionMakesThePlayerBigOnceAndSpeedsTheWorldUp) {
    store().setInt(kKeyBolus, 1);
    openOnGround(1);
    // The potion is refused at a height of 100 or less, so the hero must stand higher for the
    // press to count.
    ASSERT_GT(player->getPositionY(), 100);
    press(menu()->bigItem);  // the frame of the press grows the player once
    EXPECT_EQ(player->bigFrames, 499);
    EXPECT_EQ(stock(kKeyBolus), 0);
    EXPECT_TRUE(effects().empty()) << "the potion button does not click";
    tick(9);
    // One step in the press and nine here make ten. In exact numbers that is 1 + 10 x 0.05 = 1.5,
    // but the float sum stays just under it, so an eleventh step is taken and the twelfth frame
    // sets the scale back to 1.5.
    EXPECT_FLOAT_EQ(player->getScale(), 1.4999995f) << "ten float steps of 0.05";
    EXPECT_FALSE(layer->isBig());
    tick(1);
    EXPECT_FALSE(layer->isBig()) << "one step past 1.5 first";
    tick(1);
    EXPECT_EQ(player->getScale(), 1.5f) << "exactly 1.5 from the 12th frame";
    float speed = layer->scrollSpeed;
    tick(1);
    // The speed is a sum of float steps and is compared with a tolerance; the full scale is
    // assigned, so it can be compared exactly.
    EXPECT_NEAR(layer->scrollSpeed, speed + 0.1f, 1e-4);
    tick(100);
    EXPECT_NEAR(layer->scrollSpeed, 14.0f, 1e-3);
    // Three potions are in stock, so the refusal can only come from the hero being big already.
    store().setInt(kKeyBolus, 3);
    int frames = player->bigFrames;
    press(menu()->bigItem);
    EXPECT_EQ(player->bigFrames, frames - 2) << "refused while big (two frames of the press)";
    EXPECT_EQ(stock(kKeyBolus), 3);
}

// Every case starts with two potions on the ground, which is a state that accepts the potion, and
// then spoils one condition only.
TEST_F(PlayVaskMenuTest, ThePotionRefusesWhenEmptyFlyingLowOrOver) {
    struct Case {
        const char* what;
        void (*set)(VaskPayer*);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case;
    // the stage reaches them as the argument.
    const Case cases[] = {
        {"no potion", [](VaskPayer*) { engine::KeyValueStore::shared().setInt(kKeyBolus, 0); }},
        {"flying", [](VaskPayer* l) {
             // Flying draws on power, so both the number and its bar are filled before the fly
             // action is started.
             l->player->power = 100;
             l->powerBar->setPercentage(100);
             l->player->playJumpAction(l->player->getFlyAction());
         }},
        {"at y 100", [](VaskPayer* l) {
             // Exactly 100 is the edge of the rule and counts as too low.
             l->isScrolling = false;
             l->player->setPositionY(100);
         }},
        {"after the stage", [](VaskPayer* l) { l->isOver = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the scenes of the previous case, so that its changed hero or ended stage cannot
        // leak into this one.
        engine::Director::shared().reset();
        store().setInt(kKeyBolus, 2);
        openOnGround(1);
        c.set(layer);
        tick(1);
        press(menu()->bigItem);
        EXPECT_EQ(player->bigFrames, 0);
    }
}

// Going in by the button and out by Back, then in by Back and out by the board's button, covers
// both ways in each direction.
TEST_F(PlayVaskMenuTest, PauseShowsItsBoardHidesTheHudAndStopsTheEngineUntilBack) {
    openOnGround(1);
    press(menu()->pauseItem);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(menu()->getChildByTag(PlayVaskMenu::kPauseBoardTag)->isVisible());
    EXPECT_FALSE(menu()->getChildByTag(PlayVaskMenu::kHudMenuTag)->isVisible());
    // The values are taken after the pause has begun, so the frames of the press itself do not
    // count as movement.
    float chunkX = layer->chunks[0]->getPositionX();
    int distance = player->runDistance;
    tick(30);
    EXPECT_EQ(layer->chunks[0]->getPositionX(), chunkX);
    EXPECT_EQ(player->runDistance, distance);
    harness::backKey();
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(menu()->getChildByTag(PlayVaskMenu::kPauseBoardTag)->isVisible());
    EXPECT_TRUE(menu()->getChildByTag(PlayVaskMenu::kHudMenuTag)->isVisible());
    tick(1);
    // The world scrolls to the left, so a smaller x shows that the stage runs again.
    EXPECT_LT(layer->chunks[0]->getPositionX(), chunkX);
    // The board's continue button resumes too; Back pauses again.
    harness::backKey();
    EXPECT_TRUE(engine::Director::shared().isPaused());
    press(menu()->continueItem);
    EXPECT_FALSE(engine::Director::shared().isPaused());
}

// The stage's pads stay on the screen under the pause board: the Jump pad,
// at the right, must lie wholly under the board's picture, or its outline
// shows below the board's buttons as if it could be pressed.
TEST_F(PlayVaskMenuTest, ThePauseBoardHidesTheJumpPadWhole) {
    openOnGround(1);
    press(menu()->pauseItem);
    engine::Node* board = menu()->getChildByTag(PlayVaskMenu::kPauseBoardTag);
    // The board's children are checked before front() is used below, which is undefined on an
    // empty list.
    ASSERT_TRUE(board && board->isVisible() && !board->getChildren().empty());
    // The board's picture is its first child. Its box is in the board's coordinates and the pads'
    // boxes are in the layer's, so the comparison needs both to share one origin.
    const engine::Rect picture = board->getChildren().front()->boundingBox();
    // The pad has an open and a locked picture; both are measured, so the stage of the run does
    // not matter.
    for (engine::Sprite* pad : {layer->jumpPicture, layer->jumpLockPicture}) {
        const engine::Rect p = pad->boundingBox();
        EXPECT_TRUE(picture.minX() <= p.minX() && p.maxX() <= picture.maxX() && picture.minY() <= p.minY() &&
                    p.maxY() <= picture.maxY())
            << "pad " << p.minX() << ".." << p.maxX() << " x " << p.minY() << ".." << p.maxY() << ", board "
            << picture.minX() << ".." << picture.maxX() << " x " << picture.minY() << ".." << picture.maxY();
    }
}

// The stage must stand still under the shop yet see what was bought there once it is back.
TEST_F(PlayVaskMenuTest, TheShopPushedOverAStageGivesItBackUnchanged) {
    store().setInt(kKeyMoneyCount, 1000);
    openOnGround(1);
    engine::Scene* stage = running();
    press(menu()->shopItem);
    ASSERT_NE(running(), stage);
    // The shop's layer is expected as the first child of the pushed scene.
    auto* shop = dynamic_cast<VaskSceneShop*>(running()->getChildren()[0]);
    ASSERT_NE(shop, nullptr);
    const int distance = player->runDistance;
    const engine::Vec2 at = player->getPosition();
    const float lastX = layer->lastChunk->getPositionX();
    const int frame = layer->frameCount;
    tick(60);
    harness::pressMenuItem(shop->buyItems[0]);
    EXPECT_EQ(player->runDistance, distance) << "nothing of the stage runs under the shop";
    EXPECT_EQ(player->getPosition(), at);
    EXPECT_EQ(layer->lastChunk->getPositionX(), lastX);
    EXPECT_EQ(layer->frameCount, frame);
    harness::pressMenuItem(shop->returnItem);
    EXPECT_EQ(running(), stage);
    tick(1);
    EXPECT_GT(player->runDistance, distance);
    // The potion bought in the shop reaches the stage's counter through the store, without the
    // stage being opened again.
    EXPECT_EQ(menu()->potionLabel->getString(), "1");
    harness::tap({700, 240});
    EXPECT_EQ(player->jumpCount, 1) << "the stage takes touches again";
}

// The start of the slide depends on the speed at the end of the run: at speed 8 it is 10 x 8 x 8 =
// 640.
TEST_F(PlayVaskMenuTest, TheBoardSlidesInFromTenTimesTheSpeedSquaredAndComesToRest) {
    openOnGround(2);
    // With one life left and no protection a single hit ends the stage as a loss.
    player->lifeCount = 1;
    layer->isInvulnerable = false;
    float v = layer->scrollSpeed;
    ASSERT_FLOAT_EQ(v, 8);
    layer->hurtingHit(layer->chunks[0]);
    ASSERT_TRUE(layer->isOver);
    EXPECT_FLOAT_EQ(menu()->passBoard->getPositionX(), 640);
    EXPECT_FLOAT_EQ(menu()->passBoard->getPositionY(), -70);
    for (int i = 0; i < 400 && !menu()->boardSettled; ++i) tick(1);
    ASSERT_TRUE(menu()->boardSettled);
    float rest = menu()->passBoard->getPositionX();
    // The board stops a little short of 0, so a range is checked here; the next lines then check
    // that it stays exactly where it came to rest.
    EXPECT_GT(rest, 0);
    EXPECT_LT(rest, 10);
    tick(30);
    EXPECT_EQ(menu()->passBoard->getPositionX(), rest);
    EXPECT_EQ(menu()->boardSpeed, 0);
    EXPECT_FALSE(menu()->stars[0]->isVisible()) << "no life left, no star";
    EXPECT_EQ(menu()->rocketsLeft, 20) << "no fireworks after a loss";
}

TEST_F(PlayVaskMenuTest, APassPopsAStarPerLifeCountsTheTallyUpAndLaunchesAtMostTwentyRockets) {
    openOnGround(3);
    player->jewelCount = 100;  // 5 coins
    passAndSettle();
    // The 500 is the value read when no money has been stored yet. The pass adds 200 and the
    // jewels 5, so 705 is expected.
    EXPECT_EQ(store().getInt(kKeyMoneyCount, 500), 500 + 200 + 5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(menu()->stars[i]->isVisible()) << i;
    std::vector<std::string> tally;
    for (int i = 0; i < 70; ++i) {
        // The text is read before the tick, so entry 0 is what the board shows when it has just
        // settled.
        tally.push_back(menu()->tallyLabel->getString());
        tick(1);
    }
    // The tally rises by 3 a frame from 8: 8 + 65 x 3 = 203. The next step would give 206 and is
    // cut to the real sum, 205, where it stays.
    EXPECT_EQ(tally[0], "8");
    EXPECT_EQ(tally[1], "11");
    EXPECT_EQ(tally[65], "203");
    EXPECT_EQ(tally[66], "205");
    EXPECT_EQ(tally[69], "205");
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(menu()->stars[i]->getScale(), 1.0f) << i;
    size_t most = 0;
    // 3600 frames outlast the whole show; the largest number of sprites seen at once is kept, as
    // rockets come and go.
    for (int i = 0; i < 60 * 60; ++i) {
        tick(1);
        most = std::max(most, menu()->fireworkBatch->getChildren().size());
    }
    // The count runs past 0 and rests at -1 once the fireworks are over, after which the batch
    // must be empty.
    EXPECT_EQ(menu()->rocketsLeft, -1);
    EXPECT_LE(most, 20u);
    EXPECT_GT(most, 0u);
    EXPECT_EQ(menu()->fireworkBatch->getChildrenCount(), 0);
    expectNothingMissing();
}

// At speed 0 the slide starts at 10 x 0 x 0 = 0, already at its goal. The board must still settle,
// because the stars and the fireworks wait for that.
TEST_F(PlayVaskMenuTest, ABoardShownAtSpeedZeroStillSettlesAndPopsItsStars) {
    openOnGround(3);
    layer->scrollSpeed = 0;
    layer->isScrolling = false;
    layer->isOver = true;
    menu()->showOverBoard(true);
    EXPECT_FLOAT_EQ(menu()->passBoard->getPositionX(), 0);
    tick(2);
    EXPECT_TRUE(menu()->boardSettled);
    EXPECT_TRUE(menu()->stars[2]->isVisible());
    EXPECT_TRUE(menu()->isScheduled("addFireWork"));
}

// Stage indexes run from 0 to 23, so going on from 5 opens 6, while going on from 23 has no next
// stage and opens 23 again.
TEST_F(PlayVaskMenuTest, TheBoardsButtonsReplayGoOnAndReturnToTheTitle) {
    struct Case {
        int stage;
        bool next;
        int opened;
    };
    for (Case c : {Case{5, false, 5}, Case{5, true, 6}, Case{23, true, 23}}) {
        engine::Director::shared().reset();
        openOnGround(c.stage);
        passAndSettle();
        press(c.next ? menu()->nextItem : menu()->overRestartItem);
        // openOnGround() cleared the effects, so this one click is that of the board's button.
        EXPECT_EQ(countEffect("menu.mp3"), 1);
        engine::Scene* scene = afterFade();
        auto* play = dynamic_cast<VaskPayer*>(scene->getChildByTag(VaskPayer::kTag));
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->stageIndex, c.opened) << c.stage << (c.next ? " next" : " replay");
    }
    openOnGround(2);
    press(menu()->pauseItem);
    press(menu()->pauseReturnItem);
    // Leaving from the pause board must resume the engine first; a paused one would not play the
    // fade to the title.
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_NE(dynamic_cast<GameBigScene*>(afterFade()), nullptr);
}

// Both handlers are called directly, with no sender, as no visible button leads to them in this
// state.
TEST_F(PlayVaskMenuTest, TheUnreachedShareClicksAndReliveDoesNothingWhileHidden) {
    // Potions are needed when the stage opens, since without any the menu has no revive button and
    // reliveItem is null.
    store().setInt(kKeyBolus, 2);
    openOnGround(2);
    menu()->share(nullptr);
    EXPECT_EQ(countEffect("menu.mp3"), 1);
    ASSERT_NE(menu()->reliveItem, nullptr);
    menu()->relive(nullptr);
    // Neither a potion is spent nor a revival begun, so a call at the wrong moment costs the
    // player nothing.
    EXPECT_EQ(stock(kKeyBolus), 2);
    EXPECT_FALSE(layer->isReviving);
}

}  // namespace
