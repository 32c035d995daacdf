// The road into a race: the pre-race comic's ten steps, its fade into the
// loading screen, the loading bar and marker, and the switch into the race,
// driven frame by frame as a player would sit through them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "garage/BuyGood.h"
#include "race/GameScene.h"
#include "Harness.h"
#include "race/MainScene.h"
#include "RaceFixture.h"
#include "action/Actions.h"
#include "app/StartAssets.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Transitions.h"
#include "frontend/donghuaScene.h"
#include "frontend/lodingScene.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using engine::Director;
using engine::Vec2;

// The screen layer of the running scene, of type L (null when another runs).
template <class L>
L* runningLayer() {
    engine::Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front());
}

struct PanelRest {
    const char* picture;
    Vec2 start;
    float startScale;
    Vec2 rest;
    int framesAfterPrevious;  // from the previous step's start to this one's
};

// Step start frames: each step lasts its sequence (0.7, 0.6, 0.6, 0.7, 0.6,
// 0.7, 0.7, 0.7, 0.7 s; the last 1.4 s).
const PanelRest kPanels[donghuaScene::kSteps] = {
    {"manhua (4).png", {-139, 714}, 1, {161, 714}, 0},    {"manhua (1).png", {152, 860}, 0, {152, 860}, 42},
    {"manhua (5).png", {702, 848}, 1, {402, 848}, 36},    {"manhua (6).png", {671, 657}, 1, {371, 657}, 36},
    {"manhua (7).png", {-205, 410}, 1.5f, {95, 410}, 42}, {"manhua (8).png", {275, 410}, 3.5f, {275, 410}, 36},
    {"manhua (9).png", {749, 410}, 1.5f, {449, 410}, 42}, {"manhua (2).png", {697, 541}, 1, {397, 541}, 42},
    {"manhua (10).png", {275, -116}, 1, {275, 184}, 42},  {"manhua (3).png", {650, 257}, 1.5f, {350, 257}, 42},
};
constexpr int kLastStepFrames = 84;  // 0.3 + 0.1 + 1.0 s
constexpr int kFadeFrames = 60;
constexpr int kLoadingFrames = 210;  // 1 s wait + 2.5 s fill

class ComicLoadingTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        loadStartAssets();
    }

    // Ticks until the running scene holds a layer of type L; frames taken,
    // or -1 after `limit` frames.
    template <class L>
    int ticksUntil(int limit) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (runningLayer<L>()) return i;
        }
        return -1;
    }
};

// Runs the end-of-step callback N (callN).
void endStep(donghuaScene* comic, int n) {
    switch (n) {
        case 0: comic->call0(nullptr); break;
        case 1: comic->call1(nullptr); break;
        case 2: comic->call2(nullptr); break;
        case 3: comic->call3(nullptr); break;
        case 4: comic->call4(nullptr); break;
        case 5: comic->call5(nullptr); break;
        case 6: comic->call6(nullptr); break;
        case 7: comic->call7(nullptr); break;
        default: comic->call8(nullptr); break;
    }
}

// ---- Comic -----------------------------------------------------------------

// The panels come in order, one step at a time: each appears only when every
// earlier panel's actions (its sequence and any side move or fade) are over
// and it rests on its place at scale 1.
TEST_F(ComicLoadingTest, PanelsComeOneStepAtATimeAndRestInPlace) {
    Director::shared().runWithScene(donghuaScene::scene());
    donghuaScene* comic = runningLayer<donghuaScene>();
    ASSERT_NE(comic, nullptr);
    ASSERT_EQ(comic->getChildren().size(), 1u);

    std::vector<int> startFrames{0};
    int frame = 0;
    while (comic->getChildren().size() < size_t(donghuaScene::kSteps) && frame < 1000) {
        size_t before = comic->getChildren().size();
        tick();
        ++frame;
        if (comic->getChildren().size() == before) continue;
        ASSERT_EQ(comic->getChildren().size(), before + 1) << "frame " << frame;
        startFrames.push_back(frame);
        for (size_t i = 0; i < before; ++i) {
            engine::Node* earlier = comic->getChildren()[i];
            EXPECT_EQ(earlier->numberOfRunningActions(), 0) << "panel " << i << " at frame " << frame;
            EXPECT_NEAR(earlier->getPosition().x, kPanels[i].rest.x, 0.01) << "panel " << i;
            EXPECT_NEAR(earlier->getPosition().y, kPanels[i].rest.y, 0.01) << "panel " << i;
            EXPECT_NEAR(earlier->getScale(), 1.0, 1e-4) << "panel " << i;
        }
    }
    ASSERT_EQ(startFrames.size(), size_t(donghuaScene::kSteps));
    for (int i = 0; i < donghuaScene::kSteps; ++i) {
        auto* panel = dynamic_cast<engine::Sprite*>(comic->getChildren()[i]);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->frameName(), kPanels[i].picture) << "step " << i + 1;
        if (i > 0) {
            EXPECT_EQ(startFrames[i] - startFrames[i - 1], kPanels[i].framesAfterPrevious) << "step " << i + 1;
        }
    }
    // Later panels draw over earlier ones: same depth, in order of arrival.
    for (engine::Node* panel : comic->getChildren()) EXPECT_EQ(panel->getZOrder(), 0);
}

// Each step's panel starts where and how big its step says (step 2's at
// scale 0, step 6's at 3.5 and clear before its fade-in).
TEST_F(ComicLoadingTest, EachPanelStartsAtItsStartPlaceAndScale) {
    Director::shared().runWithScene(donghuaScene::scene());
    donghuaScene* comic = runningLayer<donghuaScene>();
    ASSERT_NE(comic, nullptr);
    // Each step is run again on its own (callN starts step N + 2), without
    // ticking, so the panel is seen as it is added.
    for (int i = 0; i < donghuaScene::kSteps; ++i) {
        if (i > 0) endStep(comic, i - 1);
        engine::Node* panel = comic->getChildren().back();
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel)->frameName(), kPanels[i].picture);
        EXPECT_EQ(panel->getPosition(), kPanels[i].start) << "step " << i + 1;
        EXPECT_FLOAT_EQ(panel->getScale(), kPanels[i].startScale) << "step " << i + 1;
        EXPECT_EQ(panel->getOpacity(), i == 5 ? 0 : 255) << "step " << i + 1;
    }
}

// After the tenth panel and its 1 s the comic fades for 1 s into the
// loading screen, and no comic callback runs afterwards.
TEST_F(ComicLoadingTest, ComicFadesIntoTheLoadingScreenAfterItsLastStep) {
    Director::shared().runWithScene(donghuaScene::scene());
    int comicFrames = 0;
    for (int i = 0; i < donghuaScene::kSteps; ++i) comicFrames += kPanels[i].framesAfterPrevious;
    comicFrames += kLastStepFrames;
    tick(comicFrames - 1);
    EXPECT_FALSE(Director::shared().isInTransition());
    tick();
    ASSERT_TRUE(Director::shared().isInTransition());
    auto* fade = dynamic_cast<engine::TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(ticksUntil<lodingScene>(kFadeFrames + 1), kFadeFrames);
}

// ---- Loading screen ------------------------------------------------------

// The bar waits 1 s and fills in 2.5 s, the marker moving along it from x 43
// to 448; the race replaces the screen on the first frame after, once.
TEST_F(ComicLoadingTest, BarAndMarkerRunTogetherThenTheRaceEntersOnce) {
    Director::shared().runWithScene(lodingScene::scene());
    lodingScene* loading = runningLayer<lodingScene>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->bar, nullptr);
    ASSERT_NE(loading->marker, nullptr);
    EXPECT_FALSE(loading->loadDone);
    EXPECT_EQ(loading->bar->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_EQ(loading->bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(loading->bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(loading->bar->getPosition(), Vec2(270, 600));
    EXPECT_EQ(loading->marker->getPosition(), Vec2(43, 600));

    struct Check {
        int frame;
        float percent, markerX;
    };
    const Check checks[] = {{60, 0, 43}, {135, 50, 245.5f}, {209, 100.0f * 149 / 150, 43 + 405.0f * 149 / 150}};
    int frame = 0;
    for (const Check& c : checks) {
        tick(c.frame - frame);
        frame = c.frame;
        ASSERT_EQ(runningLayer<lodingScene>(), loading) << "frame " << frame;
        EXPECT_NEAR(loading->bar->getPercentage(), c.percent, 0.01) << "frame " << frame;
        EXPECT_NEAR(loading->marker->getPosition().x, c.markerX, 0.01) << "frame " << frame;
    }
    EXPECT_EQ(GameScene::gameLayer, nullptr);
    tick();
    // Entered without a transition, in the frame the marker's move ended.
    EXPECT_FALSE(Director::shared().isInTransition());
    engine::Scene* race = Director::shared().getRunningScene();
    ASSERT_NE(GameScene::gameLayer, nullptr);
    EXPECT_EQ(race->getChildByTag(GameScene::kRaceLayerTag), GameScene::gameLayer);
    tick(120);
    EXPECT_EQ(Director::shared().getRunningScene(), race) << "the race was entered a second time";
}

// A race scene that cannot be made sends the player back to the item shop
// instead of leaving them on a full bar; the failure is logged.
TEST_F(ComicLoadingTest, NoRaceSceneReturnsToTheItemShop) {
    MainScene::buildFaults.noScene = true;
    Director::shared().runWithScene(lodingScene::scene());
    EXPECT_EQ(ticksUntil<BuyGood>(kLoadingFrames + 1), kLoadingFrames);
    EXPECT_TRUE(logged("race scene could not be made"));
}

// ---- The whole road ------------------------------------------------------

// From the comic through the loading screen into a running race: touches and
// the Back key change nothing on the way, nothing is heard before the race,
// and no asset is missing.
TEST_F(ComicLoadingTest, ComicThroughLoadingIntoARaceIgnoringInput) {
    Director::shared().runWithScene(donghuaScene::scene());
    audio().clear();
    const uint64_t start = Director::shared().getTotalFrames();
    int inputs = 0;
    // Taps, swipes and Back presses all the way through.
    const Vec2 spots[] = {{270, 480}, {161, 714}, {80, 42}, {500, 900}};
    while (!GameScene::gameLayer && inputs < 1200) {
        switch (inputs % 4) {
            case 0: harness::tap(spots[(inputs / 4) % 4]); break;
            case 1: harness::backKey(); break;
            case 2: harness::touchDown({100, 300}); break;
            default: harness::touchUp({400, 300}); break;
        }
        ++inputs;
    }
    const int frames = static_cast<int>(Director::shared().getTotalFrames() - start);
    int comicFrames = 0;
    for (int i = 0; i < donghuaScene::kSteps; ++i) comicFrames += kPanels[i].framesAfterPrevious;
    comicFrames += kLastStepFrames;
    EXPECT_EQ(frames, comicFrames + kLoadingFrames) << "input changed the road's timing";
    ASSERT_NE(GameScene::gameLayer, nullptr);
    EXPECT_EQ(GameScene::intoGame, 1);
    EXPECT_TRUE(audio().effectsPlayed().empty());
    tick(120);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
        << "missing: " << *engine::FileUtils::shared().missing().begin();
}

}  // namespace
