// GameStageFirst: the runner's stage choice, a layer of the title scene: the
// stage map "choose.tmx" with one marker per open stage, a pulsing task
// board over the selected marker showing that stage's task picture, and
// the return, start and shop buttons. It waits off-screen at x 800 until
// the cover's start places it at (0, 0) and shows it.
//
// Owns: its children (map, menu of buttons and markers, task board).
// Depends on: the engine's layers, menus, sprites, actions, tiled maps,
// key-value store and director; RunnerState (keys, click); GameBigScene (the
// cover it gives back); VaskPayer (the stage it starts); VaskSceneShop.
// Decisions:
// - Stored "taskIndex" is read clamped to 1..24 (logged when outside), and
//   at most 24 markers are made, no more than the map's "task" objects.
// - With no current marker (fewer objects than "taskIndex") the last marker
//   shown is selected and its picture put on the board, so board and start
//   agree; with no marker at all (no map, no "task" group, no objects) the
//   start button is disabled and start does nothing; return and shop work.
// - Every show rebuilds buttons and markers from the store and selects the
//   current stage again.
// - The pop-in and the shrink replace each other: a start pressed while the
//   shrink still runs must not leave the choice shrunk to nothing with the
//   cover switched off.
#pragma once
#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace engine {
class FiniteTimeAction;
class KeyValueStore;
class TiledMap;
class TiledObjectGroup;
}  // namespace engine

class GameStageFirst : public engine::Layer {
public:
    static constexpr int kMaxMarkers = 24;
    static constexpr int kBoardZ = 10000;
    static constexpr float kOffScreenX = 800;
    static constexpr float kBoardLift = 20;
    static constexpr float kBoardPulseScale = 1.2f;  // the board's pulse at its largest
    static constexpr float kEaseRate = 5;
    static constexpr float kStartFade = 0.5f;
    static constexpr int kScalingTag = 7;
    static constexpr const char* kMapFile = "choose.tmx";
    static constexpr const char* kTaskGroup = "task";
    static constexpr const char* kCurrentMarker = "contentIndex.png";
    static constexpr const char* kOpenMarker = "index.png";
    static const engine::Vec2 kStagePicturePosition;

    static GameStageFirst* create();
    bool init();

    void showChoose();
    void indexChosse(engine::Node* sender);
    void choose(engine::Node* sender);
    void shop(engine::Node* sender);
    void chooseReturn(engine::Node* sender);

    // ---- What the screen shows ----
    engine::Menu* menu() const { return menu_; }
    engine::Sprite* board() const { return board_; }
    // The picture on the board, nullptr when none.
    engine::Sprite* stagePicture() const { return stagePicture_; }
    int selectedStage() const { return selected_; }
    // Marker of stage s (1..24), nullptr when not made.
    engine::MenuItemSprite* marker(int stage) const;
    engine::MenuItemSprite* startButton() const { return startItem_; }
    engine::MenuItemSprite* returnButton() const { return returnItem_; }
    engine::MenuItemSprite* shopButton() const { return shopItem_; }

private:
    GameStageFirst() = default;
    int storedTaskIndex() const;
    // Runs the pop-in or the shrink, eased, in place of one still running.
    void runScaling(engine::FiniteTimeAction* scaling);
    void putStagePicture(int stage);
    void moveBoardOver(const engine::Node* marker);

    engine::KeyValueStore* store_ = nullptr;
    engine::TiledMap* map_ = nullptr;
    engine::TiledObjectGroup* tasks_ = nullptr;  // the map's, or nullptr
    engine::Menu* menu_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* stagePicture_ = nullptr;
    int selected_ = 0;
    engine::MenuItemSprite* markers_[kMaxMarkers] = {};
    engine::MenuItemSprite* returnItem_ = nullptr;
    engine::MenuItemSprite* startItem_ = nullptr;
    engine::MenuItemSprite* shopItem_ = nullptr;
};
