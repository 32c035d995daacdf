// ProgressTimer: shows part of a sprite's picture by a percentage, as a
// clock-hand sweep (radial) or a growing rectangle (bar); combo bar, energy
// bars, revive ring, loading bar, cool-downs.
//
// Owns: a reference to its sprite (not a child: only its picture, flip,
// colour and opacity are used). Depends on Sprite, Canvas.
// Decisions:
// - Percentage is a float clamped to 0..100 (not-a-number reads as 0), kept
//   exactly as set, so "shows exactly 100" tests work.
// - Regions are computed in unit coordinates of the content (0..1 each way,
//   y up) and scaled to the content size (the sprite's, taken at creation).
// - Radial: the visible sector starts at 12 o'clock above the midpoint and
//   sweeps 3.6 degrees per percent clockwise, counter-clockwise when
//   reversed; it is cut by the content rectangle and drawn as a triangle fan
//   from the midpoint. Default type Radial, midpoint (0.5, 0.5).
// - Bar: along each axis the visible extent is 1 - rate + rate x p/100 of
//   the content (change rate 0..1; (1, 0) = only the width changes), centred
//   on the midpoint and pushed back inside the content, so a midpoint of 0
//   grows from the left or bottom edge and 1 from the right or top edge.
//   Default change rate (1, 1).
// - The sprite's flip mirrors the picture inside the region (texture
//   coordinates), not the region itself. Texture coordinates are 0..1 across
//   the picture piece as shown upright (v = 0 at its top); a piece stored
//   rotated in its atlas is the canvas's to turn.
// - The tint is the sprite's colour times the timer's, the alpha the
//   sprite's opacity times the timer's.
// - A null sprite gives a timer of size 0 that draws nothing.
#pragma once
#include <vector>

#include "scene/Canvas.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    float getPercentage() const { return percentage_; }
    void setPercentage(float percent);
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    Vec2 getMidpoint() const { return midpoint_; }
    // Clamped to 0..1 on each axis.
    void setMidpoint(Vec2 midpoint);
    Vec2 getBarChangeRate() const { return changeRate_; }
    // Clamped to 0..1 on each axis.
    void setBarChangeRate(Vec2 rate);

    // [SECTION] The visible region (pure; what draw sends)
    // Signed sweep: positive clockwise, negative counter-clockwise.
    float radialSweepDegrees() const;
    // Radial outline in node space: the midpoint, then the sector's edge
    // points in sweep order (12 o'clock, the corners passed, the hand's end).
    // Empty at 0 %.
    std::vector<Vec2> radialOutline() const;
    // Bar region in node space (zero size at 0 % on a changing axis).
    Rect visibleBarRect() const;
    // The triangles of the current type, with texture coordinates.
    std::vector<TexVertex> triangles() const;

    void draw(Canvas& canvas, const Affine& world) override;

protected:
    ProgressTimer();
    TexVertex vertexAt(Vec2 unit) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
};

}  // namespace engine
