// ChengjiuLayer: the achievements screen's list: a transparent colour
// layer whose children are the row boards, scrolled by dragging anywhere on
// the screen and gliding back when released beyond either end.
//
// Owns: the touch state (last point) and the top row's rest y; its children
// are the rows. Depends on the engine's colour layer and move actions.
// Decisions:
// - It answers every touch a button does not take (a standard delegate
//   below the menus), wherever it lies; only vertical movement counts and
//   nothing limits a drag while the finger is down.
// - The limits are judged from the row tagged Chengjiu::kFirstRowTag;
//   without it nothing glides.
// - A glide runs as one tagged relative move per row. A new touch or a new
//   glide stops the one running, so glides never add up past a limit (two
//   overlapping glides each computed from the same start overshot it).
// - A cancelled touch glides back like a released one.
// - Clipping is not done here: the screen puts the list under an engine
//   ClipNode whose window is fixed from the list's place.
#pragma once
#include "base/Geometry.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

class ChengjiuLayer : public engine::LayerColor {
public:
    static constexpr float kDragRange = 2610;    // after a drag
    static constexpr float kButtonRange = 2750;  // after a scroll by button
    static constexpr float kGlideSeconds = 0.2f;
    static constexpr int kGlideTag = 0x6C1D;

    static ChengjiuLayer* create();
    static engine::Scene* scene();  // nothing calls it
    bool init();

    bool touchBegan(engine::Touch*) override { return true; }
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override;

    // Moves every row by dy at once.
    void moveRows(float dy);
    // Glides every row back when the top row lies outside
    // [rowTopY, rowTopY + range]; otherwise nothing moves.
    void glideBack(float range);
    void stopGlide();

    engine::Vec2 touchPoint;
    float rowTopY = 467;

protected:
    ChengjiuLayer() = default;
};
