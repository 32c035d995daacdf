// HeroLevel: the level select, one of twelve levels at a time.
//
// For: stepping through the levels as a ring (arrows, sideways swipes),
// starting a race on an open level, going back to the boat selection.
// Owns: the level shown (not saved; kept between visits), the level table
// (also the briefing's goals), plain pointers into its own node tree.
// Depends on: StartAssets, MainScene (the race scene),
// HeroType (back), GameScene's progress statics, ScreenKit (sounds).
// Decisions:
// - The highest open level comes from the record unchecked: a negative
//   value is logged and taken as 0 (level 0 is always open); any value is
//   only compared, never used as an index. The level shown is kept within
//   0..11 at every set-up and every step.
// - Starting a race empties the frame cache, as the screen always did, and
//   at once loads the start-up lists and sets again and marks the race's
//   own for loading, so the race and the screens after it find their
//   frames. A race scene that cannot be built leaves this screen running.
// - A touch ending with no touch begun on this layer does nothing.
#pragma once
#include <array>

#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class HeroLevel : public engine::Layer {
public:
    static constexpr int kLevelCount = 12;
    struct LevelRow {
        const char* picture;
        const char* nameEn;
        const char* nameCn;
        const char* infoEn;
        const char* infoCn;
        const char* goalEn;
        const char* goalCn;
    };
    static const LevelRow levelTable[kLevelCount];
    static constexpr int kOverLevel = 2;  // shown whenever overLevel0 is set
    static constexpr float kSwipeMin = 20, kSwipeFloorY = 180;
    static constexpr float kPlayTransitionSeconds = 1.0f, kBackSlideSeconds = 0.5f;

    static engine::Scene* scene();
    static HeroLevel* create();
    bool init();

    static int levelType;  // level shown, 0..11

    // [SECTION] Levels (record values bounded here)
    // GameScene::passLevel, negative taken as 0.
    static int highestOpenLevel();
    static bool isOpen(int level);
    // The level clamped to 0..11.
    static int bounded(int level);
    // The level's text in the current language ("" for no level).
    static const char* nameOf(int level);
    static const char* infoOf(int level);
    static const char* goalOf(int level);

    // Shared with the briefing: the race start after the play sound.
    static void startRace();

    // [SECTION] Buttons, touches, keys
    void callbackLeftButton(engine::Node* sender);
    void callbackRightButton(engine::Node* sender);
    void callPlay(engine::Node* sender);
    void backCallback(engine::Node* sender);
    void keyBackClicked() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;

    // Shows level k (bounded), with the click.
    void showLevel(int k);

    // [SECTION] Read by tests
    std::array<engine::Sprite*, kLevelCount> levelSprites{};
    engine::Rect pictureRect;
    engine::Vec2 touchStart;
    bool touchDown = false;
    engine::Menu* menu = nullptr;
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* playItem = nullptr;
    engine::MenuItem* leftItem = nullptr;
    engine::MenuItem* rightItem = nullptr;
    engine::Sprite* frameSprite = nullptr;
    engine::Sprite* lockMark = nullptr;
    engine::LabelTTF* nameLabel = nullptr;
    engine::LabelTTF* infoLabel = nullptr;

protected:
    HeroLevel() = default;

private:
    engine::Sprite* currentPicture() const;
};
