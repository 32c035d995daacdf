/*
 * Draws a node tree into either a surface in memory or a window. Each factory builds one kind of
 * canvas and points canvas_ at it, so the drawing code is the same for both. A frame goes from
 * render through drawFrame, which works out the design-to-output transform, has a new root's
 * pictures decoded ahead, then lets the nodes visit the canvas between beginFrame and endFrame.
 * Screenshots and pixel reads share grab, which hands out the surface in memory or a fresh copy of
 * the window's frame.
 */
#include "render/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "render/PictureCollector.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/TeeCanvas.h"

namespace engine {
namespace {
// Room for the window's title bar inside the usable screen height.
constexpr int kTitleBarAllowance = 40;

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    if (width <= 0 || height <= 0) {
        logLine("render: headless size %dx%d is empty", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->output_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->output_) {
        logLine("render: cannot make a %dx%d surface (%s)", width, height, SDL_GetError());
        return nullptr;
    }
    r->width_ = width;
    r->height_ = height;
    // The canvas writes straight into output_'s pixels, so that surface must outlive it. The row
    // length is passed in pixels, hence the pitch in bytes divided by 4.
    r->headless_ = std::make_unique<HeadlessCanvas>(static_cast<uint32_t*>(r->output_->pixels), width, height,
                                                    r->output_->pitch / 4);
    r->canvas_ = r->headless_.get();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWindow(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logLine("render: no video (%s)", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    // Set as soon as video is up, so that a failure further down still shuts it down again through
    // the destructor.
    r->ownsVideo_ = true;
    Size design = Director::shared().getWinSize();
    double scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > kTitleBarAllowance) {
        // Shrinks to fit but never enlarges. A 640x960 design on a usable 1440x900 gives min(1,
        // 860/960, 2.25), about 0.896, so a 573x860 window.
        scale = std::min({1.0, double(usable.h - kTitleBarAllowance) / design.height, double(usable.w) / design.width});
    }
    int w = std::max(1, static_cast<int>(std::lround(design.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(design.height * scale)));
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE);
    if (!r->window_) {
        logLine("render: cannot open a window (%s)", SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!r->renderer_) {
        logLine("render: no accelerated renderer (%s); drawing in software", SDL_GetError());
        r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        logLine("render: cannot make a renderer (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
    // The frame size is the window's requested size, while width_ and height_ are the renderer's
    // output pixels; on a high-DPI screen the two can differ.
    Director::shared().setFrameSize(static_cast<float>(w), static_cast<float>(h));
    r->windowCanvas_ = std::make_unique<WindowCanvas>(r->renderer_);
    r->canvas_ = r->windowCanvas_.get();
    return r;
}

SdlRenderer::~SdlRenderer() {
    windowCanvas_.reset();  // its textures go before their renderer
    headless_.reset();      // it draws into the output
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (output_) SDL_FreeSurface(output_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Design y runs up and output y runs down, so d is negative and ty moves the origin to the bottom
// edge. With a 480x320 design on 960x640 output, (0, 0) lands at (0, 640) and (480, 320) at (960,
// 0).
Affine SdlRenderer::designToScreen() const {
    Size design = Director::shared().getWinSize();
    Affine t;
    t.a = design.width > 0 ? width_ / design.width : 1;
    t.d = design.height > 0 ? -height_ / design.height : -1;
    t.ty = static_cast<float>(height_);
    return t;
}

// Visits the tree once with a collector in place of the canvas, to learn which pictures it uses
// before the frame begins.
void SdlRenderer::preload(Node* root, const Affine& toScreen) {
    PictureCollector collector;
    root->visit(collector, toScreen);
    canvas_->decodeAhead(collector.files());
}

void SdlRenderer::drawFrame(Node* root) {
    if (window_) SDL_GetRendererOutputSize(renderer_, &width_, &height_);  // high-DPI or resized
    Affine toScreen = designToScreen();
    // Compared by address only, so pictures that the same root gains later are not decoded ahead.
    if (root && root != preloadedFor_) {
        preloadedFor_ = root;
        preload(root, toScreen);
    }
    canvas_->beginFrame(toScreen, clear_);
    if (root && watcher_) {
        TeeCanvas tee(*canvas_, *watcher_);
        root->visit(tee, toScreen);
    } else if (root) {
        root->visit(*canvas_, toScreen);
    }
    canvas_->endFrame();
}

void SdlRenderer::render(Node* root) {
    drawFrame(root);
    if (renderer_) SDL_RenderPresent(renderer_);
}

// With a surface in memory this returns output_ itself, holding whatever was last drawn, and the
// caller must not free it. For a window it returns a new surface, with owned set, that the caller
// frees.
SDL_Surface* SdlRenderer::grab(bool& owned) {
    owned = false;
    if (output_) return output_;
    // Drawn again and read before any present, because SDL does not keep the back buffer's
    // contents after presenting.
    drawFrame(Director::shared().getRunningScene());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        logLine("render: cannot read the window's pixels (%s)", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    owned = true;
    return s;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    bool owned = false;
    SDL_Surface* s = grab(owned);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) logLine("render: cannot write screenshot %s (%s)", path.c_str(), IMG_GetError());
    if (owned) SDL_FreeSurface(s);
    return ok;
}

bool SdlRenderer::readPixels(std::vector<Color4>& out) {
    bool owned = false;
    SDL_Surface* s = grab(owned);
    if (!s) return false;
    out.resize(static_cast<size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, which may exceed the width in bytes; out is packed, top row
        // first.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint8_t r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            out[static_cast<size_t>(y) * s->w + x] = Color4{r, g, b, a};
        }
    }
    SDL_UnlockSurface(s);
    if (owned) SDL_FreeSurface(s);
    return true;
}

// Every call fetches the whole frame, and for a window redraws it, so use readPixels when several
// pixels are needed.
bool SdlRenderer::readPixel(int x, int y, Color4& out) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    std::vector<Color4> all;
    if (!readPixels(all)) return false;
    out = all[static_cast<size_t>(y) * width_ + x];
    return true;
}

}  // namespace engine
