// MainScene: the race scene's builder, and the base layer of the race layer.
//
// Owns: the three background water tiles of the race layer (its children),
// and the test switches that make a step of the race scene's build fail.
// Depends on: the engine's scene, layer, sprite, frame and animation caches
// and audio engine; GameScene (the race layer), PauseLayer, GameOverLayer.
// Decisions:
// - The race's frame lists and animation sets load on the first build of the
//   process only (GameScene::yicijiazai); a missing one is reported by the
//   caches and the build goes on without it.
// - A build that fails at the race layer or the game-over overlay returns
//   the scene as far as it was built and starts no music.
// - Our engine never refuses to make a scene or initialise a layer; the
//   build faults below stand in for that refusal so tests can drive it.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class MainScene : public engine::Layer {
public:
    // The whole race scene (HUD layer, race layer, hidden overlays, music),
    // or nullptr when no scene can be made.
    static engine::Scene* scene();

    // The set-up: the engine layer's initialisation, then the water tiles.
    virtual bool init();
    // Called by the race set-up; there are no clouds on the water.
    void resetClouds() {}

    // Background tiles at (W/2, 0), (W/2, H), (W/2, 2H), anchor (0.5, 0).
    engine::Sprite* waterTiles[3] = {nullptr, nullptr, nullptr};

    // Test switches: make the engine "refuse" one step of the build.
    struct BuildFaults {
        bool noScene = false;          // the scene cannot be made
        bool noLayerInit = false;      // a race layer cannot be initialised
        bool noGameOverLayer = false;  // the game-over overlay cannot be made
    };
    static BuildFaults buildFaults;

protected:
    MainScene() = default;
    // The engine layer's own initialisation; false only under a build fault.
    static bool initEngineLayer() { return !buildFaults.noLayerInit; }
};
