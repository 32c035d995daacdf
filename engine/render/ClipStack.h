// ClipStack: a frame's nested clips in whole output pixels, kept the same
// way by either drawing canvas (each applies the top one to its rasteriser).
//
// Owns: the boxes. Depends on: base/Geometry, base/Log, render/PictureStore
// (PixelBox).
// Decisions: a clip comes in design points, goes through designToScreen and
// rounds to whole pixels; it is cut to the output and to the clip below it,
// so an empty one stays empty for everything pushed on it. A pop with none
// pushed, and clips left at a frame's end, are logged and dropped.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Geometry.h"
#include "base/Log.h"
#include "render/PictureStore.h"

namespace engine {

class ClipStack {
public:
    void push(const Rect& designRect, const Affine& designToScreen, int outputW, int outputH) {
        Rect px = transformRect(designRect, designToScreen);
        PixelBox below = visible(outputW, outputH);
        int x0 = std::max(static_cast<int>(std::lround(px.minX())), below.x);
        int y0 = std::max(static_cast<int>(std::lround(px.minY())), below.y);
        int x1 = std::min(static_cast<int>(std::lround(px.maxX())), below.x + below.w);
        int y1 = std::min(static_cast<int>(std::lround(px.maxY())), below.y + below.h);
        boxes_.push_back(PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    // False (logged) when there was none to pop.
    bool pop() {
        if (boxes_.empty()) {
            logLine("render: popClip without a pushClip; ignored");
            return false;
        }
        boxes_.pop_back();
        return true;
    }
    // False when none was left; else they are logged and dropped.
    bool dropLeftAtFrameEnd() {
        if (boxes_.empty()) return false;
        logLine("render: %zu clip(s) left pushed at the end of a frame", boxes_.size());
        boxes_.clear();
        return true;
    }
    void clear() { boxes_.clear(); }

    bool active() const { return !boxes_.empty(); }
    // Nothing may be drawn while it is on top.
    bool clippedOut() const { return active() && boxes_.back().empty(); }
    // The top clip's pixels (active() only).
    const PixelBox& top() const { return boxes_.back(); }
    // The output pixels drawing may reach: the top clip, or all of them.
    PixelBox visible(int outputW, int outputH) const { return active() ? top() : PixelBox{0, 0, outputW, outputH}; }

private:
    std::vector<PixelBox> boxes_;
};

}  // namespace engine
