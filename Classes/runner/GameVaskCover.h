// GameVaskCover: the runner's cover, the first layer of the title scene.
//
// Owns: its children. Depends on the engine's layers and labels.
// Decisions: for now a title text and a start that only logs.
#pragma once
#include "scene/Layer.h"

class GameVaskCover : public engine::Layer {
public:
    static constexpr int kTag = 2;

    static GameVaskCover* create();

    // The start button: opens the title scene's stage choice.
    void start(engine::Node* sender);

protected:
    GameVaskCover() = default;
    bool init();
};
