// The launcher's runner start, end to end in-process: the picture takes the
// runner's size, the key-value store's file is left in the data directory, a
// stage out of range is refused, and the boat game's start keeps its own size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "desktop/Launcher.h"

namespace {

class RunnerLaunchTest : public EngineFixture {
protected:
    int launch(std::vector<std::string> args) {
        return desktop::runLauncher(args, {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR});
    }
    engine::Size pictureSize(const std::filesystem::path& png) {
        engine::Size s;
        EXPECT_TRUE(engine::readPictureSize(png.string(), s)) << png;
        return s;
    }
};

TEST_F(RunnerLaunchTest, RunnerStageOpensAtItsOwnSizeAndTheBoatGameKeepsItsOwn) {
    const std::filesystem::path dir = useTempDataDir("runner-launch");
    EXPECT_EQ(launch({"--headless", "--scene", "runner-stage", "--stage", "1", "--frames", "20", "--data-dir",
                      dir.string(), "--screenshot", (dir / "runner.png").string()}),
              0);
    EXPECT_EQ(pictureSize(dir / "runner.png"), engine::Size(800, 480));
    EXPECT_EQ(engine::Director::shared().getWinSize(), engine::Size(540, 960)) << "the next run starts as the boat game";
    EXPECT_FALSE(std::filesystem::exists(dir / "good_rms"));
    // The first stage played ends the guided first run, and that outlives the app.
    std::ifstream stored(dir / "keyvalues.txt");
    std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keyvalues 1\nbool isGuide false\n");

    EXPECT_EQ(launch({"--headless", "--frames", "2", "--data-dir", dir.string(), "--screenshot",
                      (dir / "boat.png").string()}),
              0);
    EXPECT_EQ(pictureSize(dir / "boat.png"), engine::Size(540, 960));
}

TEST_F(RunnerLaunchTest, StageOutOfRangeIsRefusedWithStatusTwo) {
    for (const char* stage : {"24", "-1", "x"})
        EXPECT_EQ(launch({"--headless", "--scene", "runner-stage", "--stage", stage, "--frames", "1"}), 2) << stage;
}

}  // namespace
