// HelpScene: the instructions, three full-screen pages swiped sideways with
// three dots marking the page; a tap on the third page swaps in a fourth
// picture. The back button and the Back key leave: to a new main menu, or,
// when pushed over a race, back into the race, which stays paused.
//
// Owns: its children; the slide flag, the page index and where the current
// touch began.
// Depends on: the engine's sprites, menus, actions, director and fade;
// ScreenKit (click sound, label helpers); GameScene (intoGame, isPause);
// MainMenuScene (where it leaves to); iTools (language, sound).
// Decisions:
// - Multi-touch (all touches at once); only the first touch of a set counts.
//   The back button's menu is served first and swallows its touches, so a
//   press on it is never read as a swipe or a tap.
// - A swipe is a horizontal movement of more than 20 points; exactly 20 is
//   a tap. Page 1's move (0.15 s) ends the slide; all three move together.
// - It pops back only when a race scene is set (intoGame) and a scene is
//   really pushed under this one; otherwise it opens a new main menu, so a
//   stale intoGame cannot leave the player on a screen whose back does
//   nothing.
// - The page-tab callbacks and label helpers are kept for tabs the set-up
//   never makes; the tabs' pressed marks have no buttons to show them on.
#pragma once
#include <string>

#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

namespace engine {
class LabelTTF;
}

class HelpScene : public engine::Layer {
public:
    static constexpr float kSwipe = 20;
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kPageWidth = 540;
    static constexpr float kLeaveFade = 0.01f;
    static constexpr int kPageZ = 9, kMenuZ = 10;
    static constexpr int kPages = 3;

    // A new scene holding a new help screen (empty when the set-up fails).
    static engine::Scene* scene();
    // The screen after its set-up, autoreleased; null when the set-up fails.
    static HelpScene* create();
    ~HelpScene() override;
    bool init();

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // The back button (the Back key does the same).
    void backCallback(engine::Node* sender);
    // End of a page slide.
    void call0(engine::Node* node);

    // Bound to nothing: tabs the set-up never makes.
    void callBackYe0(engine::Node* sender);
    void callBackye1(engine::Node* sender);
    void callBackye2(engine::Node* sender);
    engine::LabelTTF* setLabelString(const std::string& textZh, const std::string& textOther, float size);
    void setLabelAtlasString(const std::string& textZh, const std::string& textOther, engine::Vec2 position);

    // Where page j (1 to 3) rests when page k (0 to 2) is the current one.
    static engine::Vec2 pagePlace(int page, int current);

    bool isSliding = false;
    int pageIndex = 0;
    engine::Vec2 touchStart;
    engine::Sprite* page1 = nullptr;
    engine::Sprite* page2 = nullptr;
    engine::Sprite* page3 = nullptr;
    engine::Sprite* page4 = nullptr;
    engine::Sprite* whiteDots[kPages] = {};
    engine::Sprite* yellowDots[kPages] = {};
    // Which of the three never-made tabs reads as pressed (-1: none).
    int pressedTab = -1;

private:
    HelpScene() = default;
    // Moves the three pages to the places of the current page and marks it.
    void slideToCurrent();
    void showDotOf(int page);
};
