// Ticking a running scene of sprites that all run actions: the per-frame
// cost of the director, the action manager and the scheduler, without
// drawing. Reported as time per node per frame (goal: <= 100 ns).
//
// Each sprite runs a MoveBy, a FadeTo and a Sequence of delays and
// CallFuncs; the scene is rebuilt (untimed) every 10 s of game time so the
// actions never run out while the benchmark repeats.
#include <benchmark/benchmark.h>

#include "action/Actions.h"
#include "assets/SpriteFrame.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "core/Director.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kRebuildFrames = 600;

int callbacks = 0;

void buildScene(int sprites) {
    Director& d = Director::shared();
    d.reset();
    Scene* scene = Scene::create();
    RefPtr<SpriteFrame> frame(SpriteFrame::create("bench.png", "bench-atlas.png", Rect(0, 0, 48, 48), false, {},
                                                  Size(48, 48)));
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frame.get());
        s->setPosition(static_cast<float>(i % 540), static_cast<float>((i * 7) % 960));
        s->runAction(MoveBy::create(10.0f + (i % 7), Vec2(30, -20)));
        s->runAction(FadeTo::create(10.0f + (i % 5), 40));
        s->runAction(Sequence::create(DelayTime::create(0.5f + (i % 60) / 60.0f), CallFunc::create([] { ++callbacks; }),
                                      DelayTime::create(2.0f), CallFunc::create([] { ++callbacks; }),
                                      DelayTime::create(20.0f)));
        scene->addChild(s);
    }
    d.runWithScene(scene);
    AutoreleasePool::shared().drain();
}

void BM_TickSpritesWithActions(benchmark::State& state) {
    setLogEcho(false);
    const int sprites = static_cast<int>(state.range(0));
    buildScene(sprites);
    Director& d = Director::shared();
    int64_t frames = 0;
    for (auto _ : state) {
        d.tick();
        if (++frames % kRebuildFrames == 0) {
            state.PauseTiming();
            buildScene(sprites);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(callbacks);
    state.counters["per_node_frame"] =
        benchmark::Counter(static_cast<double>(frames) * sprites, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["nodes"] = sprites;
    d.reset();
    setLogEcho(true);
}
BENCHMARK(BM_TickSpritesWithActions)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
