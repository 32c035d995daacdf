// Index: fonts (shared) / set-up and frames / texts / quads / Canvas calls /
// clipping / a recorded frame. Pictures and their pieces: SdlCanvas_Pieces.cpp.
#include "render/SdlCanvas.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "scene/TextWrap.h"

#ifndef BOATRACE_FONT_PATH
#define BOATRACE_FONT_PATH ""
#endif
// The CJK font has no Latin letters; they come from here.
#ifndef BOATRACE_FALLBACK_FONT_PATH
#define BOATRACE_FALLBACK_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

constexpr float kStandInTextSize = 12;  // design points
constexpr int kSmallestNamePixels = 7;
constexpr size_t kTextCacheSoftLimit = 256;

// [SECTION] Fonts (shared)

struct Fonts {
    std::string defaultPath = BOATRACE_FONT_PATH;
    std::string fallbackPath = BOATRACE_FALLBACK_FONT_PATH;
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> failed;      // paths that did not open (logged once)
    std::set<std::string> fellBack;    // named fonts not found (logged once)
    bool ttfReady = false;
    bool ttfFailed = false;

    static Fonts& shared() {
        static Fonts f;
        return f;
    }

    bool init() {
        if (ttfReady) return true;
        if (ttfFailed) return false;
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            logLine("render: the font library did not start (%s); text is drawn as boxes", TTF_GetError());
            ttfFailed = true;
            return false;
        }
        ttfReady = true;
        return true;
    }

    // The file a style's font name stands for, or "" when there is none.
    std::string pathFor(const std::string& name) {
        if (name.empty()) return defaultPath;
        std::string path = FileUtils::shared().find(name);
        if (!path.empty()) return path;
        if (fellBack.insert(name).second) logLine("render: font %s not found; using the default font", name.c_str());
        return defaultPath;
    }

    TTF_Font* openPath(const std::string& path, int pixelSize) {
        if (path.empty() || !init()) return nullptr;
        auto key = std::make_pair(path, pixelSize);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        if (failed.count(path)) return nullptr;
        TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
        if (!f) {
            failed.insert(path);
            logLine("render: cannot open font %s (%s)", path.c_str(), TTF_GetError());
            return nullptr;
        }
        open[key] = f;
        return f;
    }

    TTF_Font* get(const std::string& name, int pixelSize) { return openPath(pathFor(name), pixelSize); }
    TTF_Font* fallback(int pixelSize) { return openPath(fallbackPath, pixelSize); }

    void closeAll() {
        for (auto& [key, f] : open) TTF_CloseFont(f);
        open.clear();
        failed.clear();
        fellBack.clear();
    }
};

// One code point from UTF-8 at i (advanced); a broken byte reads as U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Splits one line into runs of one font: the primary, and the fallback for
// each character the primary lacks.
struct FontRun {
    TTF_Font* font;
    std::string text;
};
std::vector<FontRun> fontRuns(const std::string& line, TTF_Font* primary, TTF_Font* fallback) {
    std::vector<FontRun> runs;
    for (size_t i = 0; i < line.size();) {
        size_t start = i;
        uint32_t cp = nextCodePoint(line, i);
        // Keep to the current run's font while it has the character, so
        // spaces and punctuation do not split a word's run.
        TTF_Font* font = primary;
        if (!runs.empty() && TTF_GlyphIsProvided32(runs.back().font, cp)) {
            font = runs.back().font;
        } else if (!TTF_GlyphIsProvided32(primary, cp) && fallback && TTF_GlyphIsProvided32(fallback, cp)) {
            font = fallback;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back(FontRun{font, {}});
        runs.back().text.append(line, start, i - start);
    }
    return runs;
}

// Lines at '\n' and, with a wrap width in pixels, wherever scene/TextWrap breaks.
std::vector<std::string> layOutLines(const std::string& utf8, TTF_Font* primary, TTF_Font* fallback, int wrapPixels) {
    auto measure = [&](const std::string& line) {
        int total = 0;
        for (const FontRun& r : fontRuns(line, primary, fallback)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
        }
        return static_cast<float>(total);
    };
    return wrapLines(utf8, static_cast<float>(wrapPixels), measure);
}

// Renders text white with the primary font, taking each character the
// primary lacks from the fallback; lines aligned within the block.
SDL_Surface* renderText(const std::string& utf8, TTF_Font* primary, TTF_Font* fallback, HAlign align, SDL_Color color,
                        const SDL_Color* background, int wrapPixels) {
    struct Run {
        TTF_Font* font;
        std::string text;
        SDL_Surface* surface = nullptr;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0, ascent = 0, height = 0;
    };
    std::vector<Line> lines;
    for (const std::string& text : layOutLines(utf8, primary, fallback, wrapPixels)) {
        lines.emplace_back();
        for (FontRun& r : fontRuns(text, primary, fallback)) lines.back().runs.push_back(Run{r.font, std::move(r.text)});
    }
    int width = 0, height = 0;
    bool ok = true;
    for (Line& line : lines) {
        line.ascent = TTF_FontAscent(primary);
        int descent = -TTF_FontDescent(primary), skip = TTF_FontLineSkip(primary);
        for (Run& r : line.runs) {
            r.surface = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), color);
            if (!r.surface) {
                ok = false;
                continue;
            }
            line.width += r.surface->w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(r.font));
            descent = std::max(descent, -TTF_FontDescent(r.font));
            skip = std::max(skip, TTF_FontLineSkip(r.font));
        }
        line.height = std::max(skip, line.ascent + descent);
        width = std::max(width, line.width);
        height += line.height;
    }
    SDL_Surface* out = nullptr;
    if (ok && width > 0 && height > 0) out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) SDL_FillRect(out, nullptr, background ? SDL_MapRGBA(out->format, background->r, background->g, background->b, 255) : 0);
    int top = 0;
    for (Line& line : lines) {
        int x = align == HAlign::Left ? 0 : align == HAlign::Center ? (width - line.width) / 2 : width - line.width;
        for (Run& r : line.runs) {
            if (!r.surface) continue;
            if (out) {
                SDL_SetSurfaceBlendMode(r.surface, background ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_Rect at{x, top + line.ascent - TTF_FontAscent(r.font), r.surface->w, r.surface->h};
                SDL_BlitSurface(r.surface, nullptr, out, &at);
            }
            x += r.surface->w;
            SDL_FreeSurface(r.surface);
        }
        top += line.height;
    }
    return out;
}

uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color4 modulate(Color4 c, Color4 tint) {
    return Color4{mul8(c.r, tint.r), mul8(c.g, tint.g), mul8(c.b, tint.b), mul8(c.a, tint.a)};
}

SDL_Color sdlColor(Color4 c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

SDL_FPoint toPixel(const Affine& t, float x, float y) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_FPoint{p.x, p.y};
}

bool axisAligned(const Affine& t) { return t.b == 0 && t.c == 0; }

}  // namespace

// [SECTION] Set-up and frames

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer) {
    // PNG support is what the pictures need; other formats come for free.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    attachTarget(target);
}

SdlCanvas::~SdlCanvas() {
    clearCaches();
    attachTarget(nullptr);
}

void SdlCanvas::clearCaches() {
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
    textScale_ = std::fabs(designToScreen.d) > 0 ? std::fabs(designToScreen.d) : 1;
    ++frame_;
    coveredRows_.assign(static_cast<size_t>(std::max(0, outputH_)), 0);
    anyRowCovered_ = false;
    trimTexts();
    trimPieces();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    blend_ = -1;
}

void SdlCanvas::clearIfPending() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    blend_ = 0;
    if (!anyRowCovered_) {
        SDL_RenderClear(renderer_);  // it ignores the clip rectangle
        return;
    }
    // Only the rows no opaque piece has covered, whatever is clipped now.
    SDL_RenderSetClipRect(renderer_, nullptr);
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
    applyClip();
}

bool SdlCanvas::coversRows(int x0, int x1, int y0, int y1) {
    if (!clearPending_ || !clips_.empty() || x0 > 0 || x1 < outputW_) return false;
    for (int y = std::max(0, y0); y < std::min(outputH_, y1); ++y) coveredRows_[y] = 1;
    anyRowCovered_ = true;
    return true;
}

void SdlCanvas::endFrame() {
    if (recording_) replayCalls();
    clearIfPending();
    if (!clips_.empty()) {
        logLine("render: %zu clip(s) left pushed at the end of a frame", clips_.size());
        clips_.clear();
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlCanvas::setDefaultFontPath(const std::string& path) {
    Fonts& f = Fonts::shared();
    f.closeAll();
    f.defaultPath = path;
}

const std::string& SdlCanvas::defaultFontPath() { return Fonts::shared().defaultPath; }

void SdlCanvas::setFallbackFontPath(const std::string& path) {
    Fonts& f = Fonts::shared();
    f.closeAll();
    f.fallbackPath = path;
}

const std::string& SdlCanvas::fallbackFontPath() { return Fonts::shared().fallbackPath; }

Color4 SdlCanvas::standInColor(const std::string& name) {
    // Hue from the hash, soft saturation and brightness so the name reads.
    uint32_t h = fnv1a(name);
    float hue = static_cast<float>(h % 360);
    float s = 0.35f + static_cast<float>((h >> 9) % 30) / 100.0f;
    float v = 0.70f + static_cast<float>((h >> 17) % 25) / 100.0f;
    float c = v * s, hp = hue / 60.0f, x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
    return Color4{to8(r), to8(g), to8(b), 255};
}

// [SECTION] Texts

const SdlCanvas::Text* SdlCanvas::text(const std::string& utf8, const std::string& font, int pixelSize,
                                       HAlign align, Color4 rgb, Color4 background, int wrapPixels) {
    if (utf8.empty()) return nullptr;
    bool opaque = background.a == 255;
    uint64_t packed = (uint64_t(rgb.r) << 16) | (uint64_t(rgb.g) << 8) | rgb.b;
    if (opaque)
        packed |= (uint64_t(1) << 48) | (uint64_t(background.r) << 40) | (uint64_t(background.g) << 32) |
                  (uint64_t(background.b) << 24);
    TextKey key{font, pixelSize, static_cast<int>(align), wrapPixels, packed, utf8};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    Fonts& fonts = Fonts::shared();
    TTF_Font* primary = fonts.get(font, pixelSize);
    TTF_Font* fallback = fonts.fallback(pixelSize);
    if (!primary) std::swap(primary, fallback);
    if (!primary) return nullptr;  // not cached: boxes are drawn, and a font set later is picked up
    Text& t = texts_[key];
    t.lastUsed = frame_;
    SDL_Color bg{background.r, background.g, background.b, 255};
    SDL_Surface* surface = renderText(utf8, primary, fallback == primary ? nullptr : fallback, align,
                                      SDL_Color{rgb.r, rgb.g, rgb.b, 255}, opaque ? &bg : nullptr, wrapPixels);
    if (!surface) {
        // Text the fonts cannot lay out: nothing is drawn, logged once (it stays cached as empty).
        logLine("render: cannot render text \"%s\" (%s)", utf8.c_str(), TTF_GetError());
        return nullptr;
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    SDL_FreeSurface(surface);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return &t;
}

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
    int want = blend ? 1 : 0;
    if (blend_ == want) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    blend_ = want;
}

void SdlCanvas::texturedQuad(SDL_Texture* texture, int texW, int texH, const Rect& source, bool rotated,
                             const Rect& quad, const Affine& world, Color4 tint, bool flipX, bool flipY) {
    if (tint.a == 0 || texW <= 0 || texH <= 0) return;
    Rect src = source;
    if (src.size.width <= 0 || src.size.height <= 0) {
        src = Rect(0, 0, static_cast<float>(texW), static_cast<float>(texH));
        rotated = false;
    }
    // The output's y runs down, so an upright quad has d < 0 here.
    bool mirrorX = flipX != (world.a < 0);
    bool mirrorY = flipY != (world.d > 0);
    if (axisAligned(world) && !rotated && !mirrorX && !mirrorY) {
        // flipX on a mirrored transform (or flipY on an upside-down one)
        // cancel out: an unmirrored copy into the normalised rectangle.
        SDL_FPoint p0 = toPixel(world, quad.minX(), quad.maxY());
        SDL_FPoint p1 = toPixel(world, quad.maxX(), quad.minY());
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        SDL_Rect srcPx{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                       static_cast<int>(std::lround(src.size.width)), static_cast<int>(std::lround(src.size.height))};
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopyF(renderer_, texture, &srcPx, &dst);
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    auto texCoord = [&](float u, float v) {
        if (flipX) u = 1 - u;
        if (flipY) v = 1 - v;
        float x, y;
        if (rotated) {  // stored turned a quarter clockwise: upright top-left is stored top-right
            x = src.origin.x + (1 - v) * src.size.height;
            y = src.origin.y + u * src.size.width;
        } else {
            x = src.origin.x + u * src.size.width;
            y = src.origin.y + v * src.size.height;
        }
        return SDL_FPoint{x / texW, y / texH};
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

void SdlCanvas::outline(const Rect& quad, const Affine& world, Color4 color) {
    if (color.a == 0) return;
    setBlend(color.a < 255);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // Inset half a pixel so the line lies inside the box it outlines.
    SDL_FPoint pts[5] = {toPixel(world, quad.minX(), quad.minY()), toPixel(world, quad.maxX(), quad.minY()),
                         toPixel(world, quad.maxX(), quad.maxY()), toPixel(world, quad.minX(), quad.maxY()),
                         toPixel(world, quad.minX(), quad.minY())};
    if (axisAligned(world)) {
        float x0 = std::min(pts[0].x, pts[2].x), x1 = std::max(pts[0].x, pts[2].x) - 1;
        float y0 = std::min(pts[0].y, pts[2].y), y1 = std::max(pts[0].y, pts[2].y) - 1;
        SDL_FPoint box[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        SDL_RenderDrawLinesF(renderer_, box, 5);
        return;
    }
    SDL_RenderDrawLinesF(renderer_, pts, 5);
}

// [SECTION] Canvas calls

void SdlCanvas::fillRect(const Rect& quad, const Affine& world, Color4 color) {
    if (recording_) return record(Call(Call::Fill, {}, quad, world, color));
    if (color.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    if (axisAligned(world)) {
        SDL_FPoint p0 = toPixel(world, quad.minX(), quad.maxY());
        SDL_FPoint p1 = toPixel(world, quad.maxX(), quad.minY());
        SDL_FRect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        bool coversAll = color.a == 255 && clips_.empty() && r.x <= 0 && r.y <= 0 && r.x + r.w >= outputW_ &&
                         r.y + r.h >= outputH_;
        if (coversAll) clearPending_ = false;  // this fill is the clear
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
    if (recording_) return record(Call(Call::Image, image, quad, world, tint, flipX, flipY));
    if (tint.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    Picture& p = picture(image.file);
    if (!p.pixels) {
        clearIfPending();
        drawStandIn(image, quad, world, tint);
        return;
    }
    if (copyPiece(image.file, p, image.source, image.rotated, quad, world, tint, flipX, flipY)) return;
    clearIfPending();
    // Geometry samples the piece upright (a piece stored turned is cut out once).
    const Piece& up = piece(image.file, p, image.source, image.rotated, 0);
    SDL_Texture* texture = textureFor(p, up);
    if (!texture || up.cw == 0) return;
    SDL_SetTextureBlendMode(texture, up.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int texW = up.ownsTexture ? up.w : p.width, texH = up.ownsTexture ? up.h : p.height;
    texturedQuad(texture, texW, texH, Rect(up.x, up.y, up.w, up.h), false, quad, world, tint, flipX, flipY);
}

void SdlCanvas::drawStandIn(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint) {
    const std::string& name = image.name.empty() ? image.file : image.name;
    Color4 fill = modulate(standInColor(name), tint);
    Color4 edge = Color4{static_cast<uint8_t>(fill.r * 11 / 20), static_cast<uint8_t>(fill.g * 11 / 20),
                         static_cast<uint8_t>(fill.b * 11 / 20), fill.a};
    fillRect(quad, world, fill);
    outline(quad, world, edge);
    if (name.empty()) return;
    // Upright, unscaled, on the box's centre: see the header.
    float across = quad.size.width * std::sqrt(world.a * world.a + world.b * world.b) - 4;
    int pixelSize = static_cast<int>(std::lround(kStandInTextSize * textScale_));
    const Text* t = text(name, "", pixelSize, HAlign::Center, Color4{edge.r, edge.g, edge.b, 255});
    if (t && t->width > across) {
        pixelSize = static_cast<int>(pixelSize * across / t->width);
        t = pixelSize >= kSmallestNamePixels ? text(name, "", pixelSize, HAlign::Center, Color4{edge.r, edge.g, edge.b, 255})
                                             : nullptr;
    }
    if (!t) return;
    SDL_FPoint centre = toPixel(world, quad.midX(), quad.midY());
    SDL_FRect dst{std::round(centre.x - t->width / 2.0f), std::round(centre.y - t->height / 2.0f),
                  static_cast<float>(t->width), static_cast<float>(t->height)};
    // On an opaque upright box that holds it, the name is a plain copy of
    // text on the box's colour.
    float tall = quad.size.height * std::fabs(world.d);
    if (axisAligned(world) && fill.a == 255 && t->height <= tall - 2) {
        if (const Text* solid = text(name, "", pixelSize, HAlign::Center, Color4{edge.r, edge.g, edge.b, 255}, fill))
            t = solid;
    }
    SDL_SetTextureColorMod(t->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(t->texture, edge.a);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void SdlCanvas::drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles,
                                   const Affine& world, Color4 tint) {
    if (recording_) return record(Call(Call::Triangles, image, Rect(), world, tint, false, false, triangles));
    if (tint.a == 0 || clippedOut() || triangles.size() < 3) return;
    clearIfPending();
    size_t count = triangles.size() - triangles.size() % 3;
    Picture& p = picture(image.file);
    // Sampled upright: a piece stored turned is cut out once.
    const Piece* up = p.pixels ? &piece(image.file, p, image.source, image.rotated, 0) : nullptr;
    SDL_Texture* texture = up && up->drawable ? textureFor(p, *up) : nullptr;
    int texW = up && up->ownsTexture ? up->w : p.width, texH = up && up->ownsTexture ? up->h : p.height;
    std::vector<SDL_Vertex> v(count);
    SDL_Color c = sdlColor(texture ? tint : modulate(standInColor(image.name.empty() ? image.file : image.name), tint));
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
        setBlend(c.a < 255);
    }
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(count), nullptr, 0);
}

void SdlCanvas::drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                         Color4 color) {
    if (recording_) return record(Call(Call::Text, {}, box, world, color, false, false, {}, utf8, style));
    if (utf8.empty() || color.a == 0 || clippedOut() || style.size <= 0) return;
    clearIfPending();
    int pixelSize = std::max(1, static_cast<int>(std::lround(style.size * textScale_)));
    int wrapPixels = style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(style.wrapWidth * textScale_))) : 0;
    const Text* t = text(utf8, style.font, pixelSize, style.hAlign, color, Color4{0, 0, 0, 0}, wrapPixels);
    if (!t) {
        drawTextBoxes(utf8, style, box, world, color);
        return;
    }
    float w = t->width / textScale_, h = t->height / textScale_;
    float x = style.hAlign == HAlign::Left ? box.minX() : style.hAlign == HAlign::Center ? box.midX() - w / 2 : box.maxX() - w;
    float top = style.vAlign == VAlign::Top ? box.maxY() : style.vAlign == VAlign::Center ? box.midY() + h / 2 : box.minY() + h;
    texturedQuad(t->texture, t->width, t->height, Rect(), false, Rect(x, top - h, w, h), world,
                 Color4{255, 255, 255, color.a}, false, false);
}

void SdlCanvas::drawTextBoxes(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                              Color4 color) {
    // One box per character: narrow for ASCII, square for the rest; lines
    // wrap as drawn text does.
    auto boxWidth = [&](unsigned char lead) { return lead < 0x80 ? style.size * 0.5f : style.size; };
    auto measure = [&](const std::string& line) {
        float w = 0;
        for (unsigned char ch : line)
            if ((ch & 0xC0) != 0x80) w += boxWidth(ch);
        return w;
    };
    std::vector<std::vector<float>> lines;
    for (const std::string& line : wrapLines(utf8, style.wrapWidth, measure)) {
        lines.emplace_back();
        for (unsigned char ch : line)
            if ((ch & 0xC0) != 0x80) lines.back().push_back(boxWidth(ch));
    }
    float lineH = style.size * 1.2f, blockH = lineH * lines.size();
    float top = style.vAlign == VAlign::Top ? box.maxY() : style.vAlign == VAlign::Center ? box.midY() + blockH / 2 : box.minY() + blockH;
    for (size_t l = 0; l < lines.size(); ++l) {
        float lineW = 0;
        for (float w : lines[l]) lineW += w;
        float x = style.hAlign == HAlign::Left ? box.minX() : style.hAlign == HAlign::Center ? box.midX() - lineW / 2 : box.maxX() - lineW;
        float y = top - lineH * (l + 1) + style.size * 0.1f;
        for (float w : lines[l]) {
            outline(Rect(x + w * 0.1f, y, w * 0.8f, style.size), world, color);
            x += w;
        }
    }
}

// [SECTION] Clipping

void SdlCanvas::pushClip(const Rect& designRect) {
    if (recording_) return record(Call(Call::PushClip, {}, designRect));
    Rect px = transformRect(designRect, designToScreen_);
    PixelClip c;
    int x0 = static_cast<int>(std::lround(px.minX())), x1 = static_cast<int>(std::lround(px.maxX()));
    int y0 = static_cast<int>(std::lround(px.minY())), y1 = static_cast<int>(std::lround(px.maxY()));
    if (!clips_.empty()) {
        const PixelClip& top = clips_.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.x + top.w);
        y1 = std::min(y1, top.y + top.h);
    }
    c.x = x0;
    c.y = y0;
    c.w = std::max(0, x1 - x0);
    c.h = std::max(0, y1 - y0);
    c.empty = c.w == 0 || c.h == 0 || (!clips_.empty() && clips_.back().empty);
    clips_.push_back(c);
    applyClip();
}

void SdlCanvas::popClip() {
    if (recording_) return record(Call(Call::PopClip));
    if (clips_.empty()) {
        logLine("render: popClip without a pushClip; ignored");
        return;
    }
    clips_.pop_back();
    applyClip();
}

// [SECTION] A recorded frame

void SdlCanvas::replayCalls() {
    recording_ = false;
    std::vector<ImagePiece> pieces;
    for (const Call& c : calls_)
        if ((c.kind == Call::Image || c.kind == Call::Triangles) && c.color.a > 0) pieces.push_back(c.image);
    preload(pieces);
    std::vector<Call> calls;
    calls.swap(calls_);
    for (const Call& c : calls) {
        switch (c.kind) {
            case Call::Image: drawImage(c.image, c.rect, c.world, c.color, c.flipX, c.flipY); break;
            case Call::Triangles: drawImageTriangles(c.image, c.triangles, c.world, c.color); break;
            case Call::Fill: fillRect(c.rect, c.world, c.color); break;
            case Call::Text: drawText(c.text, c.style, c.rect, c.world, c.color); break;
            case Call::PushClip: pushClip(c.rect); break;
            case Call::PopClip: popClip(); break;
        }
    }
}

void SdlCanvas::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelClip& c = clips_.back();
    if (c.empty) return;  // nothing is drawn while it is on top
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
