// GameVaskCover: the runner's cover, the first layer of the title scene:
// background, title picture, the start button and the music switch, and the
// Back key that leaves the app through the host class.
//
// Owns: its children (background, the holder of its menu, title).
// Depends on: the engine's layers, menus, sprites, the sprite-frame cache,
// audio and key-value store; RunnerState (keys, the runner's click);
// GameBigScene (the stage choice that start opens); Pay (exit, more games);
// VaskSceneShop (the shop that showShop would push).
// Decisions:
// - The cover starts no music and plays no sound at set-up; the music
//   switch's off picture shows what "isMusicOn" (absent: true) holds.
// - The sound switch and a third button are never made; their branches stay
//   (a subclass may make the sound switch), and a press from any sender that
//   is not an existing switch only clicks, so a null sender never matches the
//   missing sound switch.
// - The Back key acts only while neither window-disabled flag is set (the
//   exit toast is not in front); the sign-in switches it off while it shows.
// - start on a cover outside a title scene only disables the menu and logs.
#pragma once
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace engine {
class KeyValueStore;
}

class GameVaskCover : public engine::Layer {
public:
    static constexpr int kTag = 2;
    static constexpr int kMenuZ = 50;
    static constexpr int kSwitchOffZ = 50;
    static constexpr const char* kMusic = "background.mp3";
    static constexpr const char* kSoundOnEffect = "buy.mp3";

    static GameVaskCover* create();
    bool init();

    // ---- Buttons and keys ----
    void start(engine::Node* sender);
    void onOff(engine::Node* sender);
    void keyBackClicked() override;
    // Enables or disables the existing buttons; the window-disabled flags
    // take the opposite.
    void setWindowEnable(bool enable);
    // The cover's menu on or off (the sign-in and the stage choice).
    void setMenuEnabled(bool enabled);

    // ---- Bound to nothing ----
    void showShop(engine::Node* sender);
    void moregames(engine::Node* sender);
    void stop(engine::Node* sender);

    // ---- What the screen shows ----
    engine::Menu* menu() const { return menu_; }
    engine::MenuItem* startButton() const { return startItem_; }
    engine::MenuItem* musicButton() const { return musicItem_; }
    engine::Sprite* musicOffPicture() const { return musicOff_; }
    bool isWindowDisabled() const { return windowDisabled_ || windowDisabledToo_; }

protected:
    GameVaskCover() = default;

    engine::MenuItemSprite* musicItem_ = nullptr;
    engine::MenuItemSprite* soundItem_ = nullptr;  // never made by set-up
    engine::Sprite* musicOff_ = nullptr;           // a child of the music button
    engine::Sprite* soundOff_ = nullptr;           // never made by set-up
    engine::KeyValueStore* store_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemSprite* startItem_ = nullptr;
    engine::MenuItemSprite* thirdItem_ = nullptr;  // never made by set-up
    bool windowDisabled_ = false;
    bool windowDisabledToo_ = false;
};
