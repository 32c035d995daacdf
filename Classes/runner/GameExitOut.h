// GameExitOut: the exit toast of the runner's title scene: a board that
// drops in from above and asks whether to quit; sure ends the app, cancel
// slides it back up and removes it. While it is present the cover's buttons
// and Back key do nothing and no touch reaches anything beneath it.
//
// Owns: the content holder (board, title, the menu of sure and cancel),
// made when the toast enters the running scene.
// Depends on: the engine's layers, menus, sprites, actions and the end-of-app
// request; GameBigScene (its parent: the cover, the held toast).
// Decisions:
// - A targeted, swallowing touch receiver at the menus' priority that takes
//   every touch; its own menu registers after it at the same priority and
//   is asked first, so its buttons work and every other touch stops here.
// - comein and backout do nothing before the content exists; a toast
//   outside a title scene switches no cover.
// - Nothing opens it (see GameBigScene::openOutLayer).
#pragma once
#include "scene/Layer.h"

class GameExitOut : public engine::Layer {
public:
    static constexpr int kSureTag = 1;
    static constexpr int kCancelTag = 2;
    static constexpr float kHiddenY = 500;
    static constexpr float kSlideSeconds = 0.2f;

    static GameExitOut* create();
    bool init();

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

    void initContent();
    void comein();
    void backout();
    void sureOrCancer(engine::Node* sender);
    void callback_func();

    // The holder of the board and buttons; nullptr before entering.
    engine::Node* content() const { return content_; }

private:
    GameExitOut() = default;
    void switchCover(bool on);

    engine::Node* content_ = nullptr;
};
