// AboutScene: a title and a short text about the game, in English or in
// Chinese by the English switch, and a back button; the Back key does the
// same. It leaves to a new main menu or, pushed over a race, back into the
// race, which stays paused.
//
// Owns: its children; no state.
// Depends on: the engine's sprites, labels, menus, director and fade;
// ScreenKit (click sound, the character-map label); GameScene (intoGame,
// isPause); MainMenuScene (where it leaves to); iTools (language, sound).
// Decisions:
// - Touch input is never turned on: only the back button's menu takes
//   touches.
// - Its own setLabelString always shows the first text (every caller passes
//   an empty second one), unlike the shared helper.
// - Like the help screen, it pops back only when intoGame is set and a scene
//   is really pushed under it; otherwise it opens a new main menu.
#pragma once
#include <string>

#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelTTF;
}

class AboutScene : public engine::Layer {
public:
    static constexpr float kLeaveFade = 0.2f;
    static constexpr const char* kAboutText =
        "游戏名称：激流快艇\n游戏类型：休闲竞速\n开发商：快艇工作室\n客服电话：400-000-0000";

    // A new scene holding a new about screen (empty when the set-up fails).
    static engine::Scene* scene();
    // The screen after its set-up, autoreleased; null when the set-up fails.
    static AboutScene* create();
    ~AboutScene() override;
    bool init();

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // The back button (the Back key does the same).
    void backCallback(engine::Node* sender);

    // A text label in the default font showing the first text.
    engine::LabelTTF* setLabelString(const std::string& text, const std::string& other, float size);
    // Bound to nothing.
    void setLabelAtlasString(const std::string& textZh, const std::string& textOther, engine::Vec2 position);

private:
    AboutScene() = default;
};
