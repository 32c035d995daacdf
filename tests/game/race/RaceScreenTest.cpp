// What a player sees once the race has started: drawn through the real
// renderer, headless.
#include <gtest/gtest.h>

#include "race/Hero.h"
#include "RaceFixture.h"
#include "Screenshot.h"
#include "scene/Menu.h"

using RaceScreen = RaceFixture;

namespace {
// A node's box on the screen, in design points.
engine::Rect screenBox(const engine::Node* n) {
    engine::Size s = n->getContentSize();
    return engine::transformRect(engine::Rect(0, 0, s.width, s.height), n->nodeToWorldTransform());
}
}  // namespace

TEST_F(RaceScreen, AfterTheCountdownTheBoatAndTheHudAreDrawn) {
    GameScene* race = startRace();
    ASSERT_NE(race, nullptr);
    tick(300);
    ASSERT_TRUE(race->pauseMenu->isEnabled());  // the countdown is over

    Picture shot = captureScreen();
    engine::Color4 water = shot.atDesign(60, 450);
    engine::Rect boat = screenBox(GameScene::bird0);
    EXPECT_GT(shot.countDifferent(boat, water), static_cast<int>(boat.size.width * boat.size.height / 2)) << boat;
    engine::Rect pause = screenBox(race->pauseMenu->getChildren().front());
    EXPECT_GT(shot.countDifferent(pause, water), 0) << pause;
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty());
}
