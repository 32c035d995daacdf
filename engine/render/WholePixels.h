// WholePixels: how a canvas puts a piece whose quad stays axis-aligned on
// whole output pixels; both canvases use it, so both show the same edges.
//
// Owns nothing. Depends on: base/Geometry.
// Decisions:
// - A transform entry no larger than kNoTurn of the entries' sum is no turn
//   at all: a turn of 90 degrees leaves a cosine of about 1e-8, not 0.
// - A side within kSameSize of the piece's own pixel count keeps that
//   count, placed at the nearest whole pixel; any other side has both edges
//   rounded, so neighbours meet without a gap or an overlap.
// - Corners kFarCorner or more off the output (or not numbers) leave the
//   piece to the canvas's general path, which clips in floating point.
#pragma once
#include <cmath>

#include "base/Geometry.h"

namespace engine {

constexpr float kNoTurn = 1e-5f;
constexpr float kSameSize = 0.01f;
constexpr float kFarCorner = 1 << 20;

enum class AxisTurn { Straight, Quarter, Other };

// Whether the transform keeps a quad's edges on the output's axes, and how.
inline AxisTurn axisTurn(const Affine& world) {
    float size = std::fabs(world.a) + std::fabs(world.b) + std::fabs(world.c) + std::fabs(world.d);
    auto none = [size](float v) { return std::fabs(v) <= kNoTurn * size; };
    if (none(world.b) && none(world.c)) return AxisTurn::Straight;
    if (none(world.a) && none(world.d)) return AxisTurn::Quarter;
    return AxisTurn::Other;
}

// Whole-pixel edges of one side running from lo to hi, for a piece `own`
// pixels along it.
inline void wholeEdges(float lo, float hi, int own, int& at, int& size) {
    at = static_cast<int>(std::lround(lo));
    size = std::fabs(hi - lo - static_cast<float>(own)) < kSameSize ? own : static_cast<int>(std::lround(hi)) - at;
}

}  // namespace engine
