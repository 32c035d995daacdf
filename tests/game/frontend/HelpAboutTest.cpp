// The help and about screens as a player meets them: the help pages swiped
// and tapped, the dots, the click, the Back key and back button; the about
// texts in both languages; and how each leaves: to a fresh main menu, or,
// pushed over a running race, back into it with the race paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/AboutScene.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "frontend/HelpScene.h"
#include "frontend/MainMenuScene.h"
#include "race/PauseLayer.h"
#include "RaceFixture.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Transitions.h"
#include "app/iTools.h"
#include "scene/LabelTTF.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"

namespace {

using engine::Director;
using engine::Vec2;

constexpr const char* kClick = "Sound/MouseClick.ogg";
constexpr int kSlideFrames = 9;       // 0.15 s
constexpr int kRaceStartFrames = 210;  // the race's start countdown
constexpr int kPushFadeFrames = 30;    // the pause overlay's 0.5 s fade

template <class L>
L* runningLayer() {
    engine::Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front());
}

// The first item of the screen's first menu: its back button.
engine::MenuItem* backButtonOf(engine::Node* screen) {
    for (engine::Node* child : screen->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            if (!menu->getChildren().empty()) return dynamic_cast<engine::MenuItem*>(menu->getChildren().front());
    return nullptr;
}

std::vector<std::string> labelTexts(engine::Node* screen) {
    std::vector<std::string> out;
    for (engine::Node* child : screen->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) out.push_back(label->getString());
    return out;
}

// A fresh player with what start-up loads, sound on, English off.
class HelpAboutTest : public RaceFixture {
protected:
    unsigned char savedEnglish = 0;

    void SetUp() override {
        RaceFixture::SetUp();
        savedEnglish = iTools::isEnglish;
        iTools::isEnglish = 0;
        GameScene::intoGame = 0;
        GameScene::isPause = false;
        loadStartAssets();
    }
    void TearDown() override {
        iTools::isEnglish = savedEnglish;
        GameScene::isPause = false;
        RaceFixture::TearDown();
    }

    int clicks() const {
        int n = 0;
        for (const std::string& e : const_cast<HelpAboutTest*>(this)->audio().effectsPlayed()) n += e == kClick;
        return n;
    }

    HelpScene* openHelp() {
        Director::shared().runWithScene(HelpScene::scene());
        tick();
        audio().clear();
        return runningLayer<HelpScene>();
    }
    void swipe(float dx) {
        harness::touchDown({270 - dx / 2, 480});
        harness::touchUp({270 + dx / 2, 480});
    }
    // Pages 1 to 3 rest at the places of page `current`.
    static void expectPagesAt(HelpScene* help, int current, const std::string& why) {
        const float x[3][3] = {{270, 810, 1350}, {-270, 270, 810}, {-810, -270, 270}};
        engine::Sprite* pages[3] = {help->page1, help->page2, help->page3};
        for (int j = 0; j < 3; ++j) {
            EXPECT_FLOAT_EQ(pages[j]->getPosition().x, x[current][j]) << why << ": page " << j + 1;
            EXPECT_FLOAT_EQ(pages[j]->getPosition().y, 480) << why << ": page " << j + 1;
        }
        for (int d = 0; d < 3; ++d) {
            EXPECT_TRUE(help->whiteDots[d]->isVisible()) << why;
            EXPECT_EQ(help->yellowDots[d]->isVisible(), d == current) << why << ": dot " << d;
        }
    }

    // A running race past its start, with a screen pushed over it by a fade
    // as the pause overlay would; returns the race scene.
    engine::Scene* pushOverRunningRace(engine::Scene* (*makeScreen)()) {
        EXPECT_NE(startRace(), nullptr);
        engine::Scene* race = Director::shared().getRunningScene();
        tick(kRaceStartFrames);
        EXPECT_TRUE(GameScene::gameLayer && GameScene::gameLayer->isStarted);
        Director::shared().pushScene(engine::TransitionFade::create(0.5f, makeScreen()));
        tick(kPushFadeFrames + 1);
        EXPECT_FALSE(Director::shared().isInTransition());
        return race;
    }
};

// ---- Help: set-up ------------------------------------------------------------

TEST_F(HelpAboutTest, HelpOpensOnItsFirstPageInEitherLanguage) {
    HelpScene* help = openHelp();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->pageIndex, 0);
    EXPECT_FALSE(help->isSliding);
    EXPECT_EQ(help->page1->getPosition(), Vec2(270, 480));
    EXPECT_EQ(help->page2->getPosition(), Vec2(810, 480));
    EXPECT_EQ(help->page3->getPosition(), Vec2(810, 480));
    EXPECT_EQ(help->page4->getPosition(), Vec2(270, 480));
    EXPECT_TRUE(help->page1->isVisible() && help->page2->isVisible() && help->page3->isVisible());
    EXPECT_FALSE(help->page4->isVisible());
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(help->whiteDots[d]->getPosition(), Vec2(215 + 50.0f * d, 150));
        EXPECT_EQ(help->yellowDots[d]->getPosition(), Vec2(215 + 50.0f * d, 150));
        EXPECT_EQ(help->yellowDots[d]->isVisible(), d == 0);
    }
    EXPECT_EQ(backButtonOf(help)->getPosition(), Vec2(80, 42));

    iTools::isEnglish = 1;
    help = openHelp();
    for (engine::Sprite* page : {help->page1, help->page2, help->page3, help->page4})
        EXPECT_EQ(page->getPosition(), Vec2(270, 480));
    EXPECT_TRUE(help->page1->isVisible() && help->page3->isVisible() && help->page4->isVisible());
    EXPECT_FALSE(help->page2->isVisible());
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
        << "missing: " << *engine::FileUtils::shared().missing().begin();
}

// ---- Help: swipes and taps ---------------------------------------------------

// Swipes walk the pages, stop at both ends (sliding to where they are and
// still clicking), and move the yellow dot.
TEST_F(HelpAboutTest, SwipesWalkThePagesAndStopAtBothEnds) {
    HelpScene* help = openHelp();
    ASSERT_NE(help, nullptr);
    struct Swipe {
        float dx;
        int page;
    };
    const Swipe road[] = {{-200, 1}, {-200, 2}, {-200, 2}, {200, 1}, {200, 0}, {200, 0}, {-21, 1}, {21, 0}};
    for (const Swipe& s : road) {
        const std::string why = "swipe " + std::to_string(s.dx) + " to page " + std::to_string(s.page);
        const int before = clicks();
        swipe(s.dx);
        EXPECT_TRUE(help->isSliding) << why;
        EXPECT_EQ(help->pageIndex, s.page) << why;
        EXPECT_EQ(clicks(), before + 1) << why;
        tick(kSlideFrames);
        EXPECT_FALSE(help->isSliding) << why;
        expectPagesAt(help, s.page, why);
    }
    EXPECT_EQ(help->page4->getPosition(), Vec2(270, 480)) << "page 4 never moves";
}

// During a slide a right swipe clicks and does nothing else; a left one is
// silent and does nothing; once the slide is over swipes work again.
TEST_F(HelpAboutTest, SwipesDuringASlideAreRefused) {
    HelpScene* help = openHelp();
    swipe(-200);  // to page 1: two frames of the 9 of the slide gone
    ASSERT_TRUE(help->isSliding);
    int before = clicks();
    swipe(200);
    EXPECT_EQ(help->pageIndex, 1);
    EXPECT_EQ(clicks(), before + 1) << "a right swipe during a slide still clicks";
    before = clicks();
    swipe(-200);
    EXPECT_EQ(help->pageIndex, 1);
    EXPECT_EQ(clicks(), before) << "a left swipe during a slide is silent";
    tick(kSlideFrames);
    expectPagesAt(help, 1, "after the refused swipes");
    swipe(-200);
    EXPECT_EQ(help->pageIndex, 2);
}

// A movement of 20 points or less is a tap: nothing on the first two pages;
// on the third, taps swap page 3 and page 4, silently.
TEST_F(HelpAboutTest, TapsSwapTheThirdPageAndTheFourthOnlyOnTheThirdPage) {
    HelpScene* help = openHelp();
    for (float dx : {20.0f, -20.0f, 0.0f}) {
        swipe(dx);
        EXPECT_FALSE(help->isSliding) << dx;
        EXPECT_EQ(help->pageIndex, 0) << dx;
        EXPECT_FALSE(help->page4->isVisible()) << dx;
    }
    swipe(-200);
    tick(kSlideFrames);
    swipe(20);
    EXPECT_EQ(help->pageIndex, 1);
    EXPECT_FALSE(help->page4->isVisible());
    swipe(-200);
    tick(kSlideFrames);
    ASSERT_EQ(help->pageIndex, 2);
    const int before = clicks();
    for (int i = 0; i < 4; ++i) {
        swipe(i % 2 ? -20.0f : 20.0f);
        const bool fourth = i % 2 == 0;
        EXPECT_EQ(help->page4->isVisible(), fourth) << "tap " << i;
        EXPECT_EQ(help->page3->isVisible(), !fourth) << "tap " << i;
        EXPECT_FALSE(help->isSliding);
    }
    EXPECT_EQ(clicks(), before) << "taps are silent";
}

// ---- Help and about: leaving -------------------------------------------------

// Back on the third page with page 4 shown brings page 3 back and stays
// (the button's tap is not also read as a tap on the page); a second Back
// leaves for a fresh main menu after the 0.01 s fade.
TEST_F(HelpAboutTest, BackFirstPutsPageThreeBackThenLeavesToAFreshMainMenu) {
    HelpScene* help = openHelp();
    swipe(-200);
    tick(kSlideFrames);
    swipe(-200);
    tick(kSlideFrames);
    swipe(0);
    ASSERT_TRUE(help->page4->isVisible());
    int before = clicks();
    harness::pressMenuItem(backButtonOf(help));
    EXPECT_EQ(runningLayer<HelpScene>(), help);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_TRUE(help->page3->isVisible());
    EXPECT_FALSE(help->page4->isVisible());
    EXPECT_EQ(clicks(), before + 1);

    GameScene::intoGame = 0;
    harness::backKey();
    EXPECT_EQ(clicks(), before + 2);
    tick(2);
    EXPECT_NE(runningLayer<MainMenuScene>(), nullptr);
    EXPECT_FALSE(GameScene::isPause);
}

// Both screens leave for the main menu by the button and by the Back key,
// after their own fade, with the click.
TEST_F(HelpAboutTest, BothScreensLeaveToAFreshMainMenuByButtonOrBackKey) {
    struct Case {
        const char* name;
        engine::Scene* (*make)();
        bool byKey;
        int fadeFrames;
    };
    const Case cases[] = {{"help button", &HelpScene::scene, false, 1},
                          {"help key", &HelpScene::scene, true, 1},
                          {"about button", &AboutScene::scene, false, 12},
                          {"about key", &AboutScene::scene, true, 12}};
    for (const Case& c : cases) {
        Director::shared().runWithScene(c.make());
        tick();
        audio().clear();
        engine::Node* screen = Director::shared().getRunningScene()->getChildren().front();
        if (c.byKey)
            harness::backKey();
        else
            harness::pressMenuItem(backButtonOf(screen));
        EXPECT_EQ(clicks(), 1) << c.name;
        ASSERT_TRUE(Director::shared().isInTransition()) << c.name;
        tick(c.fadeFrames - 1);
        EXPECT_TRUE(Director::shared().isInTransition()) << c.name << ": the fade is too short";
        tick(1);
        EXPECT_FALSE(Director::shared().isInTransition()) << c.name;
        EXPECT_NE(runningLayer<MainMenuScene>(), nullptr) << c.name;
    }
}

// Pushed over a running race, leaving pops back into it and asks it to
// pause: the next frame shows the pause overlay over the frozen race.
TEST_F(HelpAboutTest, PushedOverARaceBothScreensPopBackAndTheRaceStaysPaused) {
    struct Case {
        const char* name;
        engine::Scene* (*make)();
        bool byKey;
    };
    const Case cases[] = {{"help button", &HelpScene::scene, false},
                          {"help key", &HelpScene::scene, true},
                          {"about button", &AboutScene::scene, false},
                          {"about key", &AboutScene::scene, true}};
    for (const Case& c : cases) {
        engine::Scene* race = pushOverRunningRace(c.make);
        engine::Node* screen = Director::shared().getRunningScene()->getChildren().front();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(Director::shared().sceneStackSize(), 1u) << c.name;
        if (c.byKey)
            harness::backKey();
        else
            harness::pressMenuItem(backButtonOf(screen));
        EXPECT_EQ(Director::shared().getRunningScene(), race) << c.name;
        EXPECT_EQ(Director::shared().sceneStackSize(), 0u) << c.name;
        tick();
        EXPECT_FALSE(GameScene::isPause) << c.name << ": the race took the request";
        auto* overlay = dynamic_cast<PauseLayer*>(race->getChildByTag(GameScene::kPauseOverlayTag));
        ASSERT_NE(overlay, nullptr) << c.name;
        EXPECT_TRUE(overlay->isVisible()) << c.name;
        EXPECT_TRUE(GameScene::gameLayer->isPaused()) << c.name;
        Director::shared().reset();
    }
}

// A race flag left set with no scene pushed under the screen (a stale
// intoGame) still leaves: to the main menu, not a pop into nothing.
TEST_F(HelpAboutTest, StaleRaceFlagWithNothingUnderneathLeavesToTheMainMenu) {
    for (engine::Scene* (*make)() : {&HelpScene::scene, &AboutScene::scene}) {
        GameScene::intoGame = 1;
        Director::shared().runWithScene(make());
        tick();
        harness::backKey();
        tick(15);
        EXPECT_NE(runningLayer<MainMenuScene>(), nullptr);
        EXPECT_FALSE(GameScene::isPause);
    }
}

// ---- About ---------------------------------------------------------------------

TEST_F(HelpAboutTest, AboutShowsItsTextsInTheChosenLanguage) {
    struct Case {
        unsigned char english;
        std::vector<std::string> texts;
        std::vector<Vec2> places;
    };
    const Case cases[] = {{1, {"About", "Demov1.0.0"}, {{270, 920}, {270, 560}}},
                          {0, {"关于", AboutScene::kAboutText}, {{270, 910}, {270, 280}}}};
    for (const Case& c : cases) {
        iTools::isEnglish = c.english;
        Director::shared().runWithScene(AboutScene::scene());
        tick();
        auto* about = runningLayer<AboutScene>();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(labelTexts(about), c.texts) << "english " << int(c.english);
        size_t i = 0;
        for (engine::Node* child : about->getChildren())
            if (dynamic_cast<engine::LabelTTF*>(child)) {
                EXPECT_EQ(child->getPosition(), c.places[i]) << c.texts[i];
                EXPECT_EQ(child->getZOrder(), 1) << c.texts[i];
                ++i;
            }
        EXPECT_EQ(backButtonOf(about)->getPosition(), Vec2(80, 42));
    }
    // The Chinese text has its four lines (name, genre, maker, telephone).
    const std::string text = AboutScene::kAboutText;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
        << "missing: " << *engine::FileUtils::shared().missing().begin();
}

// Touches anywhere but on the back button do nothing: no sound, no change.
TEST_F(HelpAboutTest, AboutIgnoresTouchesOffItsBackButton) {
    Director::shared().runWithScene(AboutScene::scene());
    tick();
    audio().clear();
    auto* about = runningLayer<AboutScene>();
    for (Vec2 spot : {Vec2{270, 480}, Vec2{270, 910}, Vec2{500, 42}, Vec2{160, 42}}) {
        harness::tap(spot);
        harness::touchDown(spot);
        harness::touchUp(spot + Vec2(-200, 0));
    }
    tick(30);
    EXPECT_EQ(runningLayer<AboutScene>(), about);
    EXPECT_FALSE(Director::shared().isInTransition());
    EXPECT_TRUE(audio().effectsPlayed().empty());
}

}  // namespace
