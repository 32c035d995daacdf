// The runner's moments in the gallery, in the order a player meets them:
// the title, the stage choice, the daily sign-in, the exit toast, a stage's
// countdown, play with each enemy kind ahead, the fire warning, the guide's
// panels and its flight with the pet's magnet, the pause board, the lost
// and the won board, and the shop with its box opening. Each is driven as a player gets there where the game leads
// there (the sign-in and the exit toast, which nothing in the game opens,
// are opened directly, as their tests do), drawn at the runner's 800 x 480,
// held to the layout check and checked for missing assets like the boat
// game's moments.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GallerySupport.h"
#include "Harness.h"
#include "runner/CarefulPlayer.h"
#include "core/Director.h"
#include "runner/GameBigScene.h"
#include "runner/GameExitOut.h"
#include "runner/GameStageFirst.h"
#include "runner/GameTimeSign.h"
#include "runner/GameVaskCover.h"
#include "runner/PlayerSprite.h"
#include "runner/RunnerPlayFixture.h"
#include "runner/RunnerState.h"
#include "runner/VaskSceneShop.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

namespace {

const engine::Vec2 kJumpTap(CarefulPlayer::kJumpTapX, CarefulPlayer::kTapY);
const engine::Vec2 kAttackTap(CarefulPlayer::kAttackTapX, CarefulPlayer::kTapY);
constexpr int kEnemyKinds[] = {50, 51, 52};

class RunnerGallery : public RunnerPlayFixture {
protected:
    void TearDown() override {
        GameTimeSign::setDaySource(nullptr);
        expectNothingMissing();
        RunnerPlayFixture::TearDown();
    }

    void shoot(const std::string& name) { gallery::shoot("runner-" + name); }
    bool paused() { return engine::Director::shared().isPaused(); }

    GameBigScene* openHome() {
        GameBigScene* home = GameBigScene::create();
        EXPECT_NE(home, nullptr);
        engine::Director::shared().runWithScene(home);
        tick(30);
        return home;
    }

    // Screen x of the nearest enemy ahead of the player, or a large number.
    float enemyAhead(int* kind = nullptr) {
        return CarefulPlayer(layer).enemyAhead(player->getPositionX(), kind) + player->getPositionX();
    }

    // Plays stage n carefully until `moment` holds; false when the stage ended first.
    bool playUntil(int n, const std::function<bool()>& moment, int frames = 60 * 120) {
        openStage(n);
        CarefulPlayer hand(layer);
        for (int f = 0; f < frames && !layer->isOver; ++f) {
            if (moment()) return true;
            hand.step();
            tick();
        }
        return false;
    }
    void settleBoard() {
        for (int i = 0; i < 600 && !menu()->boardSettled; ++i) tick();
        ASSERT_TRUE(menu()->boardSettled);
        tick(60);  // stars popped, tally counted, fireworks rising
    }
};

TEST_F(RunnerGallery, TitleStageChoiceSignInAndExitToast) {
    GameBigScene* home = openHome();
    shoot("01-title");

    // A player who has passed five stages: six open, the sixth current.
    store().setInt(kKeyTaskIndex, 6);
    ASSERT_TRUE(harness::pressMenuItem(home->cover()->startButton()));
    tick(40);
    shoot("02-stage-choice");
    ASSERT_TRUE(harness::pressMenuItem(home->stageChoice()->returnButton()));
    tick(60);

    // Three days signed in a row; the fourth is today.
    store().setInt(kKeyPreDay, 99);
    store().setInt(kKeyKeepDay, 3);
    GameTimeSign::setDaySource([] { return 100; });
    home->sign()->showSign();
    tick(30);
    shoot("03-sign-in");
    ASSERT_TRUE(harness::pressMenuItem(home->sign()->closeButton()));
    tick(60);

    home->openOutLayer();
    tick(30);
    shoot("04-exit-toast");
}

TEST_F(RunnerGallery, CountdownEnemiesAndFire) {
    openStage(0, false);
    tick(40);
    shoot("05-countdown");

    // Each enemy kind ahead of the player, well inside the screen.
    for (int kind : kEnemyKinds) {
        bool seen = false;
        for (int n = 2; n < 24 && !seen; n += 3) {
            engine::Director::shared().reset();
            seen = playUntil(n, [&] {
                int k = 0;
                float x = enemyAhead(&k);
                return k == kind && x > 420 && x < 560;
            });
        }
        ASSERT_TRUE(seen) << "enemy kind " << kind;
        shoot("06-enemy-" + std::to_string(kind));
    }

    engine::Director::shared().reset();
    ASSERT_TRUE(playUntil(20, [&] { return layer->warningLayer->getChildrenCount() > 0 && layer->frameCount > 20; }));
    tick(6);
    shoot("07-fire-warning");
}

TEST_F(RunnerGallery, GuidePanels) {
    store().setBool(kKeyIsGuide, true);
    openStage(0);
    ASSERT_TRUE(layer->isGuide);
    bool magnetShot = false;
    for (int frame = 0; frame < 60 * 120 && layer->isGuide && !layer->isOver; ++frame) {
        tick();
        // The guide's flight, with the guide's pet drawing jewels to itself.
        if (!magnetShot && layer->isFlying && layer->coinBatch && layer->coinBatch->getChildrenCount() >= 3) {
            shoot("08-guide-3-magnet");
            magnetShot = true;
        }
        if (!paused()) continue;
        int step = layer->guideStep;
        ASSERT_TRUE(menu()->isTeacherShown(step)) << step;
        shoot("08-guide-" + std::to_string(step));
        if (step == 1) harness::tap(kJumpTap);
        if (step == 2) harness::tap(kAttackTap);
        for (int t = 0; step == 3 && t < 4 && paused(); ++t) harness::tap(kJumpTap);
        if (step == 4) harness::pressMenuItem(menu()->bigItem);
    }
    ASSERT_FALSE(layer->isGuide);
    EXPECT_TRUE(magnetShot);
    // Nothing in play shows the fifth panel; it is shown here to be seen.
    tick(30);
    menu()->teacherPanels[4]->setVisible(true);
    tick();
    shoot("08-guide-5");
}

TEST_F(RunnerGallery, PauseAndTheBoards) {
    openStage(1);
    tick(120);
    ASSERT_TRUE(harness::pressMenuItem(menu()->pauseItem));
    tick();
    shoot("09-pause");
    ASSERT_TRUE(harness::pressMenuItem(menu()->continueItem));

    // Lost: the player stops tapping, so a hole or a hit ends the run.
    for (int frame = 0; frame < 60 * 90 && !layer->isOver; ++frame) tick();
    ASSERT_TRUE(layer->isOver);
    ASSERT_FALSE(menu()->isWin);
    settleBoard();
    shoot("10-lost-board");

    // Won: stage 1's run is near its 5000 and a potion carries the player
    // to the end.
    engine::Director::shared().reset();
    openStage(1);
    player->runDistance = 4950;
    store().setInt(kKeyBolus, 1);
    ASSERT_TRUE(harness::pressMenuItem(menu()->bigItem));
    for (int frame = 0; frame < 60 * 30 && !layer->isOver; ++frame) tick();
    ASSERT_TRUE(menu()->isWin);
    settleBoard();
    shoot("11-won-board");
}

TEST_F(RunnerGallery, ShopAndItsBox) {
    store().setInt(kKeyMoneyCount, 2600);
    store().setInt(kKeyBolus, 2);
    store().setInt(kKeyDefense, 1);
    GameBigScene* home = GameBigScene::createWithChoiceOpen();
    ASSERT_NE(home, nullptr);
    engine::Director::shared().runWithScene(home);
    tick(40);
    ASSERT_TRUE(harness::pressMenuItem(home->stageChoice()->shopButton()));
    tick(2);
    auto* shop = dynamic_cast<VaskSceneShop*>(engine::Director::shared().getRunningScene()->getChildren()[0]);
    ASSERT_NE(shop, nullptr);
    shoot("12-shop");
    ASSERT_TRUE(harness::pressMenuItem(shop->buyItems[VaskSceneShop::kBoxRow]));
    tick(60);
    shoot("13-shop-box-opening");
    tick(80);
    shoot("14-shop-reward");
}

}  // namespace
