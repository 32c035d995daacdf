// Index: set-up and frames / fills / texts / clipping. Pictures and pieces:
// WindowCanvas_Pictures.cpp.
#include "render/WindowCanvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "base/Log.h"
#include "scene/TextBlock.h"

namespace engine {
namespace {

// Draws frames through an SDL renderer, turning design-space fills and texts into output pixels. A
// frame runs from beginFrame, which drops stale textures and resets clip and blend state, through
// the draw calls to endFrame. Texts are rasterised once by TextRaster, kept as textures keyed by
// request and trimmed by age when frames begin. Clip rectangles form a stack in output pixels
// whose top is mirrored into the renderer. The renderer is borrowed and must outlive the canvas,
// whose destructor still frees textures.
SDL_FPoint outputPoint(const Affine& t, float x, float y) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_FPoint{p.x, p.y};
}

// Exact zeros are required, so a quarter turn or a minute rotation takes the geometry path in
// fillRect.
bool axisAligned(const Affine& t) { return t.b == 0 && t.c == 0; }

// Whether the renderer takes this blend mode on a texture.
bool takesBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    // SDL reports an unsupported custom blend mode only when it is set on something, so a
    // one-pixel texture is made to ask. If none can be made, the answer is no.
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    bool ok = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

}  // namespace

// [SECTION] Set-up and frames

WindowCanvas::WindowCanvas(SDL_Renderer* renderer, PictureLimits limits, PictureStore::Decoder decoder)
    : renderer_(renderer), store_(limits, std::move(decoder)) {
    // The source factor is one because premultiplied colours already carry their alpha;
    // multiplying again would darken soft edges.
    SDL_BlendMode premultipliedOver =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    premultiplied_ = takesBlendMode(renderer_, premultipliedOver);
    // Without support for that mode, ordinary alpha blending is used, and premultiplied_ records
    // which of the two applies.
    pictureBlend_ = premultiplied_ ? premultipliedOver : SDL_BLENDMODE_BLEND;
    SDL_AddEventWatch(&WindowCanvas::onEvent, this);
}

WindowCanvas::~WindowCanvas() {
    // The watch goes first, so no event can call into the canvas while its textures are being
    // freed.
    SDL_DelEventWatch(&WindowCanvas::onEvent, this);
    forgetTextures();
}

int WindowCanvas::onEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<WindowCanvas*>(self)->texturesLost();
    // SDL ignores what an event watch returns; the event stays in the queue either way.
    return 1;
}

void WindowCanvas::clearCaches() {
    forgetTextures();
    store_.clear();
}

void WindowCanvas::beginFrame(const Affine& designToScreen, Color4 clear) {
    // Reads and clears the flag in one step, so a reset that arrives during the clean-up is kept
    // for the next frame.
    if (lost_.exchange(false)) {
        logLine("render: the renderer lost its textures; making them again");
        forgetTextures();
    }
    designToScreen_ = designToScreen;
    // Texts are rasterised at the vertical scale: 960 design points over 1440 pixels give 1.5. The
    // sign is dropped because y is flipped, and zero becomes 1 because drawText divides by it.
    textScale_ = std::fabs(designToScreen.d) > 0 ? std::fabs(designToScreen.d) : 1;
    ++frame_;
    if (fontGeneration_ != TextRaster::fontGeneration()) {  // a font was set: texts render anew
        fontGeneration_ = TextRaster::fontGeneration();
        forgetTexts();
    }
    trimTexts();
    store_.beginFrame();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Matches neither blend state, which forces the next call to set the mode on the renderer
    // instead of trusting the cached value.
    drawBlend_ = -1;
    setDrawBlend(false);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void WindowCanvas::endFrame() {
    if (clips_.dropLeftAtFrameEnd()) SDL_RenderSetClipRect(renderer_, nullptr);
}

// [SECTION] Fills

void WindowCanvas::setDrawBlend(bool blend) {
    int want = blend ? 1 : 0;
    if (drawBlend_ == want) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    drawBlend_ = want;
}

void WindowCanvas::fillRect(const Rect& quad, const Affine& world, Color4 color) {
    if (color.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    // Opaque fills switch blending off, as they simply replace what is below.
    setDrawBlend(color.a < 255);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FPoint p0 = outputPoint(world, quad.minX(), quad.maxY()), p1 = outputPoint(world, quad.maxX(), quad.minY());
    if (axisAligned(world)) {  // whole pixels, edges rounded, so neighbours meet
        // Flips can swap the corners, hence min and max. Edges at 10.4 and 20.6 become 10 and 21,
        // and a neighbour starting at 20.6 also starts at 21.
        int x0 = static_cast<int>(std::lround(std::min(p0.x, p1.x))), x1 = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
        int y0 = static_cast<int>(std::lround(std::min(p0.y, p1.y))), y1 = static_cast<int>(std::lround(std::max(p0.y, p1.y)));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex v[4] = {
        {p0, c, {0, 0}},
        {outputPoint(world, quad.maxX(), quad.maxY()), c, {0, 0}},
        {p1, c, {0, 0}},
        {outputPoint(world, quad.minX(), quad.minY()), c, {0, 0}},
    };
    // Two triangles sharing the diagonal from p0 to p1.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

// [SECTION] Texts

const WindowCanvas::Sheet* WindowCanvas::text(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    auto it = texts_.find(request);
    if (it == texts_.end()) {
        TextPixels px = TextRaster::render(request);
        it = texts_.emplace(request, TextSheet{}).first;  // a text that failed stays cached as empty
        if (px.outcome != TextPixels::Outcome::Failed) {
            it->second.sheet = makeSheet(px.pixels.data(), px.width, px.height, request.opaque());
            if (!it->second.sheet.texture)
                logLine("render: cannot make a %dx%d texture of text \"%s\" (%s)", px.width, px.height,
                        request.text.c_str(), SDL_GetError());
        }
    }
    // Failed texts are stamped too, so they age out by the same rule as drawn ones.
    it->second.lastUsed = frame_;
    // Points into the cache, so it must not be kept once the entry may have been erased.
    return it->second.sheet.texture ? &it->second.sheet : nullptr;
}

void WindowCanvas::trimTexts() {
    if (texts_.size() <= kTextsKept) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // At frame 10 a text last used in frame 7 goes (9 < 10) and one from frame 8 stays. The
        // cache can therefore remain above kTextsKept while its texts are in use.
        if (it->second.lastUsed + kTextFramesKept < frame_) {
            if (it->second.sheet.texture) SDL_DestroyTexture(it->second.sheet.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void WindowCanvas::drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                            Color4 color) {
    if (utf8.empty() || color.a == 0 || clippedOut() || style.size <= 0) return;
    // The request's ordering ignores colour alpha, so a fading label keeps reusing one texture.
    const Sheet* t = text(TextRequest::forStyle(utf8, style, color, textScale_));
    if (!t) return;
    // Pixel sizes are divided back into points, since the block is placed in design space and
    // world scales it up again: 60 pixels at 1.5 are 40 points.
    Rect block = placeTextBlock(box, static_cast<float>(t->width) / textScale_,
                                static_cast<float>(t->height) / textScale_, style.hAlign, style.vAlign);
    Corners whole{0, 0, static_cast<float>(t->width), 0, 0, static_cast<float>(t->height), t->width, t->height};
    // White leaves the colour already in the texture unchanged; only the opacity is applied.
    drawSheet(*t, whole, block, world, Color4{255, 255, 255, color.a}, false, false);
}

// Renders and caches the text to measure it, so a drawTextAt with an equal request reuses that
// texture.
bool WindowCanvas::textSize(const TextRequest& request, int& width, int& height) {
    const Sheet* t = text(request);
    if (!t) return false;
    width = t->width;
    height = t->height;
    return true;
}

void WindowCanvas::drawTextAt(const TextRequest& request, int x, int y, uint8_t opacity) {
    const Sheet* t = text(request);
    if (!t || opacity == 0) return;
    prepare(*t, Color4{255, 255, 255, opacity});
    SDL_Rect dst{x, y, t->width, t->height};
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

// [SECTION] Clipping

void WindowCanvas::pushClip(const Rect& designRect) {
    int w = 0, h = 0;
    // Asked for on each push because the window may have been resized.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    clips_.push(designRect, designToScreen_, w, h);
    applyClip();
}

void WindowCanvas::popClip() {
    if (clips_.pop()) applyClip();
}

void WindowCanvas::applyClip() {
    if (!clips_.active()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelBox& c = clips_.top();
    // The renderer keeps its previous clip meanwhile; fillRect and drawText return early through
    // clippedOut.
    if (c.empty()) return;  // nothing is drawn while it is on top
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
