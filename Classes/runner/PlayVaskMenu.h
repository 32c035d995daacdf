// PlayVaskMenu: the in-play menu of the runner's play scene (tag 4): for now
// an empty layer, so the play scene has its three layers.
#pragma once
#include "scene/Layer.h"

class PlayVaskMenu : public engine::Layer {
public:
    static constexpr int kTag = 4;
    static PlayVaskMenu* create();
    bool init();

protected:
    PlayVaskMenu() = default;
};
