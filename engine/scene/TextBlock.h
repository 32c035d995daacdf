// TextBlock: where a block of text lines sits in the box it is given, and
// where each line starts in the block. The one placement rule for the
// canvases that draw text (in pixels or design points) and for whoever
// measures where a label's words are.
//
// Decisions: the block is aligned in the box on both axes (y up, so a
// top-aligned block hangs from the box's top edge); each line is aligned
// within the block's width by the same horizontal alignment. A block larger
// than its box overhangs it the way its alignment says.
#pragma once
#include "base/Geometry.h"
#include "scene/Canvas.h"

namespace engine {

// The block's rectangle (same units as the box, y up).
inline Rect placeTextBlock(const Rect& box, float blockW, float blockH, HAlign h, VAlign v) {
    float x = h == HAlign::Left ? box.minX() : h == HAlign::Center ? box.midX() - blockW / 2 : box.maxX() - blockW;
    float top = v == VAlign::Top ? box.maxY() : v == VAlign::Center ? box.midY() + blockH / 2 : box.minY() + blockH;
    return Rect(x, top - blockH, blockW, blockH);
}

// How far from the block's left edge a line of this width starts.
inline float lineStart(HAlign h, float blockW, float lineW) {
    return h == HAlign::Left ? 0 : h == HAlign::Center ? (blockW - lineW) / 2 : blockW - lineW;
}

}  // namespace engine
