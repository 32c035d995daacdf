// GameOverLayer: the race's result overlay. Hidden under tag 12 of the race
// scene until the race ends; then it holds the closing curtains, the board
// with the points, full-combo frames and coins rolling up from zero, the
// new-record badge, the twinkling stars, and the again and back buttons.
//
// Owns: its children (curtains, halo, board, wave, menu, labels, stars,
// badge, light sweep). The three labels are also named by the race layer
// (GameScene::result*Label), which the roll-up reads through the scene.
// Depends on: the engine's layers, sprites, menus, labels, actions and
// animation sets, the director's transitions and audio; GameScene (the
// race's values, its labels), BuyGood and HeroType (the screens it leaves
// for), iTools (switches), NativeEntry (the activity's revive reports).
// Decisions:
// - The overlay is made with every race scene, so it is where the
//   activity's revive reports are wired to the race (set-up registers the
//   race's two handlers; the overlay's end clears them, unless a later
//   overlay has registered its own since).
// - The roll-up counters stop at their targets instead of growing for as
//   long as the scene lives, so they can never wrap round.
// - A star or light sweep whose animation is missing goes on to its
//   callback at once, so the roll-up still starts.
// - After the first press of again or back the menu is disabled: one exit.
#pragma once
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"

class GameOverLayer : public engine::Layer {
public:
    static constexpr int kMenuTag = 10;
    static constexpr int kBadgeTag = 4;
    static constexpr int kPointsStep = 100;
    static constexpr int kTimeStep = 100;
    static constexpr int kCoinsStep = 50;
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kLeaveFade = 0.5f;

    static GameOverLayer* create();
    ~GameOverLayer() override;
    bool init();

    // Builds the board, labels and buttons and starts the pop and the stars.
    void initMoney();
    // End-of-action callbacks.
    void call0(engine::Node* node);
    void callxing0(engine::Node* star);
    void callxing1(engine::Node* star);
    void callxing5(engine::Node* star);
    // The roll-up, every frame from the third star's end.
    void moneyShedule(float dt);
    // Buttons (the pressed item is ignored).
    void callbackreplay(engine::Node* sender);
    void callbackBack(engine::Node* sender);

    int pointsShown = 0;
    int recordState = 0;  // 0 rolling, 1 reached, 2 badge added
    int timeShown = 0;
    int coinsShown = 0;
    engine::LayerColor* topCurtain = nullptr;
    engine::LayerColor* bottomCurtain = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItem* againButton = nullptr;
    engine::MenuItem* backButton = nullptr;

protected:
    GameOverLayer() = default;

private:
    // Both buttons: stop the music and fade to the next screen.
    void leave(bool toShop);
    bool leaving_ = false;
};
