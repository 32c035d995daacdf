// GameTimeSign: the seven-day sign-in board of the runner's title scene. It
// waits off-screen at x 800; shown, it slides in when today can be signed,
// and signing pays 300 to 1600 coins by the streak position.
//
// Owns: its children (two board pictures, the menu of close and sign, the
// holder of the day highlight and the check marks); the day-of-year source.
// Depends on: the engine's layers, menus, sprites, actions and key-value
// store; RunnerState (keys, click, saturating add); GameBigScene (the cover
// it switches off and on).
// Decisions:
// - Days are local days of the year, 0 (1 January) to 365, from a
//   replaceable source (setDaySource), the device's local time by default.
//   31 December to 1 January is a gap, and a new player on 1 January finds
//   the day already signed (the absent last day reads as 0).
// - Consecutive is today - 1 == last day, so no stored value overflows.
// - A stored streak position outside 0..6 is taken as 0 (logged).
// - Already signed today at position 0 (the seventh day was signed today):
//   the highlight goes on the seventh cell when a sign-in was ever stored
//   ("preDay" present), on none otherwise; the board stays off-screen.
// - The reward is added with the saturating read-add-write.
// - A slide replaces one still running, so a show right after a close
//   cannot end off-screen with the cover switched off.
// - Nothing calls showSign; the board is reached only by a direct call.
#pragma once
#include <functional>

#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace engine {
class FiniteTimeAction;
class KeyValueStore;
}

class GameTimeSign : public engine::Layer {
public:
    static constexpr int kDays = 7;
    static constexpr int kRewards[kDays] = {300, 500, 800, 1000, 1200, 1400, 1600};
    static constexpr float kOffScreenX = 800;
    static constexpr float kSlideInSeconds = 0.2f;
    static constexpr float kSlideOutSeconds = 0.5f;
    static constexpr float kSlideOutRate = 5;
    static constexpr int kLastDayOfYear = 365;
    static const engine::Vec2 kCells[kDays];
    static const engine::Vec2 kMarkOffset;
    static constexpr const char* kHighlight = "signContentDay.png";
    static constexpr const char* kMark = "signSign.png";

    // Today's local day of the year (0..365), or a test's.
    using DaySource = std::function<int()>;
    // An empty source puts the device's local time back.
    static void setDaySource(DaySource source);
    static int dayOfYear();

    static GameTimeSign* create();
    bool init();

    void showSign();
    void sign(engine::Node* sender);
    void signReturn(engine::Node* sender);
    void signday(engine::Node* sender) { sign(sender); }

    // ---- What the board shows ----
    engine::MenuItem* signButton() const { return signItem_; }
    engine::MenuItem* closeButton() const { return closeItem_; }
    engine::Node* marks() const { return marks_; }
    // The day highlight, or nullptr when none is shown.
    engine::Sprite* highlight() const;
    int position() const { return position_; }
    int today() const { return today_; }

private:
    GameTimeSign() = default;
    void putHighlight(int cell);
    void addMark(int cell);
    void switchCover(bool on);
    // A slide in place of one still running.
    void runSlide(engine::FiniteTimeAction* slide);

    engine::Sprite* board1_ = nullptr;
    engine::Sprite* board2_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::KeyValueStore* store_ = nullptr;
    engine::MenuItemSprite* signItem_ = nullptr;
    engine::MenuItemSprite* closeItem_ = nullptr;
    engine::Node* marks_ = nullptr;
    int today_ = 0;
    int position_ = 0;
};
