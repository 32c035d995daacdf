// levleHelp: the level briefing: the map with the chosen level's marker,
// its rank goal and, for a level not open, the lock.
//
// For: showing the level last chosen on the level select and starting a
// race from it, or going back to the level select.
// Owns: the level shown (copied at set-up); plain pointers into its tree.
// Depends on: HeroLevel (the level shown, the goals, the open test, the
// race start), ScreenKit (sounds), GameScene's statics.
// Decisions:
// - A level outside 0..11 gets no marker and an empty goal (logged); the
//   lock follows the level select's open test (a negative highest level in
//   the record counts as 0).
// - Play does not look at the lock, as the screen always had it; the race
//   starts at stage 0 anyway.
// - Touch is on but no touch changes anything; the Back key is off.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class levleHelp : public engine::Layer {
public:
    struct MarkerPlace {
        const char* frame;
        float x, y;
    };
    static const MarkerPlace markerPlaces[12];
    static constexpr float kBlinkSeconds = 1.0f;
    static constexpr int kBlinksPerCycle = 5;

    static engine::Scene* scene();
    static levleHelp* create();
    bool init();

    void callPlay(engine::Node* sender);
    void backCallback(engine::Node* sender);

    // [SECTION] Read by tests
    int levelIndex = 0;
    engine::Sprite* marker = nullptr;  // null when the level is no level
    engine::LabelTTF* goalLabel = nullptr;
    engine::Sprite* lockMark = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItem* backItem = nullptr;
    engine::MenuItem* playItem = nullptr;

protected:
    levleHelp() = default;
};
