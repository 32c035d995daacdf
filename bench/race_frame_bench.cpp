// One race frame on a busy screen: 8 enemy boats, 20 obstacles, 40 coins,
// 10 items, 8 flag poles and 30 scenery pieces (goal: under 20 us a frame).
//
// BM_RaceUpdate times the race layer's per-frame update alone;
// BM_RaceTick a whole director tick without drawing (input, actions, every
// scheduled update of the race scene, the boat's own work included);
// BM_RaceDraw that busy screen drawn through the headless software renderer
// (the HUD, water and banks with it; the stand-ins are generated atlases
// drawn like real art; goal: at most 1 ms a frame). RACE_DRAW_SHOT=FILE
// writes the frame it draws, to see what is timed. The
// objects are put back where they started (untimed) every 300 frames, so the
// movers never carry them off and the counts stay the same; the bench keeps
// its own reference to each, so one the race collected or removed is put
// back on the race layer and in its array.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "race/Crow.h"
#include "race/Daoju.h"
#include "race/DropGood.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "garage/HeroType.h"
#include "race/MainScene.h"
#include "race/Money.h"
#include "race/Platform.h"
#include "race/Qizi.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "assets/StandIns.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/SdlRenderer.h"
#include "app/iTools.h"
#include "scene/Scene.h"
#include "BenchAssets.h"

namespace {

constexpr int kResetFrames = 300;

struct Placed {
    engine::RefPtr<engine::Node> node;
    engine::Vec2 at;
    std::function<void()> rejoin;  // back into its array, as it was placed
};

class BusyRace {
public:
    BusyRace() {
        engine::setLogEcho(false);
        dataDir_ = std::filesystem::temp_directory_path() / ("race-frame-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        engine::FileUtils::shared().setWritablePath(dataDir_.string());
        engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
        engine::FileUtils::shared().clearMissing();
        engine::Director::shared().reset();
        Shop::resetProgressToDefaults();
        engine::AudioEngine::shared().setBackend(nullptr);
        iTools::isSound0 = 1;
        iTools::isMusic2 = 1;
        HeroType::heroType = 0;
        GameScene::teacheIsOver = 1;
        engine::SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist");
        engine::AnimationSetLoader::shared().loadSet("gonggong.xml");
        engine::Director::shared().runWithScene(MainScene::scene());
        race = GameScene::gameLayer;
        engine::Director::shared().tick();
        if (!engine::FileUtils::shared().missing().empty()) return;  // the bench fails, naming them
        fill();
        reset();
    }
    ~BusyRace() {
        engine::Director::shared().reset();
        std::filesystem::remove_all(dataDir_);
        engine::setLogEcho(true);
    }

    // Objects, speeds and scores back to the busy screen's start.
    void reset() {
        for (const Placed& p : placed_) {
            if (!p.node->getParent()) race->addChild(p.node.get(), 1);
            p.rejoin();
            p.node->setVisible(true);
            p.node->setPosition(p.at);
        }
        GameScene::carSpeed = GameScene::carSpeedMax = 340;
        GameScene::score = 1000;
        race->stageStartScore = 1000;
        race->lastMoneyScore = race->lastQiScore = race->lastCrowScore = race->lastCarScore = 1000;
        race->lastDropsScore = 1000;
        race->restHeight = 240;
        race->boatPos = engine::Vec2(270, 245);
    }

    // Empty when one frame moves every array's objects as a race frame does.
    std::string check() {
        reset();
        const float before = race->moneyArray[0]->getPositionY();
        race->step(1.0f / 60);
        const float moved = before - race->moneyArray[0]->getPositionY();
        const bool counts = race->platformArray.count() == 8 && race->dropArray.count() == 20 &&
                            race->moneyArray.count() == 40 && race->daojuArray.count() == 10 &&
                            race->qiziArray.count() == 8 && race->crowArray.count() == 30;
        reset();
        if (!counts) return "the arrays do not hold the busy screen's counts";
        if (moved <= 0 || std::abs(moved - GameScene::mapSpeed) > 0.01f) return "a frame did not scroll the coins";
        return "";
    }

    GameScene* race = nullptr;

private:
    template <class T>
    void place(T* node, engine::RefList<T>& list, float x, float y) {
        race->addChild(node, 1);
        list.add(node);
        placed_.push_back({node, engine::Vec2(x, y), [node, &list] {
                               if (!list.contains(node)) list.add(node);
                           }});
    }

    // The race's own set-up lays bank scenery; the busy screen holds only its own.
    template <class T>
    static void empty(engine::RefList<T>& list) {
        for (T* node : list.snapshot()) node->removeFromParentAndCleanup(true);
        list.clear();
    }

    void fill() {
        empty(race->platformArray);
        empty(race->dropArray);
        empty(race->moneyArray);
        empty(race->daojuArray);
        empty(race->qiziArray);
        empty(race->crowArray);
        // Each object wears its own kind's picture, as in a race.
        for (int i = 0; i < 8; ++i) {
            const std::string boat = "bramvelx" + std::to_string(i % 6) + ".png";
            Platform* e = Platform::platformWithSpriteFrameName(boat.c_str());
            e->lane = i % 5;
            e->isOvertaking = i % 2 == 0;
            place(e, race->platformArray, 110.0f + 80.0f * static_cast<float>(i % 5), 600.0f + 40.0f * i);
        }
        for (int i = 0; i < 20; ++i) {
            DropGood* o = DropGood::DropGoodWithSpriteFrameName(i % 2 ? "zhadan_01.png" : "rock01.png");
            o->setTag(i % 2 ? DropGood::kMine : DropGood::kRocks);
            o->lane = i % 5;
            place(o, race->dropArray, 110.0f + 80.0f * static_cast<float>(i % 5), 500.0f + 30.0f * i);
        }
        for (int i = 0; i < 40; ++i) {
            Money* c = Money::MoneyWithSpriteFrameName("jinbixuanzhuan_0.png");
            c->setTag(Money::kCoin);
            c->lane = i % 5;
            place(c, race->moneyArray, 110.0f + 80.0f * static_cast<float>(i % 5), 400.0f + 15.0f * i);
        }
        for (int i = 0; i < 10; ++i) {
            Daoju* d = Daoju::DaojuWithSpriteFrameName("hudun_01.png");
            place(d, race->daojuArray, 110.0f + 80.0f * static_cast<float>(i % 5), 700.0f + 20.0f * i);
        }
        for (int i = 0; i < 8; ++i)
            place(Qizi::QiziWithSpriteFrameName("qizi1_01.png"), race->qiziArray, i % 2 ? 30.0f : 510.0f, 300.0f + 80.0f * i);
        for (int i = 0; i < 30; ++i)
            place(Crow::CrowWithSpriteFrameName("tree01.png"), race->crowArray, i % 2 ? 10.0f : 530.0f, 30.0f * i);
    }

    std::filesystem::path dataDir_;
    std::vector<Placed> placed_;
};

void BM_RaceUpdate(benchmark::State& state) {
    BusyRace busy;
    if (benchassets::missing(state)) return;
    const std::string fault = busy.check();
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        busy.race->step(1.0f / 60);
        if (++frames % kResetFrames == 0) {
            state.PauseTiming();
            busy.reset();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 116;
}
BENCHMARK(BM_RaceUpdate)->Unit(benchmark::kMicrosecond);

void BM_RaceTick(benchmark::State& state) {
    BusyRace busy;
    if (benchassets::missing(state)) return;
    const std::string fault = busy.check();
    if (!fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    engine::Director& d = engine::Director::shared();
    int64_t frames = 0;
    for (auto _ : state) {
        d.tick();
        if (++frames % kResetFrames == 0) {
            state.PauseTiming();
            busy.reset();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 116;
}
BENCHMARK(BM_RaceTick)->Unit(benchmark::kMicrosecond);

void BM_RaceDraw(benchmark::State& state) {
    BusyRace busy;
    if (benchassets::missing(state)) return;
    busy.reset();
    auto renderer = engine::SdlRenderer::createHeadless(540, 960);
    if (!renderer) {
        state.SkipWithError("no headless renderer");
        return;
    }
    engine::Node* root = engine::Director::shared().getRunningScene();
    renderer->render(root);  // pictures decoded and texts rendered once, as in a running game
    if (benchassets::missing(state)) return;
    if (std::getenv("RACE_DRAW_SHOT")) renderer->saveScreenshot(std::getenv("RACE_DRAW_SHOT"));
    for (auto _ : state) renderer->render(root);
    state.counters["objects"] = static_cast<double>(
        busy.race->platformArray.count() + busy.race->dropArray.count() + busy.race->moneyArray.count() +
        busy.race->daojuArray.count() + busy.race->qiziArray.count() + busy.race->crowArray.count());
}
BENCHMARK(BM_RaceDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BOATRACE_BENCH_MAIN()
