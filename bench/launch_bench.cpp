// Launch to the first drawn frame: the whole desktop launcher in-process
// (runLauncher --headless --frames 1 on a fresh data directory): asset
// paths, the start-up frame lists and animation sets, the main menu's set-up
// and its first frame drawn through the software renderer, generated
// atlases decoded like real ones (goal: under 50 ms). The frame and
// animation caches are emptied between runs (untimed), so each run loads
// what a fresh process loads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "desktop/Launcher.h"
#include "assets/Animation.h"
#include "assets/AnimationSetLoader.h"
#include "assets/BitmapFont.h"
#include "assets/SpriteFrame.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "BenchAssets.h"

namespace {

void BM_LaunchToFirstFrame(benchmark::State& state) {
    engine::setLogEcho(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("launch-bench-" + std::to_string(getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::SpriteFrameCache::shared().clear();
        engine::AnimationCache::shared().clear();
        engine::BitmapFont::clearCache();
        engine::FileUtils::shared().clearMissing();
        state.ResumeTiming();
        int status = desktop::runLauncher({"--headless", "--frames", "1", "--data-dir", dir.string()},
                                          {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR});
        if (status != 0) {
            benchassets::fail(state, "the launcher failed");
            break;
        }
        if (benchassets::missing(state)) break;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BOATRACE_BENCH_MAIN()
