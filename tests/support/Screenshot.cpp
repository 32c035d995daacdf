/*
 * Renders the director's running scene into a new headless renderer and turns the result into
 * pixels in memory or a file on disk. Both ways out go through drawRunningScene, which hands the
 * renderer over with the frame already drawn, or null when none could be made. The Picture methods
 * then look up pixels, scaling design points by the director's current window size, so that size
 * has to be the one the capture was made at.
 */
#include "Screenshot.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/Director.h"
#include "render/SdlRenderer.h"
#include "scene/Scene.h"

namespace {
std::unique_ptr<engine::SdlRenderer> drawRunningScene(engine::Color4 clear, FrameWatcher* watcher) {
    engine::Size design = engine::Director::shared().getWinSize();
    auto renderer = engine::SdlRenderer::createHeadless(static_cast<int>(std::lround(design.width)),
                                                        static_cast<int>(std::lround(design.height)));
    if (!renderer) return renderer;
    renderer->setClearColor(clear);
    // Filled in before render, so the canvas can already use the mapping and the colour while the
    // calls arrive.
    if (watcher) {
        watcher->designToOutput = renderer->designToScreen();
        watcher->clear = clear;
        renderer->setWatcher(&watcher->canvas);
    }
    renderer->render(engine::Director::shared().getRunningScene());
    // The renderer goes on living with the caller while the canvas belongs to the watcher, so the
    // link is cut before returning.
    renderer->setWatcher(nullptr);
    return renderer;
}
}  // namespace

engine::Color4 Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color4{0, 0, 0, 0};
    return pixels[static_cast<size_t>(y) * width + x];
}

engine::Color4 Picture::atDesign(float x, float y) const {
    engine::Size design = engine::Director::shared().getWinSize();
    int px = static_cast<int>(std::floor(x * width / design.width));
    // Design y grows upwards and rows grow downwards: at a height of 960, y = 0.5 gives 959.5 and
    // so row 959, the bottom one. y = 0 gives row 960, which is outside and reads as transparent
    // black.
    int py = static_cast<int>(std::floor((design.height - y) * height / design.height));
    return at(px, py);
}

int Picture::countDifferent(const engine::Rect& r, engine::Color4 bg, int tolerance) const {
    engine::Size design = engine::Director::shared().getWinSize();
    int x0 = static_cast<int>(std::floor(r.minX() * width / design.width));
    int x1 = static_cast<int>(std::ceil(r.maxX() * width / design.width));
    // The top row comes from the rectangle's upper edge, maxY. With 960 rows, y from 10 to 20
    // covers rows 940 to 949; y1 is 950 and exclusive. Floor and ceil take in pixels the edge only
    // partly covers.
    int y0 = static_cast<int>(std::floor((design.height - r.maxY()) * height / design.height));
    int y1 = static_cast<int>(std::ceil((design.height - r.minY()) * height / design.height));
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            engine::Color4 c = at(x, y);
            if (std::abs(c.r - bg.r) > tolerance || std::abs(c.g - bg.g) > tolerance ||
                std::abs(c.b - bg.b) > tolerance)
                ++n;
        }
    return n;
}

Picture captureScreen(engine::Color4 clear, FrameWatcher* watcher) {
    Picture p;
    auto renderer = drawRunningScene(clear, watcher);
    // The size is set only after a successful read, so a failed capture stays 0 x 0 and at()
    // answers transparent black everywhere.
    if (!renderer || !renderer->readPixels(p.pixels)) return p;
    p.width = renderer->outputWidth();
    p.height = renderer->outputHeight();
    return p;
}

bool saveScreenshot(const std::string& path, FrameWatcher* watcher) {
    auto renderer = drawRunningScene(kScreenshotClear, watcher);
    return renderer && renderer->saveScreenshot(path);
}

::testing::AssertionResult colorNear(engine::Color4 actual, engine::Color4 expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    std::ostringstream os;
    engine::PrintTo(actual, &os);
    os << " is not within " << tolerance << " of ";
    engine::PrintTo(expected, &os);
    return ::testing::AssertionFailure() << os.str();
}
