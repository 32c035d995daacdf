// Long races undrawn, as a headless simulation runs them.
//
// BM_UndrawnRaceThroughTheLauncher: the launcher itself (runLauncher) with
// --no-draw --scene race --frames 36000 on a fresh data directory, so a
// fresh record and its first-race tutorial that nobody answers: ten
// minutes of race time. Reported as frames a second (goal: >= 200,000).
//
// BM_RaceDrawAtFrame/N: one frame of that same undrawn tutorial race drawn
// through the headless renderer at frame N (500 and 20,000); the race is
// run undrawn to frame N untimed, then the same frame is drawn over and
// over. At the end the late draw's cost over the early one's is printed
// (goal: <= 1.2): what piles up over a long race shows here. On a busy
// machine run it with --benchmark_repetitions=N; the ratio takes each
// frame's fastest repetition.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/StandIns.h"
#include "base/Log.h"
#include "app/Activity.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "desktop/Launcher.h"
#include "desktop/LaunchOptions.h"
#include "desktop/StartApp.h"
#include "render/SdlRenderer.h"
#include "scene/Scene.h"
#include "BenchAssets.h"

namespace {

constexpr int kRaceFrames = 36000;

std::filesystem::path freshDataDir(const char* name) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_UndrawnRaceThroughTheLauncher(benchmark::State& state) {
    engine::setLogEcho(false);
    engine::FileUtils::shared().clearMissing();
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path dir = freshDataDir("undrawn-race");
        state.ResumeTiming();
        int status = desktop::runLauncher({"--no-draw", "--scene", "race", "--frames", std::to_string(kRaceFrames),
                                           "--data-dir", dir.string()},
                                          {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR});
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        if (status != 0) benchassets::fail(state, "the launcher failed");
        state.ResumeTiming();
        if (status != 0 || benchassets::missing(state)) break;
    }
    state.counters["frames/s"] = benchmark::Counter(kRaceFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UndrawnRaceThroughTheLauncher)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

std::map<int, double> drawSeconds;  // by frame: one draw, the fastest repetition's mean

void BM_RaceDrawAtFrame(benchmark::State& state) {
    engine::setLogEcho(false);
    const int frame = static_cast<int>(state.range(0));
    const std::filesystem::path dir = freshDataDir("draw-race");
    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    engine::FileUtils::shared().clearMissing();
    engine::FileUtils::shared().setWritablePath(dir.string());
    Activity::setCurrent(std::make_unique<StandInActivity>(true));
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(540, 960);
    desktop::LaunchOptions options;
    options.headless = options.noDraw = true;
    options.scene = "race";
    desktop::StartedApp started = desktop::startApp(options);
    engine::Director& director = engine::Director::shared();
    if (!renderer || !started.ok) {
        benchassets::fail(state, "no renderer or no race");
    } else {
        for (int f = 0; f < frame; ++f) director.tick();  // undrawn
        renderer->render(director.getRunningScene());       // pictures decoded, as in a running game
    }
    if (renderer && started.ok && !benchassets::missing(state)) {
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) renderer->render(director.getRunningScene());
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (state.iterations() > 0) {
            // The fastest of the repetitions: the least disturbed by other load.
            const double each = spent.count() / static_cast<double>(state.iterations());
            auto [at, fresh] = drawSeconds.emplace(frame, each);
            if (!fresh) at->second = std::min(at->second, each);
        }
    }
    director.reset();
    started.app.reset();
    renderer.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RaceDrawAtFrame)->Arg(500)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!benchassets::runBenchmarks(argc, argv)) return 1;
    if (drawSeconds.count(500) && drawSeconds.count(20000))
        std::printf("draw at frame 20000 over frame 500: %.3f (goal <= 1.2)\n", drawSeconds[20000] / drawSeconds[500]);
    return benchassets::exitStatus();
}
