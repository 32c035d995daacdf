// VaskBackgroundScene: the backmost layer of the runner's play scene, an
// endless strip of the stage's background picture drifting left one point a
// frame, with a cloud added at the right edge for each picture appended.
// LineLayer1: a layer whose drawing draws nothing; nothing builds it.
//
// Owns: its pictures (z 0) and clouds (z 1). Depends on the play layer's
// `isScrolling` and `isOver` flags, the game's random generator.
// Decisions:
// - The strip steps by the stored width of the kind's picture, not the
//   picture's own size; clouds are dropped by the same width test.
// - The play layer is a sibling in the same scene (set by the scene
//   factory) and leaves with it; without one the strip stands still.
// - A kind outside 0..2 is treated as 1.
#pragma once
#include <string>

#include "scene/Layer.h"
#include "scene/Sprite.h"

class VaskPayer;

class VaskBackgroundScene : public engine::Layer {
public:
    static constexpr int kTag = 3;

    // A new layer of the kind (stage index mod 3), set up; nullptr on failure.
    static VaskBackgroundScene* create(int kind);
    bool init();
    void createBackground();
    void update(float dt) override;

    engine::Sprite* lastBackground = nullptr;
    VaskPayer* gameLayer = nullptr;
    std::string backgroundFile;
    int backgroundWidth = 0;
    int backgroundKind = 0;

protected:
    VaskBackgroundScene() = default;
};

class LineLayer1 : public engine::Layer {
public:
    static LineLayer1* create();
    void draw(engine::Canvas& canvas, const engine::Affine& world) override {}

protected:
    LineLayer1() = default;
};
