// GameBigScene: the runner's title scene, the runner's home. It holds the
// cover and, later, the sign-in, the stage choice and an exit toast.
//
// Owns: its layers (as children). Depends on GameVaskCover.
// Decisions:
// - createWithChoiceOpen() is the in-play menu's way back: a new title scene
//   whose cover has already run its start (the stage choice in front).
#pragma once
#include "scene/Scene.h"

class GameVaskCover;

class GameBigScene : public engine::Scene {
public:
    // A new title scene, or nullptr when its set-up fails.
    static GameBigScene* create();
    // A new title scene with its stage choice opened at once (the cover's
    // start run on it), or nullptr.
    static GameBigScene* createWithChoiceOpen();

    GameVaskCover* cover() const { return cover_; }

protected:
    GameBigScene() = default;
    bool init();

private:
    GameVaskCover* cover_ = nullptr;  // a child for the scene's life
};
