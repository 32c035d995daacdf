// donghuaScene: the pre-race comic. Ten panels build one page, each step
// starting when the previous step's action sequence ends; 1 s after the last
// panel the comic fades for 1 s into the loading screen.
//
// Owns: its panels (children, kept until the scene is replaced); no state.
// Depends on: the engine's sprites, actions, director and fade transition;
// lodingScene (the next screen).
// Decisions:
// - The step table is data (one row a step); callN runs step N+1, so the
//   callbacks keep their order and each can be driven on its own in tests.
// - The comic takes no touches and no keys and plays no sound: the layer
//   never turns input on, so it can be neither skipped nor left.
// - The side actions (moves, the fade-in) are separate actions beside the
//   sequence and always end within it, so the next step starts from the
//   sequence alone.
// - A missing panel picture is the sprite cache's concern (logged, a stand-in
//   box); the step still runs so the comic always reaches the loading screen.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class donghuaScene : public engine::Layer {
public:
    static constexpr int kSteps = 10;
    static constexpr float kFadeToLoading = 1.0f;

    // A new scene holding a new comic (empty when the set-up fails).
    static engine::Scene* scene();
    // The comic after its set-up, autoreleased; null when the set-up fails.
    static donghuaScene* create();
    ~donghuaScene() override;
    bool init();

    // End-of-action callbacks: callN starts step N + 2 (call9 leaves).
    void call0(engine::Node* node);
    void call1(engine::Node* node);
    void call2(engine::Node* node);
    void call3(engine::Node* node);
    void call4(engine::Node* node);
    void call5(engine::Node* node);
    void call6(engine::Node* node);
    void call7(engine::Node* node);
    void call8(engine::Node* node);
    void call9(engine::Node* node);

    // The picture file of step i (0 to 9).
    static const char* panelOf(int step);

private:
    donghuaScene() = default;
    // Adds step i's panel and runs its actions.
    void runStep(int step);
};
