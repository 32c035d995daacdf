// The runner's play layer on the stand-in chunk maps (goals: placing a chunk
// under 1 ms, a frame body with three chunks and the pet's magnet under
// 30 us, a drawn headless 800 x 480 frame under 4 ms).
//
// BM_ChunkPlacement times VaskPayer::createTMXTiledMap(i) (load, place,
// enemies); each placed chunk is removed again, untimed.
// BM_FrameBodyMagnet times the frame body while flying with the pet over
// three chunks; the magnet walks every chunk left of x 500. The stage is
// put back (untimed) every 30 frames so there are always three chunks, the
// flight never ends and the jewels are there to be taken again.
// BM_DrawnFrame times one draw of the running stage through the software
// renderer, during the opening blink and after it.
#include <benchmark/benchmark.h>

#include "assets/StandIns.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/KeyValueStore.h"
#include "render/SdlRenderer.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"
#include "scene/ProgressTimer.h"
#include "RunnerStage.h"

namespace {

VaskPayer* openStage(int n, bool withPet, int framesAfterCountdown = 30) {
    runnerbench::freshRunner();
    engine::KeyValueStore::shared().setBool(kKeyIsPetHava, withPet);
    return runnerbench::runStage(n, framesAfterCountdown);
}

void BM_ChunkPlacement(benchmark::State& state) {
    VaskPayer* layer = openStage(0, false);
    if (runnerbench::unusable(state, layer)) return;
    int i = 0;
    for (auto _ : state) {
        layer->createTMXTiledMap(i);
        state.PauseTiming();
        engine::TiledMap* placed = layer->lastChunk;
        layer->chunks.remove(placed);
        layer->removeChild(placed, true);
        layer->lastChunk = layer->chunks.at(layer->chunks.size() - 1);
        i = (i + 1) % layer->chunkNameCount;
        state.ResumeTiming();
    }
    engine::Director::shared().reset();
}
BENCHMARK(BM_ChunkPlacement)->Unit(benchmark::kMicrosecond);

// Three chunks at 0, 800 and 1600 of the jewel template, flying, with the pet.
void resetFlight(VaskPayer* layer) {
    for (engine::TiledMap* chunk : layer->chunks.snapshot()) layer->removeChild(chunk, true);
    layer->chunks.clear();
    layer->lastChunk = nullptr;
    for (int k = 0; k < 3; ++k) layer->createTMXTiledMap(1);  // "s_2.tmx": jewels
    PlayerSprite* player = layer->player;
    player->power = 100;
    layer->powerBar->setPercentage(100);
    if (!player->getActionByTag(PlayerSprite::kFlyTag)) player->playJumpAction(player->getFlyAction());
    player->setPositionY(250);
    player->fallSpeed = 0;
    layer->isInvulnerable = true;
    layer->updateActionFlags();
}

void BM_FrameBodyMagnet(benchmark::State& state) {
    VaskPayer* layer = openStage(0, true);
    if (runnerbench::unusable(state, layer)) return;
    resetFlight(layer);
    int frame = 0;
    for (auto _ : state) {
        layer->frameBody();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            engine::Director::shared().tick();  // actions and the pool, as a frame would
            resetFlight(layer);
            state.ResumeTiming();
        }
    }
    engine::Director::shared().reset();
}
BENCHMARK(BM_FrameBodyMagnet)->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame(benchmark::State& state) {
    VaskPayer* layer = openStage(1, true, static_cast<int>(state.range(0)));
    if (runnerbench::unusable(state, layer)) return;
    auto renderer = engine::SdlRenderer::createHeadless(800, 480);
    if (!renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    engine::Node* scene = layer->getParent();
    renderer->render(scene);  // pictures and texts loaded once, as in a running game
    if (runnerbench::unusable(state, layer)) return;
    for (auto _ : state) renderer->render(scene);
    engine::Director::shared().reset();
}
// 30 frames after the countdown the hurt overlay still blinks over the
// whole screen; after 150 it is gone.
BENCHMARK(BM_DrawnFrame)->Arg(30)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace

BOATRACE_BENCH_MAIN()
