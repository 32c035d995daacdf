// MainMenuScene: the main menu: animated title over the backdrop, the boat,
// four bubble emitters, seven buttons (play, help, settings, exit, about,
// achievements, more games), the settings panel with the music and sound
// switches, the menu music, and the days-played counter.
//
// Owns: its children; the days-played counter and the day of the month it
// last counted (saved in good_rms, order fixed by Shop's slot table); the
// local-date source the counter reads.
// Depends on: the engine's layers, menus, sprites, particles, actions,
// director and audio; ScreenKit (click sound, frames, looping animation);
// Shop (record writes on switch toggles); the screens it opens (HeroType,
// help, about, achievements, BuyGood); Activity (exit, more games).
// Decisions:
// - A day counts as new when its day of the month differs from the one
//   counted last. The record keeps only a day of the month, so a later day
//   of a later month whose number is not greater still counts; a day exactly
//   whole months later is taken for the same day (it cannot be told apart).
//   A stored day outside 1..31 (damaged record) differs from every day and is
//   replaced by today. The counter stops at INT_MAX.
// - The local date comes from a replaceable source (setDateSource), the
//   device's local time by default, so tests can set the day.
// - The panel's contents start 200 points down, placed there directly (a
//   zero-time move has the same end); opening and closing are relative
//   moves of 200, which alternate, so their sum stays 0 or 200 even when one
//   starts while the other still runs.
// - The main buttons stop taking touches while the panel is open by
//   disabling their menu, so a touch on one reaches this layer and closes
//   the panel.
// - A screen whose factory gives no scene opens nothing: its button plays
//   the click, logs one line and stays here.
#pragma once
#include <functional>

#include "garage/ScreenKit.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

class MainMenuScene : public engine::Layer {
public:
    static constexpr int kMenuTag = ScreenKit::kScreenMenuTag;
    static constexpr int kBackdropTag = 45;
    static constexpr int kMenuZ = 2;
    static constexpr int kBubbleZ = 100;
    static constexpr int kBubbleCount = 4;
    static constexpr int kBubbleFrames = 180;
    static constexpr float kPanelSlide = 200;
    static constexpr float kPanelSlideSeconds = 0.5f;
    static constexpr float kLeaveFade = 0.5f;
    static constexpr const char* kMusic = "Sound/menumusic1.mp3";
    static constexpr const char* kBubbleFile = "qipao01.plist";
    static constexpr const char* kBackdropFile = "qorvalinth.png";

    // The device's local date, or a test's.
    struct LocalDate {
        int year = 1970, month = 1, day = 1;
    };
    using DateSource = std::function<LocalDate()>;
    // An empty source puts the device's local time back.
    static void setDateSource(DateSource source);
    static LocalDate today();

    static engine::Scene* scene();
    static MainMenuScene* create();
    MainMenuScene();
    ~MainMenuScene() override;
    bool init();

    // Today's day of the month (1 to 31).
    static int getGameTime();
    // Advances the days-played counter for today (set-up's step 2).
    static void countDay();

    // [SECTION] Buttons (the pressed item is ignored)
    void callbackPlayer(engine::Node* sender);
    void callbackHelp(engine::Node* sender);
    void callbackShezhi(engine::Node* sender);
    void callbackExit(engine::Node* sender);
    void callbackAbout(engine::Node* sender);
    void callbackChengjiu(engine::Node* sender);
    void callbackMore(engine::Node* sender);
    void callOpenMusic(engine::Node* sender);
    void callOpenSound(engine::Node* sender);
    // Bound to no button.
    void callbackShop(engine::Node* sender);
    void callShow1(engine::Node* node);

    // The activity's exit flow and more-games page; nothing is expected back.
    static void gameYidongExit();
    static void jGameMoreGame();

    // End of the title's drop: the title pulses and the play button rocks.
    void callzi(engine::Node* node);
    // Per-frame: every 180 frames the bubbles move to new places.
    void step(float dt);

    // Closes the settings panel when it is open.
    void closePanel();

    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    void keyBackClicked() override;

    bool panelOpen = false;
    int frameCount = 0;
    engine::Node* settingPanel = nullptr;
    engine::Sprite* soundMark = nullptr;
    engine::Sprite* musicMark = nullptr;
    engine::ParticleSystem* bubbles[kBubbleCount] = {};
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* playItem = nullptr;

    // The main button group (tag 39) and the switches' group in the panel.
    engine::Menu* buttons() const;
    engine::Menu* switches = nullptr;

    // [SECTION] Progress (saved in good_rms)
    static int gameDay;  // days on which the main menu was opened
    static int dangday;  // day of the month (1 to 31) last counted
};
