// GameBigScene: the runner's title scene, the runner's home: the cover, the
// daily sign-in and the stage choice, added in that order (later ones draw
// above), and at most one exit toast.
//
// Owns: its layers, as children for the scene's life; the held toast while
// it is a child.
// Depends on: GameVaskCover, GameTimeSign, GameStageFirst, GameExitOut.
// Decisions:
// - createWithChoiceOpen() is the in-play menu's way back: a new title scene
//   whose cover has already run its start (the stage choice in front).
// - The layers find one another through this scene (their parent); a layer
//   outside a title scene acts on itself only.
// - Nothing opens the toast; openOutLayer and closeOutLayer exist for it.
#pragma once
#include "scene/Scene.h"

class GameExitOut;
class GameStageFirst;
class GameTimeSign;
class GameVaskCover;

// The click of every button of the runner's home screens.
constexpr const char* kHomeClick = "menu.mp3";

class GameBigScene : public engine::Scene {
public:
    // A new title scene, or nullptr when its set-up fails.
    static GameBigScene* create();
    // A new title scene with its stage choice opened at once (the cover's
    // start run on it), or nullptr.
    static GameBigScene* createWithChoiceOpen();
    ~GameBigScene() override;

    // Opens the exit toast when none is held; closes the held one.
    void openOutLayer();
    void closeOutLayer();
    // The toast's end of its slide-out: no toast is held any more.
    void forgetOutLayer() { exitOut_ = nullptr; }

    GameStageFirst* stageChoice() const { return stageChoice_; }
    GameVaskCover* cover() const { return cover_; }
    GameTimeSign* sign() const { return sign_; }
    GameExitOut* exitOut() const { return exitOut_; }

protected:
    GameBigScene() = default;
    bool init();

private:
    GameStageFirst* stageChoice_ = nullptr;
    GameVaskCover* cover_ = nullptr;
    GameTimeSign* sign_ = nullptr;
    GameExitOut* exitOut_ = nullptr;
};
