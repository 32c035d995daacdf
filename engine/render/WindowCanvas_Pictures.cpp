// WindowCanvas, pictures and pieces: a texture of each picture (its pixels
// released in the store once made), where a piece's corners are in it, and
// drawing a textured quad as a copy or as geometry (see WindowCanvas.h).
//
// Index: helpers / textures / pieces / drawing a textured quad.
#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "base/Log.h"
#include "render/Premultiplied.h"
#include "render/WholePixels.h"
#include "render/WindowCanvas.h"

namespace engine {
namespace {

// [SECTION] Helpers

// Straight pixels are uploaded this many rows at a time, so un-premultiplying
// a big picture needs no second copy of it.
constexpr int kBandRows = 64;

SDL_FPoint outputPoint(const Affine& t, float x, float y) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_FPoint{p.x, p.y};
}

enum class Snap { Turned, Nothing, Whole };

// Moves the upright top left, top right and bottom left of an axis-aligned
// quad onto whole pixels (see wholeEdges); `across` and `down` are the
// piece's upright pixel counts.
Snap snapCorners(const Affine& world, int across, int down, SDL_FPoint& o, SDL_FPoint& ox, SDL_FPoint& oy) {
    const AxisTurn turn = axisTurn(world);
    if (turn == AxisTurn::Other) return Snap::Turned;
    const bool straight = turn == AxisTurn::Straight;
    SDL_FPoint far{ox.x + oy.x - o.x, ox.y + oy.y - o.y};
    for (float c : {o.x, o.y, far.x, far.y})
        if (!(std::fabs(c) < kFarCorner)) return Snap::Turned;
    float minX = std::min(o.x, far.x), maxX = std::max(o.x, far.x);
    float minY = std::min(o.y, far.y), maxY = std::max(o.y, far.y);
    int x, w, y, h;
    wholeEdges(minX, maxX, straight ? across : down, x, w);
    wholeEdges(minY, maxY, straight ? down : across, y, h);
    if (w <= 0 || h <= 0) return Snap::Nothing;
    auto toX = [&](float v) { return static_cast<float>(std::fabs(v - minX) <= std::fabs(v - maxX) ? x : x + w); };
    auto toY = [&](float v) { return static_cast<float>(std::fabs(v - minY) <= std::fabs(v - maxY) ? y : y + h); };
    for (SDL_FPoint* p : {&o, &ox, &oy}) *p = SDL_FPoint{toX(p->x), toY(p->y)};
    return Snap::Whole;
}

}  // namespace

// [SECTION] Textures

WindowCanvas::Sheet WindowCanvas::makeSheet(const uint32_t* pixels, int width, int height, bool opaque) {
    Sheet s;
    if (!pixels || width <= 0 || height <= 0) return s;
    s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!s.texture) return s;
    s.width = width;
    s.height = height;
    s.opaque = opaque;
    const int pitch = width * 4;
    if (premultiplied_ || opaque) {  // opaque pixels are the same either way
        SDL_UpdateTexture(s.texture, nullptr, pixels, pitch);
        return s;
    }
    std::vector<uint32_t> band(static_cast<size_t>(width) * std::min(height, kBandRows));
    for (int top = 0; top < height; top += kBandRows) {
        int rows = std::min(kBandRows, height - top);
        const uint32_t* from = pixels + static_cast<size_t>(top) * width;
        std::transform(from, from + static_cast<size_t>(rows) * width, band.begin(), [](uint32_t p) { return unpremultiply(p); });
        SDL_Rect r{0, top, width, rows};
        SDL_UpdateTexture(s.texture, &r, band.data(), pitch);
    }
    return s;
}

const WindowCanvas::Sheet& WindowCanvas::picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    Sheet& s = pictures_[file];
    const StoredPicture& p = store_.picture(file);
    if (p.state != StoredPicture::State::Decoded) return s;  // the stand-in; the store said why if it had to
    s = makeSheet(p.pixels, p.width, p.height, p.opaque);
    if (!s.texture)
        logLine("render: cannot make a %dx%d texture of %s (%s); drawing a stand-in", p.width, p.height,
                p.path.c_str(), SDL_GetError());
    store_.release(file);
    return s;
}

void WindowCanvas::decodeAhead(const std::vector<std::string>& files) {
    std::vector<std::string> todo;
    for (const std::string& file : files)
        if (!pictures_.count(file)) todo.push_back(file);
    store_.decodeAhead(todo);
}

void WindowCanvas::forgetTextures() {
    for (auto& [file, s] : pictures_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    pictures_.clear();
    forgetTexts();
}

void WindowCanvas::forgetTexts() {
    for (auto& [request, t] : texts_)
        if (t.sheet.texture) SDL_DestroyTexture(t.sheet.texture);
    texts_.clear();
}

// [SECTION] Pieces

bool WindowCanvas::cornersOf(const ImagePiece& image, const Sheet& sheet, Corners& out) {
    const Rect& src = image.source;
    long w = std::lround(src.size.width), h = std::lround(src.size.height);
    bool whole = w <= 0 || h <= 0;
    bool rotated = image.rotated && !whole;
    // The stored pixels: a piece stored turned is as tall as it is wide upright.
    SDL_Rect stored{0, 0, sheet.width, sheet.height};
    if (!whole)
        stored = SDL_Rect{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                          static_cast<int>(rotated ? h : w), static_cast<int>(rotated ? w : h)};
    SDL_Rect all{0, 0, sheet.width, sheet.height}, r;
    if (!SDL_IntersectRect(&stored, &all, &r)) return false;
    float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    float x1 = static_cast<float>(r.x + r.w), y1 = static_cast<float>(r.y + r.h);
    // The share of the stored rectangle inside the picture, across and down.
    auto share = [](int from, int to, int start, int size) {
        return std::make_pair(static_cast<float>(from - start) / static_cast<float>(size),
                              static_cast<float>(to - start) / static_cast<float>(size));
    };
    auto [sx0, sx1] = share(r.x, r.x + r.w, stored.x, stored.w);
    auto [sy0, sy1] = share(r.y, r.y + r.h, stored.y, stored.h);
    if (rotated) {  // turned a quarter clockwise: upright top left is stored top right
        out = Corners{x1, y0, x1, y1, x0, y0, r.h, r.w, sy0, sy1, 1 - sx1, 1 - sx0};
    } else {
        out = Corners{x0, y0, x1, y0, x0, y1, r.w, r.h, sx0, sx1, sy0, sy1};
    }
    return true;
}

// [SECTION] Drawing a textured quad

WindowCanvas::VertexColor WindowCanvas::prepare(const Sheet& sheet, Color4 tint) {
    bool blend = !sheet.opaque || tint.a < 255;
    SDL_SetTextureBlendMode(sheet.texture, blend ? static_cast<SDL_BlendMode>(pictureBlend_) : SDL_BLENDMODE_NONE);
    auto scaled = [&](uint8_t c) { return premultiplied_ ? static_cast<uint8_t>((c * tint.a + 127) / 255) : c; };
    VertexColor mod{scaled(tint.r), scaled(tint.g), scaled(tint.b), tint.a};
    SDL_SetTextureColorMod(sheet.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(sheet.texture, mod.a);
    return mod;
}

void WindowCanvas::quadGeometry(const Sheet& sheet, const Corners& c, SDL_FPoint o, SDL_FPoint ox, SDL_FPoint oy,
                                VertexColor mod) {
    float sw = static_cast<float>(sheet.width), sh = static_cast<float>(sheet.height);
    SDL_Color col{mod.r, mod.g, mod.b, mod.a};
    SDL_Vertex tl{o, col, {c.tlX / sw, c.tlY / sh}}, tr{ox, col, {c.trX / sw, c.trY / sh}},
        bl{oy, col, {c.blX / sw, c.blY / sh}},
        br{SDL_FPoint{ox.x + oy.x - o.x, ox.y + oy.y - o.y}, col,
           {(c.trX + c.blX - c.tlX) / sw, (c.trY + c.blY - c.tlY) / sh}};
    // One triangle a call: the software renderer takes two that make an
    // upright rectangle for a copy, and loses a quarter turn doing so.
    const SDL_Vertex first[3] = {tl, tr, br}, second[3] = {tl, br, bl};
    SDL_RenderGeometry(renderer_, sheet.texture, first, 3, nullptr, 0);
    SDL_RenderGeometry(renderer_, sheet.texture, second, 3, nullptr, 0);
}

void WindowCanvas::copySheet(const Sheet& sheet, const Corners& c, SDL_FPoint o, SDL_FPoint ox, SDL_FPoint oy,
                             VertexColor mod) {
    // The stored pixels' axes as the output shows them: M = U u' + V v',
    // u and v the piece's upright axes in the texture, U and V on the output
    // (each a signed unit axis).
    auto sign = [](float d) { return (d > 0) - (d < 0); };
    const int u[2] = {sign(c.trX - c.tlX), sign(c.trY - c.tlY)}, v[2] = {sign(c.blX - c.tlX), sign(c.blY - c.tlY)};
    const int U[2] = {sign(ox.x - o.x), sign(ox.y - o.y)}, V[2] = {sign(oy.x - o.x), sign(oy.y - o.y)};
    const int m11 = U[0] * u[0] + V[0] * v[0], m22 = U[1] * u[1] + V[1] * v[1];
    if (m11 == 0) return quadGeometry(sheet, c, o, ox, oy, mod);  // the stored x axis runs down the output
    SDL_FPoint far{ox.x + oy.x - o.x, ox.y + oy.y - o.y};
    SDL_Rect dst{static_cast<int>(std::min(o.x, far.x)), static_cast<int>(std::min(o.y, far.y)),
                 static_cast<int>(std::fabs(far.x - o.x)), static_cast<int>(std::fabs(far.y - o.y))};
    float brX = c.trX + c.blX - c.tlX, brY = c.trY + c.blY - c.tlY;
    float sx = std::min(c.tlX, brX), sy = std::min(c.tlY, brY);
    SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(std::max(c.tlX, brX) - sx),
                 static_cast<int>(std::max(c.tlY, brY) - sy)};
    if (m11 > 0 && m22 > 0) {
        SDL_RenderCopy(renderer_, sheet.texture, &src, &dst);
        return;
    }
    int flip = (m11 < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m22 < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, sheet.texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void WindowCanvas::drawSheet(const Sheet& sheet, const Corners& c, const Rect& quad, const Affine& world,
                             Color4 tint, bool flipX, bool flipY) {
    // Where the upright piece's top left, top right and bottom left land
    // (of the part inside its picture).
    float left = flipX ? quad.maxX() : quad.minX(), across = (flipX ? -1 : 1) * quad.size.width;
    float top = flipY ? quad.minY() : quad.maxY(), down = (flipY ? 1 : -1) * quad.size.height;
    auto at = [&](float u, float v) { return outputPoint(world, left + u * across, top + v * down); };
    SDL_FPoint o = at(c.u0, c.v0), ox = at(c.u1, c.v0), oy = at(c.u0, c.v1);
    Snap snap = snapCorners(world, c.width, c.height, o, ox, oy);
    if (snap == Snap::Nothing) return;
    VertexColor mod = prepare(sheet, tint);
    if (snap == Snap::Whole)
        copySheet(sheet, c, o, ox, oy, mod);
    else
        quadGeometry(sheet, c, o, ox, oy, mod);
}

void WindowCanvas::drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                             bool flipY) {
    if (tint.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    const Sheet& sheet = picture(image.file);
    if (!sheet.texture) {
        MissingPicture::draw(*this, image, quad, world, tint, textScale_);
        return;
    }
    Corners corners;
    if (cornersOf(image, sheet, corners)) drawSheet(sheet, corners, quad, world, tint, flipX, flipY);
}

void WindowCanvas::drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles,
                                      const Affine& world, Color4 tint) {
    if (tint.a == 0 || clippedOut() || triangles.size() < 3) return;
    size_t count = triangles.size() - triangles.size() % 3;
    const Sheet& sheet = picture(image.file);
    Corners c;
    bool textured = sheet.texture && cornersOf(image, sheet, c);
    VertexColor mod{};
    if (textured) {
        mod = prepare(sheet, tint);
    } else {  // the stand-in's colour, untextured
        Color4 f = MissingPicture::fillColor(image, tint);
        mod = VertexColor{f.r, f.g, f.b, f.a};
        setDrawBlend(mod.a < 255);
    }
    float sw = static_cast<float>(sheet.width), sh = static_cast<float>(sheet.height);
    std::vector<SDL_Vertex> v(count);
    for (size_t i = 0; i < count; ++i) {
        const TexVertex& tv = triangles[i];
        v[i].position = outputPoint(world, tv.pos.x, tv.pos.y);
        v[i].color = SDL_Color{mod.r, mod.g, mod.b, mod.a};
        if (textured) {  // uv runs across the upright piece; what lies past its picture is its edge
            float u = std::clamp((tv.uv.x - c.u0) / (c.u1 - c.u0), 0.0f, 1.0f);
            float w = std::clamp((tv.uv.y - c.v0) / (c.v1 - c.v0), 0.0f, 1.0f);
            float x = c.tlX + u * (c.trX - c.tlX) + w * (c.blX - c.tlX);
            float y = c.tlY + u * (c.trY - c.tlY) + w * (c.blY - c.tlY);
            v[i].tex_coord = SDL_FPoint{x / sw, y / sh};
        }
    }
    SDL_RenderGeometry(renderer_, textured ? sheet.texture : nullptr, v.data(), static_cast<int>(count), nullptr, 0);
}

}  // namespace engine
