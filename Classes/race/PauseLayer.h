// PauseLayer: the race's pause overlay: a dimmed screen with a board, the
// continue, restart and menu buttons and the sound and music switches.
//
// Owns: its children (dim layer, board, the one menu of five buttons, the
// two switch-off marks) and the button chosen last.
// Depends on: the engine's layers, menus, sprites, actions, director and
// audio; GameScene (the race layer it continues, the race music table),
// Shop (the record), BuyGood and HeroType (the screens it leaves for).
// Decisions:
// - It is a targeted, swallowing touch receiver at its own priority, on from
//   its creation: while shown it takes every touch no menu takes first;
//   while hidden it takes none (hidden receivers are skipped).
// - After the first press of continue, restart or menu it ignores every
//   press (the menu is disabled) until continue hides it, so one choice is
//   carried out once; a replaced scene takes the overlay with it.
// - Its pictures are in their own frame list, "pause.plist", which the set-up
//   loads when it is not loaded yet.
// - The switches show their off-marks from the switch values at set-up and
//   after every toggle; they write the record, which does not hold them.
#pragma once
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

class PauseLayer : public engine::Layer {
public:
    enum Choice { kContinue = 0, kRestart = 1, kMenu = 2 };
    static constexpr int kPulseActionTag = 0x9A05;
    static constexpr float kChoiceDelay = 0.35f;
    static constexpr float kLeaveFade = 0.5f;

    static PauseLayer* create();
    bool init();

    // Shows the overlay and plays the button pulse on each of its children.
    void open();
    // The 0.35 s button pulse (scale 1.05, 1, 1.025, 1, 1.0125, 1).
    static void runPulse(engine::Node* node);
    // True from a button press until continue hides the overlay.
    bool isChoosing() const { return choosing_; }

    // Button callbacks (the pressed item is ignored).
    void callbackPlay(engine::Node* sender);
    void callbackreplay(engine::Node* sender);
    void callbackBack(engine::Node* sender);
    // Carries out the chosen button, 0.35 s after the press.
    void callKai(engine::Node* node);
    // Switch callbacks (the pressed item is ignored).
    void callOpenSound(engine::Node* sender);
    void callOpenMusic(engine::Node* sender);

    // Takes every touch that reaches it and does nothing with it.
    bool touchBegan(engine::Touch*) override { return true; }
    void touchEnded(engine::Touch*) override {}
    void registerWithTouchDispatcher() override;

    engine::LayerColor* dim = nullptr;
    engine::Sprite* board = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItem* continueItem = nullptr;
    engine::MenuItem* restartItem = nullptr;
    engine::MenuItem* menuItem = nullptr;
    engine::MenuItem* soundItem = nullptr;
    engine::MenuItem* musicItem = nullptr;
    engine::Sprite* soundOffMark = nullptr;
    engine::Sprite* musicOffMark = nullptr;
    int choice = kContinue;

protected:
    PauseLayer() = default;

private:
    void choose(int which);
    bool choosing_ = false;
};
