/*
 * Maps a scene name to its start kind and its factory through one static table. The other
 * functions read that table in order, so a new row reaches lookup, messages and start kind
 * together.
 */
#include "StartScenes.h"

#include "DemoScene.h"
#include "race/MainScene.h"
#include "runner/GameBigScene.h"
#include "runner/VaskPayer.h"
#include "runner/VaskSceneShop.h"

namespace desktop {
namespace {

// Lambdas without captures convert to the plain function pointer in make. The return type must
// match exactly, hence the spelled-out engine::Scene* in one row.
const StartScene kStartScenes[] = {
    {"demo", StartKind::Demo, [](const LaunchOptions&) { return createDemoScene(); }},
    {"race", StartKind::Boat, [](const LaunchOptions&) { return MainScene::scene(); }},
    {"runner", StartKind::Runner, [](const LaunchOptions&) -> engine::Scene* { return GameBigScene::create(); }},
    {"runner-stage", StartKind::Runner, [](const LaunchOptions& o) { return VaskPayer::GameScene(o.stage); }},
    {"runner-shop", StartKind::Runner, [](const LaunchOptions&) { return VaskSceneShop::getShopScene(); }},
};

}  // namespace

const StartScene* findStartScene(const std::string& name) {
    for (const StartScene& s : kStartScenes)
        if (name == s.name) return &s;
    return nullptr;
}

std::string startSceneNames() {
    std::string names;
    // The separator goes before each name but the first: "demo", then "demo, race".
    for (const StartScene& s : kStartScenes) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

StartKind startKindOf(const LaunchOptions& options) {
    const StartScene* s = findStartScene(options.scene);
    // No row has an empty name, so a run without a scene falls to Boat.
    return s ? s->kind : StartKind::Boat;
}

}  // namespace desktop
