// RunnerStage: the runner benches' shared start. Puts the engine back to a
// fresh 800 x 480 runner (stand-in assets, empty store, guide over, log
// quiet) and opens a stage past its countdown; a stage that did not open, or
// an asset it missed, fails the bench. Header-only, bench use only.
#pragma once
#include "BenchAssets.h"
#include "assets/StandIns.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"

namespace runnerbench {

constexpr int kCountdownFrames = 180;

// Store keys a bench sets go in between this and runStage.
inline void freshRunner() {
    engine::setLogEcho(false);
    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    engine::FileUtils::shared().clearMissing();
    engine::Director::shared().reset();
    engine::Director::shared().setDesignResolution(800, 480);
    engine::Director::shared().setFrameSize(800, 480);
    engine::KeyValueStore::shared().reset();
    engine::KeyValueStore::shared().setBool(kKeyIsGuide, false);
}

inline VaskPayer* runStage(int n, int framesAfterCountdown = 30) {
    engine::Scene* scene = VaskPayer::GameScene(n);
    engine::Director::shared().runWithScene(scene);
    for (int i = 0; i < kCountdownFrames + framesAfterCountdown; ++i) engine::Director::shared().tick();
    return static_cast<VaskPayer*>(scene->getChildByTag(VaskPayer::kTag));
}

// True, after failing the bench and closing the stage, when it is not there
// to time.
inline bool unusable(benchmark::State& state, VaskPayer* layer) {
    if (!benchassets::missing(state)) {
        if (layer) return false;
        benchassets::fail(state, "the stage did not open");
    }
    engine::Director::shared().reset();  // not left to the exit's static destructors
    return true;
}

}  // namespace runnerbench
