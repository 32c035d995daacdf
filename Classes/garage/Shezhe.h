// Shezhe: the boat selection's scrolling boat list.
//
// For: dragging the six boat rows up and down, settling them on whole rows
// of 210 points on release, keeping the scroll thumb in step, and selecting
// an owned boat by a tap on its row.
// Owns: the points of the touch in progress. The rows live in its only
// child, the content layer (tag 100), which the boat selection fills.
// Depends on: HeroType (tap areas, thumb, selected boat), GameScene::buyCar.
// Decisions:
// - The window is clipped to 480 x 620 design points from 40 points above
//   the list's world origin, pushed as a canvas clip around its whole visit
//   (so the rows stay clipped during the list's opening scale too). What is
//   cut from view takes no tap: a row is selected only by a tap inside the
//   window, and the boat selection's chains check the same window.
// - One finger: the first touch of each multi-touch call is the one used.
// - A tap selects a row only when its boat is owned (flag not 0, as the
//   boat selection counts it) and not already selected.
// - A drag is free past both ends; only the release settles it back.
// - A release stops a settle still running from the previous release, so
//   two relative settles never add up past a row.
// - Without a thumb (no boat selection around it) the list still scrolls.
#pragma once
#include "scene/Layer.h"
#include "scene/Scene.h"

class Shezhe : public engine::LayerColor {
public:
    static constexpr int kContentTag = 100;
    static constexpr float kRowHeight = 210;
    static constexpr float kLastOffset = 718;  // the lowest scroll (boats 4, 5)

    static Shezhe* create();
    // A scene holding one new list (nothing calls it).
    static engine::Scene* scene();
    bool init();

    // The visible window in world design points (one place for the clip and
    // the taps).
    engine::Rect windowRect() const;

    // Where the thumb goes for scroll offset s (track coordinates).
    static engine::Vec2 thumbPositionFor(float s);

    void visit(engine::Canvas& canvas, const engine::Affine& parentWorld) override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;

protected:
    Shezhe() = default;

private:
    engine::Node* content() const { return getChildByTag(kContentTag); }
    static void placeThumb(engine::Vec2 p);
    void moveChildrenBy(float dy);
    void settle(engine::Action* move);

    engine::Vec2 start_;
    engine::Vec2 last_;
};
