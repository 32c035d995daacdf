// PauseLayer: the race's pause overlay (board, continue, restart, menu and
// the two switches). For now only the empty overlay the race scene holds,
// hidden, under tag 10.
//
// Owns: its children. Depends on: the engine's layer.
// Decisions: create() never fails here; the race scene still checks for null.
#pragma once
#include "scene/Layer.h"

class PauseLayer : public engine::Layer {
public:
    static PauseLayer* create();
    bool init() { return true; }

protected:
    PauseLayer() = default;
};
