// GameOverLayer: the race's result overlay (stars, roll-up, again and back).
// For now only the empty overlay the race scene holds, hidden, under tag 12.
//
// Owns: its children. Depends on: the engine's layer.
// Decisions: create() never fails here; the race scene still checks for null.
#pragma once
#include "scene/Layer.h"

class GameOverLayer : public engine::Layer {
public:
    static GameOverLayer* create();
    bool init() { return true; }

protected:
    GameOverLayer() = default;
};
