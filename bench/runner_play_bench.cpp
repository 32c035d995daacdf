// The runner's busy moments, one whole undrawn frame each (goals: 50 us).
//
// BM_BusyPlayFrame: a stage with nine enemies over three chunks (three of
// each kind, their attack loops running), a flame crossing and a dropped
// item in flight; the player flies high above the enemies, so nothing is
// killed or hurt and the scene stays busy. It is put back (untimed) every
// 30 frames.
// BM_BoardFrame: a passed stage whose board has settled, with 20 rockets
// rising in the firework batch at once; they are launched again (untimed)
// every 60 frames, before the first ends.
#include <benchmark/benchmark.h>

#include "assets/StandIns.h"
#include "assets/TiledMap.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/PlayVaskMenu.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"
#include "scene/ProgressTimer.h"
#include "RunnerStage.h"

namespace {

VaskPayer* openStage(int n) {
    runnerbench::freshRunner();
    return runnerbench::runStage(n);
}

void tick() { engine::Director::shared().tick(); }

// Three safe chunks with three enemies each, a flame, an item, a high flight.
void makeBusy(VaskPayer* layer) {
    for (engine::TiledMap* chunk : layer->chunks.snapshot()) layer->removeChild(chunk, true);
    layer->chunks.clear();
    layer->lastChunk = nullptr;
    for (int k = 0; k < 3; ++k) {
        layer->createTMXTiledMap(0);
        engine::TiledMap* chunk = layer->lastChunk;
        for (int e = 0; e < 3; ++e) chunk->addChild(layer->getEnemySprite(100 + 150 * e, 128, 50 + e), 50);
    }
    PlayerSprite* player = layer->player;
    player->runDistance = 0;  // the stage's task (a distance) is never met
    player->stopAllActions();
    player->setPositionY(128);
    player->setVisible(true);
    layer->isFlying = false;
    layer->isInvulnerable = true;
    player->lifeCount = 2;
    layer->fireLayer->removeAllChildren();
    layer->addFire();
    layer->runToolCallBack();
    layer->bonusDrop();
    player->power = 100;
    layer->powerBar->setPercentage(100);
    player->playJumpAction(player->getFlyAction());
    player->setPositionY(300);
    player->fallSpeed = 0;
    layer->updateActionFlags();
}

// What the frames had on average just before each put-back: the scene must
// stay as busy as it claims (no kill, no pickup, no end of the stage).
struct Busy {
    double enemies = 0, looping = 0, flames = 0, items = 0, over = 0, samples = 0;
    void add(VaskPayer* layer) {
        for (engine::TiledMap* chunk : layer->chunks)
            for (engine::Node* child : chunk->getChildren()) {
                if (child->getTag() < 50 || child->getTag() > 52) continue;
                enemies += 1;
                looping += child->getActionByTag(VaskPayer::kEnemyAttackTag) != nullptr;
            }
        flames += layer->fireLayer->getChildrenCount();
        items += layer->droppedItem != nullptr;
        over += layer->isOver;
        samples += 1;
    }
    void report(benchmark::State& state) const {
        if (samples == 0) return;
        state.counters["enemies"] = enemies / samples;
        state.counters["attacking"] = looping / samples;
        state.counters["flames"] = flames / samples;
        state.counters["items"] = items / samples;
        state.counters["over"] = over / samples;
    }
};

void BM_BusyPlayFrame(benchmark::State& state) {
    VaskPayer* layer = openStage(5);
    if (runnerbench::unusable(state, layer)) return;
    makeBusy(layer);
    Busy busy;
    int frame = 0;
    for (auto _ : state) {
        tick();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            busy.add(layer);
            makeBusy(layer);
            state.ResumeTiming();
        }
    }
    busy.report(state);
    engine::Director::shared().reset();
}
BENCHMARK(BM_BusyPlayFrame)->Unit(benchmark::kMicrosecond);

void launchRockets(PlayVaskMenu* menu) {
    menu->fireworkBatch->removeAllChildren();
    menu->rocketsLeft = PlayVaskMenu::kRockets;
    while (menu->rocketsLeft > 0) menu->addFireWork(0.1f);
}

void BM_BoardFrame(benchmark::State& state) {
    VaskPayer* layer = openStage(3);
    if (runnerbench::unusable(state, layer)) return;
    PlayVaskMenu* menu = layer->menu();
    layer->player->*(layer->taskCounter) = layer->taskTarget;
    for (int i = 0; i < 600 && !menu->boardSettled; ++i) tick();
    if (!menu->boardSettled) {
        state.SkipWithError("the board did not settle");
        return;
    }
    menu->unschedule("addFireWork");
    launchRockets(menu);
    int frame = 0;
    for (auto _ : state) {
        tick();
        if (++frame % 60 == 0) {
            state.PauseTiming();
            launchRockets(menu);
            state.ResumeTiming();
        }
    }
    state.counters["rockets"] = static_cast<double>(menu->fireworkBatch->getChildrenCount());
    engine::Director::shared().reset();
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BOATRACE_BENCH_MAIN()
