// ScreenKit: the pieces the garage, achievements and other menu screens
// share, so each screen builds them the same way.
//
// Sections:
//   1. Sounds (click, guarded effects)
//   2. Opening moves (slide-in, delayed fade-in, drop-in with bounce)
//   3. Currency panel (coins and diamonds held, top of the screen)
//   4. Guided steps (dimming layer, guided button, pointing hand)
//   5. Label helpers (language-picked texts)
//   6. Small helpers (looping animation, frame sprite, screen menu, fade replace)
//
// Owns: nothing. Every node made here is autoreleased and handed to the
// screen's tree; the screen keeps the plain pointers it needs.
// Depends on: engine scene, actions, animation sets, audio, Director,
// iTools (switches), GameScene (coins and diamonds held, the race under a
// screen), MainMenuScene (where a screen leaves to).
// Decisions:
// - Free functions in a namespace: the screens are separate layer classes
//   with nothing else in common, so there is no base class to inherit.
// - Opening moves use absolute moves (MoveTo) for the travel, so an element
//   always ends on its rest place; the bounce is relative moves that return
//   to where they started.
// - Action callbacks run on the node that carries the action: when the
//   screen goes, its callbacks go with it (no callback after a replace).
// - A missing frame, font or animation is the caches' concern (logged, a
//   stand-in is shown); a missing animation leaves the sprite still.
// - Null parents, items and labels are ignored, so a screen whose set-up
//   lost a node does not crash in the kit.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class FiniteTimeAction;
class LabelBMFont;
class LabelTTF;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Scene;
class Sprite;
}  // namespace engine

namespace ScreenKit {

// [SECTION] 1. Sounds
constexpr const char* kClickSound = "Sound/MouseClick.ogg";
// Plays the click when sound effects are on (iTools::isSound0).
void playClick();
// Plays any effect when sound effects are on.
void playSound(const std::string& file);

// [SECTION] 2. Opening moves
// Places the node at `from` and moves it to `to` in `seconds`.
void slideIn(engine::Node* node, engine::Vec2 from, engine::Vec2 to, float seconds);
// Hides the node; after `delay` it is shown and faded in over `fade`.
void fadeInLater(engine::Node* node, float delay, float fade);

// Six relative moves along one axis: out and back by each step in turn.
struct Bounce {
    float steps[3];
    float seconds[3];  // each way
};
// The garage's: 10, 5 and 2.5 points, in 0.1, 0.1 and 0.05 s each way.
constexpr Bounce kGarageBounce{{10.0f, 5.0f, 2.5f}, {0.1f, 0.1f, 0.05f}};
// The bounce as one action; `axis` is the unit direction ((0, 1) for the
// top bar, (1, 0) for the item shop's boards).
engine::FiniteTimeAction* bounceAction(engine::Vec2 axis, const Bounce& bounce = kGarageBounce);

// The top bar of the garage and achievements screens.
constexpr float kTopBarX = 270, kTopBarFromY = 1398, kTopBarRestY = 918, kTopBarDropSeconds = 1.0f;
// Places the node at `from`, moves it to `to` in `seconds`, then bounces up.
void dropInWithBounce(engine::Node* node, engine::Vec2 from, engine::Vec2 to, float seconds,
                      const Bounce& bounce = kGarageBounce);
// A frame sprite added to the screen at z, dropping from (270, 1398) to
// (270, 918) in 1 s and bouncing until 1.5 s.
engine::Sprite* addTopBar(engine::Node* screen, const std::string& frameName, int z = 0);

// [SECTION] 3. Currency panel
constexpr float kPanelDrop = 480, kPanelDropSeconds = 0.8f;
constexpr const char* kPanelFont = "zuanshi-jinbi_num.fnt";
struct CurrencyPanel {
    engine::LabelBMFont* coins = nullptr;     // prints GameScene::moneys
    engine::LabelBMFont* diamonds = nullptr;  // prints GameScene::baoshi
};
// Adds the two frames, the shadows, the looping coin and diamond, the four
// sparkles and the two counters to the screen at z, every one dropping 480
// points to its place in 0.8 s. The screen stores the two labels in its
// own statics (heroMoney, baoshiMoney).
CurrencyPanel addCurrencyPanel(engine::Node* screen, int z = 0);
// Prints the amount "%d" into a counter.
void printAmount(engine::LabelBMFont* label, int amount);

// [SECTION] 4. Guided steps
constexpr int kGuideZ = 100, kGuideHandZ = 101;
constexpr uint8_t kGuideOpacity = 128;
constexpr float kGuidePopSeconds = 0.5f;
constexpr const char* kGuideHandFrame = "jiaoxue (1).png";
constexpr const char* kGuideHandAnimation = "shou";
// Pops the dimming layer from scale 0 to 1 in 0.5 s, then runs `next`.
// With `guide` null a new black 540 x 960 layer at opacity 128 is added to
// the screen at z 100; the layer used is returned. It takes no touches.
engine::LayerColor* popGuideLayer(engine::Node* screen, engine::LayerColor* guide, std::function<void()> next);
// The guided copy of a button: a frame-picture item in a menu of its own
// at the screen's origin, z 100. An empty disabled name means none.
engine::MenuItemSprite* addGuideButton(engine::Node* screen, const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, engine::Vec2 position,
                                       std::function<void(engine::Node*)> callback);
// The pointing hand at z 101, looping its animation.
engine::Sprite* addGuideHand(engine::Node* screen, engine::Vec2 position);
// Moves a hand and shows it (null is ignored).
void showGuideHand(engine::Sprite* hand, engine::Vec2 position);
// Enables or disables items without hiding them (null items are skipped).
void setItemsEnabled(std::initializer_list<engine::MenuItem*> items, bool enabled);

// [SECTION] 5. Label helpers
// A text label of the given size: the first text on a Chinese device
// (iTools::isEnglish == 0), else the second. An empty font is the default.
engine::LabelTTF* setLabelString(const std::string& chinese, const std::string& other, float size,
                                 const std::string& font = "");
constexpr const char* kAtlasTextFont = "CourierNewPS-ItalicMT";
constexpr float kAtlasTextSize = 12;
constexpr const char* kAtlasMap = "fonts/tessfin-16.png";
constexpr int kAtlasCellWidth = 10, kAtlasCellHeight = 20, kAtlasFirstChar = 'A';
// On a Chinese device a text label (CourierNewPS-ItalicMT, 12) with the
// first text, else a character-map label (fonts/tessfin-16.png, cells
// 10 x 20 from 'A') with the second; centred on `position`, added to the
// screen. Returns the label (null when the screen is null).
engine::Node* setLabelAtlasString(engine::Node* screen, const std::string& chinese, const std::string& other,
                                  engine::Vec2 position);

// [SECTION] 6. Small helpers
// Runs a named animation for ever on the node; false when it is missing.
bool loopAnimation(engine::Node* node, const std::string& name);
// A frame sprite at the position, added to the parent at z (when given).
engine::Sprite* addFrame(engine::Node* parent, const std::string& frameName, engine::Vec2 position, int z = 0);
// The screen's own buttons: one menu at the screen's origin, tag 39, at z
// (10 on the garage and achievements screens, 2 on the main menu). Null
// items are skipped.
constexpr int kScreenMenuTag = 39, kScreenMenuZ = 10;
// How long a purchase holds a screen's buttons, in frames (boat selection,
// achievements).
constexpr int kPurchaseHoldFrames = 70;
engine::Menu* addScreenMenu(engine::Node* screen, const std::vector<engine::MenuItem*>& items,
                            int z = kScreenMenuZ);
// Moves between garage screens: replace the running scene through a fade.
constexpr float kGarageFadeSeconds = 0.1f;
void replaceWithFade(engine::Scene* scene, float seconds = kGarageFadeSeconds);
// Leaves a screen opened over a race (About, Help): back to the race when
// one is under it (the scene popped, the race told to pause), otherwise to
// the main menu through a fade of `menuFade` seconds.
void leaveToRaceOrMenu(engine::Node* screen, float menuFade);

}  // namespace ScreenKit
