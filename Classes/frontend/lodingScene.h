// lodingScene: the loading screen between the comic and the race. A water
// bar fills and an animated marker runs along it for 2.5 s after a wait of
// 1 s; on the first frame after that the race scene replaces this screen.
//
// Owns: its children; the done flag set by the marker's end.
// Depends on: the sprite-frame cache and animation sets of the start-up
// loading, the engine's progress timer, actions and director; MainScene
// (the race scene it enters), BuyGood (the fallback when no race scene can
// be made).
// Decisions:
// - It loads nothing: MainScene::scene() loads the race's assets when it is
//   called, at the moment of the switch.
// - It takes no touches and no keys and plays no sound.
// - The switch is made by the per-frame update, not the marker's callback,
//   and it clears the flag first, so the race is entered once per screen.
// - When the race scene cannot be made, the screen logs it and returns to
//   the item shop, rather than staying on a full bar for ever.
// - A missing frame or animation is the caches' concern (logged, stand-in);
//   the bar and the marker still run, so the race is still reached.
#pragma once
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class lodingScene : public engine::Layer {
public:
    static constexpr float kWait = 1.0f;
    static constexpr float kFill = 2.5f;
    static constexpr float kMarkerRun = 405;

    // A new scene holding a new loading screen (empty when the set-up fails).
    static engine::Scene* scene();
    // The screen after its set-up, autoreleased; null when the set-up fails.
    static lodingScene* create();
    ~lodingScene() override;
    bool init();

    // End of the marker's move: the bar is full.
    void callhuang(engine::Node* node);
    // Per-frame: once the bar is full, enters the race.
    void lodingziyuan(float dt);

    bool loadDone = false;

    // Set-up's nodes, for tests.
    engine::ProgressTimer* bar = nullptr;
    engine::Sprite* marker = nullptr;

private:
    lodingScene() = default;
};
