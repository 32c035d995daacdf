// A minute and more of racing with the player's inputs, as the launcher's
// race script plays it: the race keeps running, every asset it names is
// there, and the last frame is left as a picture for people.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "Harness.h"
#include "race/Hero.h"
#include "RaceFixture.h"
#include "Screenshot.h"
#include "scene/Layer.h"
#include "scene/Menu.h"

using RaceLongRun = RaceFixture;

TEST_F(RaceLongRun, AMinuteOfLaneChangesJumpsTiltAndAPauseMissesNothing) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    harness::tickFrames(400);
    const engine::Vec2 right(450, 82), left(75, 82), pause(499, 910), play(262, 600);

    harness::tap(right);
    harness::tickFrames(30);
    EXPECT_EQ(GameScene::bird0->lane, Hero::kStartLane + 1);
    harness::tap(left);
    harness::tickFrames(30);
    EXPECT_EQ(GameScene::bird0->lane, Hero::kStartLane);

    harness::touchDown({270, 400});
    harness::touchMove({270, 440});
    harness::touchUp({270, 440});
    EXPECT_TRUE(GameScene::bird0->isJump);
    harness::tickFrames(120);

    harness::tilt(0.5, 0);
    harness::tickFrames(30);
    harness::tilt(0, 0);
    harness::tilt(-0.5, 0);
    harness::tickFrames(30);
    harness::tilt(0, 0);

    harness::tap(pause);
    int frozenScore = GameScene::score;
    harness::tickFrames(60);
    EXPECT_EQ(GameScene::score, frozenScore);
    harness::tap(play);
    harness::tickFrames(200);
    EXPECT_GT(GameScene::score, frozenScore);

    for (int second = 0; second < 60; ++second) {
        harness::tickFrames(60);
        if (second % 10 == 0) harness::tap(second % 20 == 0 ? right : left);
    }
    EXPECT_GT(GameScene::score, frozenScore);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
    EXPECT_TRUE(saveScreenshot(std::string(BOATRACE_BINARY_DIR) + "/race-minute.png"));
}

// ---- long races undrawn ------------------------------------------------------
// Twenty thousand frames (more than five minutes) with nobody at the
// controls, as a headless simulation runs them: a fresh record (so the
// first-race tutorial, its prompts unanswered) and a player past it. Whatever
// a stage end adds to the screen must go again, and the race must go on
// from stage to stage.
namespace {

struct LongRace {
    const char* name;
    bool tutorialOver;
};
void PrintTo(const LongRace& c, std::ostream* os) { *os << c.name; }

constexpr int kHudGrowthAtMost = 12;
constexpr int kColourLayersAtMost = 4;  // overlay, banner, popup shade, result shade

// Colour layers drawn now: visible themselves and under visible parents.
int visibleColourLayers(engine::Node* node) {
    if (!node || !node->isVisible()) return 0;
    int n = dynamic_cast<engine::LayerColor*>(node) ? 1 : 0;
    for (engine::Node* child : node->getChildren()) n += visibleColourLayers(child);
    return n;
}

}  // namespace

class RaceLongRunUndrawn : public RaceFixture, public testing::WithParamInterface<LongRace> {};

TEST_P(RaceLongRunUndrawn, TwentyThousandFramesKeepTheScreenBoundedAndChangeStage) {
    GameScene::teacheIsOver = GetParam().tutorialOver ? 1 : 0;
    ASSERT_NE(startRace(), nullptr);
    harness::tickFrames(500);
    engine::Node* scene = engine::Director::shared().getRunningScene();
    const int hudAtStart = GameScene::uiLayer->getChildrenCount();
    int hudMost = hudAtStart, layersMost = 0, highestStage = 0;
    for (int frame = 500; frame < 20000; frame += 50) {
        harness::tickFrames(50);
        ASSERT_EQ(engine::Director::shared().getRunningScene(), scene) << "the race is still the screen";
        hudMost = std::max(hudMost, static_cast<int>(GameScene::uiLayer->getChildrenCount()));
        layersMost = std::max(layersMost, visibleColourLayers(scene));
        highestStage = std::max(highestStage, GameScene::levelID);
    }
    // A stage end adds an overlay (and a boss warning), a game over its
    // result board: a dozen nodes at most, never one per stage end.
    EXPECT_LE(hudMost, hudAtStart + kHudGrowthAtMost);
    EXPECT_LE(layersMost, kColourLayersAtMost);
    EXPECT_GE(highestStage, 1) << "a phase ended and the next stage began";
}

INSTANTIATE_TEST_SUITE_P(Races, RaceLongRunUndrawn,
                         testing::Values(LongRace{"FreshRecordTutorialUnanswered", false},
                                         LongRace{"TutorialOver", true}),
                         [](const testing::TestParamInfo<LongRace>& i) { return std::string(i.param.name); });
