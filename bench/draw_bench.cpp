// One 540x960 frame through the headless software renderer: 300 stand-in
// sprites (some turned, scaled, mirrored, half transparent) and 20 labels
// over a colour layer (goal: <= 2 ms a frame).
//
// Arguments: sprites, labels, largest sprite side. Sides run from a quarter
// of the largest to the largest: with 96 the sprites cover about twice the
// screen (a busy race screen), with 48 about half of it. The software
// renderer's time follows the pixels written, so both are reported.
// Positions and properties come from a fixed sequence, so every run draws
// the same picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "assets/SpriteFrame.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "core/Director.h"
#include "render/SdlRenderer.h"
#include "scene/LabelTTF.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace {

using namespace engine;

struct Lcg {
    uint32_t state = 12345;
    uint32_t next(uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    }
};

Scene* buildScene(int sprites, int labels, int largest) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4{30, 70, 120, 255}));
    Lcg rng;
    for (int i = 0; i < sprites; ++i) {
        uint32_t smallest = static_cast<uint32_t>(largest / 4), span = static_cast<uint32_t>(largest) - smallest + 1;
        float w = static_cast<float>(smallest + rng.next(span)), h = static_cast<float>(smallest + rng.next(span));
        std::string name = "standin_" + std::to_string(i % 40) + ".png";
        SpriteFrame* f = SpriteFrame::create(name, "no-such-atlas.png", Rect(0, 0, w, h), false, {}, Size(w, h));
        Sprite* s = Sprite::createWithSpriteFrame(f);
        s->setPosition(static_cast<float>(rng.next(540)), static_cast<float>(rng.next(960)));
        if (i % 3 == 0) s->setRotation(static_cast<float>(rng.next(360)));
        if (i % 4 == 1) s->setScale(0.5f + rng.next(100) / 100.0f, 0.5f + rng.next(100) / 100.0f);
        if (i % 5 == 2) s->setFlipX(true);
        if (i % 7 == 3) s->setFlipY(true);
        if (i % 4 == 3) s->setOpacity(128);
        scene->addChild(s);
    }
    const char* texts[] = {"赛艇 Boat race", "得分 12345", "Level 3", "金币 x 99", "暂停 Pause"};
    for (int i = 0; i < labels; ++i) {
        LabelTTF* l = LabelTTF::create(texts[i % 5], "", static_cast<float>(18 + (i % 4) * 4));
        l->setPosition(static_cast<float>(60 + (i % 4) * 140), static_cast<float>(40 + i * 45));
        scene->addChild(l);
    }
    return scene;
}

void BM_DrawFrame(benchmark::State& state) {
    setLogEcho(false);
    Director::shared().reset();
    auto renderer = SdlRenderer::createHeadless(540, 960);
    if (!renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    RefPtr<Scene> scene(buildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   static_cast<int>(state.range(2))));
    AutoreleasePool::shared().drain();
    renderer->render(scene.get());  // texts rendered once, as in a running game
    for (auto _ : state) renderer->render(scene.get());
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["labels"] = static_cast<double>(state.range(1));
    state.counters["largest"] = static_cast<double>(state.range(2));
    setLogEcho(true);
}
BENCHMARK(BM_DrawFrame)->Args({300, 20, 96})->Args({300, 20, 48})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
