// A minute and more of racing with the player's inputs, as the launcher's
// race script plays it: the race keeps running, every asset it names is
// there, and the last frame is left as a picture for people.
#include <gtest/gtest.h>

#include "Harness.h"
#include "race/Hero.h"
#include "race/RaceFixture.h"
#include "Screenshot.h"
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
