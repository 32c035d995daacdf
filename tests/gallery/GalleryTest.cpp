// The boat game's gallery: every screen and the race's moments, driven
// headless as a player would get there, each shot as a numbered PNG and
// held to the layout check (GallerySupport.h), so a person can look at all
// of them at once. Each test also checks that no asset name was missing on
// the way.
//
// Run by tools/gallery.sh and by ctest (gallery, and gallery_layout with --layout). The pictures are in the
// order a player meets them; names say what each shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GallerySupport.h"
#include "Harness.h"
#include "app/Shop.h"
#include "app/StartAssets.h"
#include "app/iTools.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "core/EventQueue.h"
#include "frontend/AboutScene.h"
#include "frontend/Chengjiu.h"
#include "frontend/HelpScene.h"
#include "frontend/MainMenuScene.h"
#include "frontend/donghuaScene.h"
#include "frontend/logoScene.h"
#include "frontend/lodingScene.h"
#include "garage/Build.h"
#include "garage/BuyGood.h"
#include "garage/HeroType.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "race/MainScene.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"

namespace {

using engine::Vec2;
using gallery::runningLayer;

class Gallery : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        Shop::resetProgressToDefaults();
        engine::Director::shared().setLanguage(engine::Language::English);
        iTools::isEnglish = 1;
        iTools::isSound0 = 1;
        iTools::isMusic2 = 1;
        HeroType::heroType = 0;
        GameScene::teacheIsOver = 1;
        GameScene::isDIanhua = 0;
        GameScene::moneys = 12000;  // enough to buy and upgrade, as a player would after some races
        loadStartAssets();
        if (!engine::SpriteFrameCache::shared().isListLoaded("level1.plist")) GameScene::yicijiazai = false;
    }
    void swipeLeft() {
        harness::touchDown(Vec2(420, 480));
        harness::touchMove(Vec2(260, 480));
        harness::touchUp(Vec2(100, 480));
        tick(60);
    }

    // A race past its countdown whose boat (unless told) cannot be destroyed.
    GameScene* runningRace(bool invulnerable = true) {
        engine::Scene* scene = MainScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::shared().runWithScene(scene);
        GameScene* race = GameScene::gameLayer;
        for (int i = 0; i < 1000 && race && !race->isStarted; ++i) tick();
        if (invulnerable) {
            Hero::maxBlood = 1e9f;
            GameScene::bird0->blood = GameScene::bird0->showBlood = 1e9f;
        }
        return race;
    }
    void endStage(GameScene* race, int stage) {
        GameScene::levelID = stage;
        race->stageStartScore = GameScene::score - GameScene::kStageDistance - 1;
        race->stageEndCount = GameScene::kStageEndFrames;
        tick();
    }
};

TEST_F(Gallery, FrontEnd) {
    open(logoScene::scene(), 30);
    shoot("01-logo");

    open(MainMenuScene::scene(), 120);
    shoot("02-main-menu");
    auto* menu = dynamic_cast<MainMenuScene*>(runningLayer());
    ASSERT_NE(menu, nullptr);
    auto* settings = dynamic_cast<engine::MenuItem*>(menu->buttons()->getChildren()[2]);
    ASSERT_TRUE(harness::pressMenuItem(settings));
    tick(40);
    shoot("03-settings-panel");

    // In English the help screen stacks its pages for the real art's
    // see-through English pictures; the paged layout shows the stand-ins.
    iTools::isEnglish = 0;
    open(HelpScene::scene(), 60);
    shoot("04-help-page-1");
    swipeLeft();
    shoot("05-help-page-2");
    swipeLeft();
    shoot("06-help-page-3");

    iTools::isEnglish = 1;
    open(AboutScene::scene(), 60);
    shoot("07-about");
    open(Chengjiu::scene(), 150);
    shoot("08-achievements");
    for (int drag = 0; drag < 3; ++drag) {  // up the list to the largest reward, 10000
        harness::touchDown(Vec2(270, 200));
        harness::touchMove(Vec2(270, 450));
        harness::touchMove(Vec2(270, 695));
        harness::touchUp(Vec2(270, 695));
        tick(5);
    }
    tick(30);
    shoot("08c-achievements-largest-reward");
}

TEST_F(Gallery, Garage) {
    open(HeroType::scene(), 150);
    shoot("09-boat-selection");
    open(Build::scene(), 150);
    shoot("10-upgrade");
    auto* upgrade = dynamic_cast<Build*>(runningLayer());
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(harness::pressMenuItem(upgrade->categoryItems[0]));
    tick(60);
    ASSERT_TRUE(harness::pressMenuItem(upgrade->upgradeItem));
    tick(60);
    shoot("10b-upgrade-gun");
    open(BuyGood::scene(), 150);
    shoot("11-item-shop");
}

// The first run: the boat list dims and points at the chain of boat 0.
TEST_F(Gallery, GarageGuide) {
    GameScene::teacheIsOver = 0;
    open(HeroType::scene(), 150);
    auto* screen = dynamic_cast<HeroType*>(runningLayer());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->guideChainItem, nullptr);
    shoot("09c-boat-selection-guide");
}

TEST_F(Gallery, RoadIntoTheRace) {
    open(donghuaScene::scene(), 240);
    shoot("12-comic");
    open(lodingScene::scene(), 90);
    shoot("13-loading");
    engine::Scene* scene = MainScene::scene();
    ASSERT_NE(scene, nullptr);
    engine::Director::shared().runWithScene(scene);
    tick(50);
    shoot("14-race-countdown");
}

TEST_F(Gallery, Race) {
    GameScene* race = runningRace();
    ASSERT_NE(race, nullptr);
    // The second stage (the first has no enemy boats), far enough up the
    // course for enemies, coins and a gate together.
    GameScene::levelID = 1;
    tick(600);
    auto onScreen = [](auto& list) {
        int n = 0;
        for (auto* node : list) n += node->getPositionY() > 300 && node->getPositionY() < 820;
        return n;
    };
    for (int f = 0; f < 6000 && !(onScreen(race->platformArray) && onScreen(race->moneyArray) &&
                                  onScreen(race->qiziArray));
         ++f)
        tick();
    shoot("15-race");

    endStage(race, 2);  // a boss stage: warning, then the boss flies in
    tick(60);
    shoot("16-boss-warning");
    tick(420);
    shoot("17-boss");
}

TEST_F(Gallery, BonusPhase) {
    GameScene* race = runningRace();
    ASSERT_NE(race, nullptr);
    endStage(race, 0);
    tick(330);
    shoot("18-bonus-phase");
}

TEST_F(Gallery, Pause) {
    GameScene* race = runningRace();
    ASSERT_NE(race, nullptr);
    tick(200);
    engine::EventQueue::shared().post([race] { race->callbackPause(); });
    tick(40);
    shoot("19-pause");
}

TEST_F(Gallery, ReviveAndGameOver) {
    GameScene* race = runningRace(false);
    ASSERT_NE(race, nullptr);
    tick(200);
    GameScene::bird0->setBlood(-100000);
    for (int f = 0; f < 600 && !race->isReviveOpen(); ++f) tick();
    ASSERT_TRUE(race->isReviveOpen());
    tick(300);
    shoot("20-revive-offer");
    ASSERT_TRUE(harness::pressMenuItem(race->reviveDeclineButton));
    tick(200);
    shoot("21-game-over");
}

// The guided first race, played as a first-time player: the lane lesson's
// left-button prompt, the treasure prompt, and the item lesson (its rows of
// rocks announced over the prompt), then the dash it asks for.
class GalleryTutorial : public Gallery {
protected:
    static constexpr int kSlideFrames = 42;  // a prompt's slide: 0.5 s + 0.2 s
    GameScene* race = nullptr;

    void SetUp() override {
        Gallery::SetUp();
        GameScene::teacheIsOver = 0;
        race = runningRace();
    }
    bool tickUntil(const std::function<bool()>& done, int max) {
        for (int n = 0; n < max && !done(); ++n) tick();
        return done();
    }
    // Waits for `step`'s prompt, lets it settle, shows it and, unless told, taps it away.
    void atPrompt(int step, const std::string& moment = "", bool confirm = true) {
        ASSERT_TRUE(tickUntil([&] { return race->teachStep == step; }, 8000)) << "step " << step;
        tick(kSlideFrames);
        if (!moment.empty()) shoot(moment);
        if (confirm) harness::tap(kWater);
    }
    void tilt(double x) {
        harness::tilt(x, 0);
        tick(8);
        harness::tilt(0, 0);
    }
    const Vec2 kWater{270, 600};
};

TEST_F(GalleryTutorial, Prompts) {
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(tickUntil([&] { return race->teachStep == 2 && !race->teachBusy; }, 200));  // the tilt prompt
    tilt(0.9);
    ASSERT_TRUE(tickUntil([&] { return race->teachPhase == -120; }, 400));
    tick(kSlideFrames);
    shoot("22-tutorial-left-button");
    harness::tap(Vec2(75, 82));
    ASSERT_TRUE(tickUntil([&] { return race->teachPhase == -2; }, 400));
    ASSERT_TRUE(harness::pressMenuItem(race->rightButton));
    ASSERT_TRUE(tickUntil([&] { return race->teachPhase == 2; }, 3000));
    tick(kSlideFrames);
    harness::touchDown({270, 300});
    harness::touchUp({270, 400});
    ASSERT_EQ(race->teachPhase, 3);
    atPrompt(4, "23-tutorial-treasure");
    atPrompt(7);
    atPrompt(10);
    atPrompt(13);
    ASSERT_TRUE(tickUntil([&] { return race->teachEnemyState == 1; }, 5000));
    tick(kSlideFrames);
    harness::tap(kWater);
    ASSERT_TRUE(tickUntil([&] { return race->teachStep == 16; }, 8000));
    atPrompt(16);
    atPrompt(19);
    atPrompt(21, "24-tutorial-item-lesson", false);
    ASSERT_TRUE(harness::pressMenuItem(race->itemButton));
    tick(60);
    shoot("24b-tutorial-item-dash");
}

// The front end's and garage's other faces: the switches off, the help in
// English (its pages stacked, as the screen lays them out), achievements
// collected, the lower boats of the list, the shop after a pack and an item
// were bought (their effects played out), the comic's page complete.
TEST_F(Gallery, FrontEndAndGarageStates) {
    iTools::isSound0 = 0;
    iTools::isMusic2 = 0;
    open(MainMenuScene::scene(), 120);
    auto* menu = dynamic_cast<MainMenuScene*>(runningLayer());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(harness::pressMenuItem(dynamic_cast<engine::MenuItem*>(menu->buttons()->getChildren()[2])));
    tick(40);
    shoot("03b-settings-switches-off");
    iTools::isSound0 = 1;

    open(HelpScene::scene(), 60);  // in English: pages 1, 3 and 4 stacked
    shoot("04b-help-english");

    for (int i : {0, 1}) {
        Chengjiu::isChengjiu[i] = 1;
        GameScene::isxianshiChenjiu[i] = 0;
    }
    open(Chengjiu::scene(), 150);
    shoot("08b-achievements-collected");

    for (int boat = 0; boat <= 4; ++boat) GameScene::buyCar[boat] = 1;
    HeroType::heroType = 4;  // the list opens on its last rows
    open(HeroType::scene(), 150);
    shoot("09b-boat-selection-last-boats");

    open(BuyGood::scene(), 150);
    auto* shop = dynamic_cast<BuyGood*>(runningLayer());
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(harness::pressMenuItem(shop->boardBuyItems[0]));  // the random pack, revealed at once
    ASSERT_TRUE(harness::pressMenuItem(shop->boardBuyItems[1]));  // dash: its board makes way for the next
    tick(150);
    shoot("11b-item-shop-after-buying");

    open(donghuaScene::scene(), 430);
    shoot("12b-comic-page");
}

}  // namespace
