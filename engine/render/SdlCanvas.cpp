// Index: set-up and frames / texts / quads / Canvas calls /
// clipping. Pictures and their pieces: SdlCanvas_Pieces.cpp.
#include "render/SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>
#include <SDL_image.h>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "scene/TextBlock.h"

namespace engine {
namespace {

// Turns canvas calls into SDL draws between beginFrame and endFrame. A draw call first drops work
// that cannot show, then settles the postponed clear, then picks a plain copy or fill for upright
// shapes and triangles for the rest. Pictures, pieces and texts are looked up in caches that
// outlive the frame and hold SDL textures. The clip stack, the last blend mode sent to SDL and the
// pending clear are shared by the calls, so code that changes the renderer directly has to keep
// them in step.
constexpr size_t kTextCacheSoftLimit = 256;

// Rounded product of two levels where 255 stands for 1: a factor of 255 returns the other value
// unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color4 modulate(Color4 c, Color4 tint) {
    return Color4{mul8(c.r, tint.r), mul8(c.g, tint.g), mul8(c.b, tint.b), mul8(c.a, tint.a)};
}

SDL_Color sdlColor(Color4 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_FPoint toPixel(const Affine& t, float x, float y) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_FPoint{p.x, p.y};
}

// An exact test: the slightest rotation or skew fails it and takes the geometry path. Mirrors
// pass, since they only change the signs of a and d.
bool axisAligned(const Affine& t) { return t.b == 0 && t.c == 0; }

}  // namespace

// [SECTION] Set-up and frames

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer) {
    // PNG support is what the pictures need; other formats come for free.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    attachTarget(target);
}

// The renderer is not owned, but it must still be alive here: the cached textures belong to it and
// are destroyed one by one.
SdlCanvas::~SdlCanvas() {
    clearCaches();
    attachTarget(nullptr);
}

void SdlCanvas::clearCaches() {
    // Pieces go before pictures because a piece's image may be the one its picture holds.
    for (auto& [key, piece] : pieces_) freePiece(piece);
    pieces_.clear();
    pieceCopies_ = 0;
    for (auto& [name, p] : pictures_) freePicture(p);
    pictures_.clear();
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
}

void SdlCanvas::beginFrame(const Affine& designToScreen, Color4 clear) {
    designToScreen_ = designToScreen;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    clear_ = clear;
    clearPending_ = true;
    // Only the size of d counts, as its sign is the y flip: d = -1.5 gives 1.5 pixels per point.
    // Zero falls back to 1, because drawText divides by this scale.
    textScale_ = std::fabs(designToScreen.d) > 0 ? std::fabs(designToScreen.d) : 1;
    // Advanced before the trims, which measure the age of an entry against the new frame number.
    ++frame_;
    coveredRows_.assign(static_cast<size_t>(std::max(0, outputH_)), 0);
    anyRowCovered_ = false;
    trimTexts();
    trimPieces();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Unknown, so the first setBlend of the frame reaches SDL whatever mode the renderer was left
    // in.
    blend_ = -1;
}

void SdlCanvas::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    // Without blending, the rows filled below take the clear colour as it is, even when its alpha
    // is under 255.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    // The mode was set past setBlend, so the cached value is updated by hand; otherwise a later
    // setBlend could wrongly skip its call.
    blend_ = 0;
    if (!anyRowCovered_) {
        SDL_RenderClear(renderer_);  // it ignores the clip rectangle
        return;
    }
    // Only the rows no opaque piece has covered, whatever is clipped now.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Joins neighbouring uncovered rows into one rectangle. With 6 rows of which 2 and 3 are
    // covered, it fills y 0 height 2, then y 4 height 2.
    for (int y = 0; y < outputH_;) {
        if (coveredRows_[y]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < outputH_ && !coveredRows_[end]) ++end;
        SDL_Rect rows{0, y, outputW_, end - y};
        SDL_RenderFillRect(renderer_, &rows);
        y = end;
    }
    // Puts back the clip that was lifted for the fill, since the clear can be settled in the
    // middle of a clipped section.
    applyClip();
}

// The ranges are half open and may reach outside the output: y0 = -5, y1 = 10 marks rows 0 to 9.
// With any clip pushed the answer is false, even if that clip spans the full width. Marked rows
// are never cleared afterwards, so the caller must fill them with opaque pixels.
bool SdlCanvas::coversRows(int x0, int x1, int y0, int y1) {
    if (!clearPending_ || !clips_.empty() || x0 > 0 || x1 < outputW_) return false;
    for (int y = std::max(0, y0); y < std::min(outputH_, y1); ++y) coveredRows_[y] = 1;
    anyRowCovered_ = true;
    return true;
}

void SdlCanvas::endFrame() {
    // A frame in which nothing was drawn still gets its clear here.
    clearIfPending();
    if (!clips_.empty()) {
        logLine("render: %zu clip(s) left pushed at the end of a frame", clips_.size());
        clips_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// [SECTION] Texts

const SdlCanvas::Text* SdlCanvas::text(const TextRequest& request) {
    // A new font generation makes each cached text stale. The entries of failed texts go too, so
    // those are tried again with the new fonts.
    if (fontGeneration_ != TextRaster::fontGeneration()) {
        for (auto& [key, t] : texts_)
            if (t.texture) SDL_DestroyTexture(t.texture);
        texts_.clear();
        fontGeneration_ = TextRaster::fontGeneration();
    }
    auto it = texts_.find(request);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        // An entry without a texture records an earlier failure: the text is not rendered again
        // while the entry stays cached.
        return it->second.texture ? &it->second : nullptr;
    }
    // The entry is made before rendering, so each failure return below leaves it behind as that
    // record.
    Text& t = texts_[request];
    t.lastUsed = frame_;
    TextPixels pixels = TextRaster::render(request);
    if (pixels.outcome == TextPixels::Outcome::Failed) return nullptr;  // kept as empty
    // SDL blends straight alpha: every pixel is the text's colour at its alpha.
    const bool opaque = request.opaque();
    const uint32_t rgb = (uint32_t(request.color.r) << 16) | (uint32_t(request.color.g) << 8) | request.color.b;
    // Keeps each pixel's alpha and replaces its colour: for the colour (255, 128, 0), a pixel with
    // alpha 0x40 becomes 0x40FF8000.
    if (!opaque)
        for (uint32_t& px : pixels.pixels) px = (px & 0xFF000000u) | rgb;
    // The surface only borrows the pixel buffer, which dies with this call. The texture takes its
    // own copy, so the surface can be freed right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height, 32,
                                                              pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = pixels.width;
    t.height = pixels.height;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return &t;
}

// Measuring renders and caches the text, so a following drawTextAt with the same request finds its
// texture ready.
bool SdlCanvas::textSize(const TextRequest& request, int& width, int& height) {
    const Text* t = text(request);
    if (!t) return false;
    width = t->width;
    height = t->height;
    return true;
}

// Draws at one texture pixel per output pixel. It does not settle the pending clear; drawImage
// does that before it hands over to MissingPicture.
void SdlCanvas::drawTextAt(const TextRequest& request, int x, int y, uint8_t opacity) {
    const Text* t = text(request);
    if (!t) return;
    SDL_Rect dst{x, y, t->width, t->height};
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, opacity);
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

// The limit is soft: above it, only texts idle for more than two frames go, so a busy frame may
// keep more. At frame 10 an entry last used in frame 7 is freed and one from frame 8 stays.
void SdlCanvas::trimTexts() {
    if (texts_.size() <= kTextCacheSoftLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + 2 < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// [SECTION] Quads

void SdlCanvas::setBlend(bool blend) {
    // This mode governs fills and untextured geometry; a texture carries a blend mode of its own.
    int want = blend ? 1 : 0;
    if (blend_ == want) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    blend_ = want;
}

void SdlCanvas::texturedQuad(SDL_Texture* texture, int texW, int texH, const Rect& source, const Rect& quad,
                             const Affine& world, Color4 tint, bool flipX, bool flipY) {
    if (tint.a == 0 || texW <= 0 || texH <= 0) return;
    Rect src = source;
    // An empty source means the whole texture, which is how drawText calls this.
    if (src.size.width <= 0 || src.size.height <= 0) {
        src = Rect(0, 0, static_cast<float>(texW), static_cast<float>(texH));
    }
    // The output's y runs down, so an upright quad has d < 0 here.
    bool mirrorX = flipX != (world.a < 0);
    bool mirrorY = flipY != (world.d > 0);
    if (axisAligned(world) && !mirrorX && !mirrorY) {
        // flipX on a mirrored transform (or flipY on an upside-down one)
        // cancel out: an unmirrored copy into the normalised rectangle.
        SDL_FPoint p0 = toPixel(world, quad.minX(), quad.maxY());
        // Opposite corners are enough for an upright quad. Taking the minimum and the absolute
        // difference keeps the size positive when the transform mirrors: x 110 and 10 give left
        // 10, width 100.
        SDL_FPoint p1 = toPixel(world, quad.maxX(), quad.minY());
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_Rect srcPx{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                       static_cast<int>(std::lround(src.size.width)), static_cast<int>(std::lround(src.size.height))};
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopyF(renderer_, texture, &srcPx, &dst);
        return;
    }
    // Here the tint travels in the vertex colours, so the modulation an earlier copy left on the
    // texture is reset.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Maps a corner of the source to a fraction of the whole texture. A source at x 32, width 64,
    // in a texture 256 wide runs from 0.125 to 0.375, and flipX swaps the two. A mirroring
    // transform needs nothing here, as the corner positions already carry it.
    auto texCoord = [&](float u, float v) {
        if (flipX) u = 1 - u;
        if (flipY) v = 1 - v;
        return SDL_FPoint{(src.origin.x + u * src.size.width) / texW, (src.origin.y + v * src.size.height) / texH};
    };
    SDL_Color c = sdlColor(tint);
    SDL_Vertex v[4] = {
        {toPixel(world, quad.minX(), quad.maxY()), c, texCoord(0, 0)},
        {toPixel(world, quad.maxX(), quad.maxY()), c, texCoord(1, 0)},
        {toPixel(world, quad.maxX(), quad.minY()), c, texCoord(1, 1)},
        {toPixel(world, quad.minX(), quad.minY()), c, texCoord(0, 1)},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

// [SECTION] Canvas calls

void SdlCanvas::fillRect(const Rect& quad, const Affine& world, Color4 color) {
    if (color.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    if (axisAligned(world)) {
        SDL_FPoint p0 = toPixel(world, quad.minX(), quad.maxY());
        SDL_FPoint p1 = toPixel(world, quad.maxX(), quad.minY());
        SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        bool coversAll = color.a == 255 && clips_.empty() && r.x <= 0 && r.y <= 0 && r.x + r.w >= outputW_ &&
                         r.y + r.h >= outputH_;
        if (coversAll) clearPending_ = false;  // this fill is the clear
        // Has to come before the fill, since a clear done later would wipe it. After a covering
        // fill was found above, this returns at once.
        clearIfPending();
        if (compositeFill(r, color)) return;
        setBlend(color.a < 255);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    clearIfPending();
    setBlend(color.a < 255);
    SDL_Color c = sdlColor(color);
    SDL_Vertex v[4] = {
        {toPixel(world, quad.minX(), quad.maxY()), c, {0, 0}},
        {toPixel(world, quad.maxX(), quad.maxY()), c, {0, 0}},
        {toPixel(world, quad.maxX(), quad.minY()), c, {0, 0}},
        {toPixel(world, quad.minX(), quad.minY()), c, {0, 0}},
    };
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void SdlCanvas::drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                          bool flipY) {
    if (tint.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    Picture& p = picture(image.file);
    if (!p.pixels) {
        clearIfPending();
        MissingPicture::draw(*this, image, quad, world, tint, textScale_);
        return;
    }
    // Tried while the clear is still pending, so an opaque copy across the full width can take its
    // rows out of it.
    if (copyPiece(image.file, p, image.source, image.rotated, quad, world, tint, flipX, flipY)) return;
    clearIfPending();
    // Geometry samples the piece upright (a piece stored turned is cut out once).
    const Piece& up = piece(image.file, p, image.source, image.rotated, 0);
    SDL_Texture* texture = textureFor(p, up);
    if (!texture || up.cw == 0) return;
    // Skipping the blend needs both an opaque piece and a full-alpha tint; a fading opaque piece
    // must still mix with what lies below.
    SDL_SetTextureBlendMode(texture, up.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Texture coordinates are fractions of the texture actually bound: the piece's own copy, or
    // the whole picture.
    int texW = up.ownsTexture ? up.w : p.width, texH = up.ownsTexture ? up.h : p.height;
    texturedQuad(texture, texW, texH, Rect(up.x, up.y, up.w, up.h), quad, world, tint, flipX, flipY);
}

void SdlCanvas::drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles,
                                   const Affine& world, Color4 tint) {
    if (tint.a == 0 || clippedOut() || triangles.size() < 3) return;
    clearIfPending();
    // Leftover vertices that make no full triangle are dropped: 8 become 6.
    size_t count = triangles.size() - triangles.size() % 3;
    Picture& p = picture(image.file);
    // Sampled upright: a piece stored turned is cut out once.
    const Piece* up = p.pixels ? &piece(image.file, p, image.source, image.rotated, 0) : nullptr;
    SDL_Texture* texture = up && up->drawable ? textureFor(p, *up) : nullptr;
    int texW = up && up->ownsTexture ? up->w : p.width, texH = up && up->ownsTexture ? up->h : p.height;
    std::vector<SDL_Vertex> v(count);
    SDL_Color c = sdlColor(texture ? tint : modulate(MissingPicture::standInColor(image.name.empty() ? image.file : image.name), tint));
    for (size_t i = 0; i < count; ++i) {
        const TexVertex& tv = triangles[i];
        v[i].position = toPixel(world, tv.pos.x, tv.pos.y);
        v[i].color = c;
        v[i].tex_coord = texture ? SDL_FPoint{(up->x + tv.uv.x * up->w) / texW, (up->y + tv.uv.y * up->h) / texH}
                                 : SDL_FPoint{0, 0};
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        // Untextured geometry follows the renderer's draw mode, so it goes through setBlend
        // instead of a texture's mode.
        setBlend(c.a < 255);
    }
    // With no index list, SDL takes the vertices three at a time in order.
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(count), nullptr, 0);
}

void SdlCanvas::drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                         Color4 color) {
    if (utf8.empty() || color.a == 0 || clippedOut() || style.size <= 0) return;
    clearIfPending();
    TextRequest request;
    request.text = utf8;
    request.font = style.font;
    // Size 20 at scale 1.5 is rendered at 30 pixels. The minimum of 1 keeps a tiny size from
    // rounding to 0.
    request.pixelSize = std::max(1, static_cast<int>(std::lround(style.size * textScale_)));
    request.align = style.hAlign;
    request.color = color;
    // Rounded down so lines do not outgrow the wrap width: 100.5 points at 1.5 give 150 pixels. A
    // small positive width becomes at least 1, because 0 stands for no wrapping.
    request.wrapPixels =
        style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(style.wrapWidth * textScale_))) : 0;
    const Text* t = text(request);
    if (!t) return;
    // Back from pixels to points for the layout: 90 pixels at scale 1.5 take 60 points.
    Rect block = placeTextBlock(box, t->width / textScale_, t->height / textScale_, style.hAlign, style.vAlign);
    // The text's colour is already in its pixels, so the tint is white and carries only the alpha.
    texturedQuad(t->texture, t->width, t->height, Rect(), block, world, Color4{255, 255, 255, color.a}, false, false);
}

// [SECTION] Clipping

void SdlCanvas::pushClip(const Rect& designRect) {
    Rect px = transformRect(designRect, designToScreen_);
    PixelClip c;
    // Edges are rounded, not the width, so clips that share an edge in design points share it in
    // pixels: 10.4 to 20.6 becomes 10 to 21.
    int x0 = static_cast<int>(std::lround(px.minX())), x1 = static_cast<int>(std::lround(px.maxX()));
    int y0 = static_cast<int>(std::lround(px.minY())), y1 = static_cast<int>(std::lround(px.maxY()));
    if (!clips_.empty()) {
        // Each entry is already cut to the ones below it, so meeting the top one is enough. A top
        // of 0 to 100 and a new 50 to 150 leave 50 to 100.
        const PixelClip& top = clips_.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.x + top.w);
        y1 = std::min(y1, top.y + top.h);
    }
    c.x = x0;
    c.y = y0;
    // Clips that do not meet leave x1 below x0; the size then stops at 0 and the entry counts as
    // empty.
    c.w = std::max(0, x1 - x0);
    c.h = std::max(0, y1 - y0);
    c.empty = c.w == 0 || c.h == 0 || (!clips_.empty() && clips_.back().empty);
    clips_.push_back(c);
    applyClip();
}

void SdlCanvas::popClip() {
    if (clips_.empty()) {
        logLine("render: popClip without a pushClip; ignored");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void SdlCanvas::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelClip& c = clips_.back();
    // SDL keeps its previous rectangle meanwhile; the canvas's draw calls return early through
    // clippedOut instead.
    if (c.empty) return;  // nothing is drawn while it is on top
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
