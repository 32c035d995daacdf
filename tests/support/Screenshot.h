// Screenshot: pictures of the running scene for tests, drawn headless
// through the real SDL renderer (software, no display needed).
//
// Owns: nothing between calls; each capture makes a fresh headless renderer
// of the design size, so no picture or text cache leaks from one test into
// the next. Depends on render/SdlRenderer, core/Director.
// Decisions:
// - Pixels are read in output pixels (x right, y down) or in design points
//   (y up); at the default 540x960 design the two differ only in y.
// - A capture draws the frame once; a watcher given to it sees every call of
//   that frame as drawn (the renderer's own watcher), so what it records is
//   what the picture shows.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Canvas;
// Lets gtest print colours in failed assertions.
inline void PrintTo(const Color4& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

struct Picture {
    int width = 0, height = 0;
    std::vector<engine::Color4> pixels;  // rows from the top

    // An output pixel; transparent black outside the picture.
    engine::Color4 at(int x, int y) const;
    // The pixel under a design point (y up).
    engine::Color4 atDesign(float x, float y) const;
    // Pixels inside a design rectangle that differ from `background` by more
    // than `tolerance` in any channel.
    int countDifferent(const engine::Rect& designRect, engine::Color4 background, int tolerance = 8) const;
};

// A canvas that sees every call of the frame a capture draws. The capture
// fills in what reading those calls takes.
struct FrameWatcher {
    engine::Canvas& canvas;
    engine::Affine designToOutput;  // where the calls' world transforms start
    engine::Color4 clear{};         // the colour the frame was drawn over
};

constexpr engine::Color4 kScreenshotClear{0, 0, 0, 255};

// Draws the running scene (nothing when there is none) over `clear`.
Picture captureScreen(engine::Color4 clear = kScreenshotClear, FrameWatcher* watcher = nullptr);
// The same over kScreenshotClear, written as a PNG; false (logged) when it
// cannot be written.
bool saveScreenshot(const std::string& path, FrameWatcher* watcher = nullptr);

// Passes when every channel is within `tolerance`; prints both colours.
::testing::AssertionResult colorNear(engine::Color4 actual, engine::Color4 expected, int tolerance = 3);
