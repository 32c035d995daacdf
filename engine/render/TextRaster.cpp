// Index: fonts (shared) / runs and lines / rendering (and boxes without a font).
#include "render/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <SDL.h>
#include <SDL_ttf.h>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "scene/TextBlock.h"
#include "scene/TextWrap.h"
#include "render/Premultiplied.h"
#include "scene/Utf8.h"

#ifndef BOATRACE_FONT_PATH
// Turns a text request into a block of pixels in three stages: choose fonts, lay the text out in
// lines and single-font runs, then paint those runs into one buffer. Fonts open on first need, one
// per path and pixel size, and stay in a shared store until a path setter closes them all.
// TextRaster::render drives the stages, and the same run splitting serves both measuring and
// painting, so wrapping agrees with what is drawn. If neither the requested nor the fallback font
// opens, outlined boxes are laid out instead. Path setters must not run while a render still holds
// font pointers.
#define BOATRACE_FONT_PATH ""
#endif
// The CJK font has no Latin letters; they come from here.
#ifndef BOATRACE_FALLBACK_FONT_PATH
#define BOATRACE_FALLBACK_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

// [SECTION] Fonts (shared)

struct Fonts {
    std::string defaultPath = BOATRACE_FONT_PATH;
    std::string fallbackPath = BOATRACE_FALLBACK_FONT_PATH;
    // Keyed by path and pixel size, because a TTF_Font is opened at one size: the same file at 20
    // and 30 pixels is two entries.
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> failed;    // paths that did not open (logged once)
    std::set<std::string> fellBack;  // named fonts not found (logged once)
    bool ttfReady = false;
    bool ttfFailed = false;
    // Raised by both path setters; WindowCanvas::beginFrame compares it with its own copy to
    // notice a change.
    unsigned generation = 0;

    static Fonts& shared() {
        static Fonts f;
        return f;
    }

    // Starts the library on first need. A failure is remembered, so later calls return at once and
    // the message is logged a single time. If SDL_ttf is already running, it is used as it is.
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
        // insert().second is true just for a name not yet in the set, which keeps a label drawn
        // every frame from logging every frame.
        if (fellBack.insert(name).second) logLine("render: font %s not found; using the default font", name.c_str());
        return defaultPath;
    }

    // Returns a pointer the store owns; callers must not close it. Null means an empty path, no
    // font library or a file that did not open.
    TTF_Font* openPath(const std::string& path, int pixelSize) {
        if (path.empty() || !init()) return nullptr;
        auto key = std::make_pair(path, pixelSize);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        // Failure is recorded per path, not per size: once a file fails at 20 pixels it is not
        // tried at 30 until closeAll. Sizes that opened earlier are still served, because the open
        // map is searched first.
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

    // Makes every TTF_Font pointer handed out so far invalid. Emptying the two sets as well lets a
    // path that failed be tried again, and lets its warning be logged again.
    void closeAll() {
        for (auto& [key, f] : open) TTF_CloseFont(f);
        open.clear();
        failed.clear();
        fellBack.clear();
    }
};

// [SECTION] Runs and lines

// One line split into runs of one font: the primary, and the fallback for
// each character the primary lacks.
struct FontRun {
    TTF_Font* font;
    std::string text;
};

// Decodes one character at a time but copies the original bytes, so the runs joined together give
// back the line exactly. An empty line gives no runs.
std::vector<FontRun> fontRuns(const std::string& line, TTF_Font* primary, TTF_Font* fallback) {
    std::vector<FontRun> runs;
    for (size_t i = 0; i < line.size();) {
        size_t start = i;
        // Moves i past the character; the loop header has no step of its own, and start to i is
        // then the byte range to copy.
        char32_t cp = utf8::next(line, i);
        // Keep to the current run's font while it has the character, so
        // spaces and punctuation do not split a word's run.
        TTF_Font* font = primary;
        if (!runs.empty() && TTF_GlyphIsProvided32(runs.back().font, cp)) {
            font = runs.back().font;
        } else if (!TTF_GlyphIsProvided32(primary, cp) && fallback && TTF_GlyphIsProvided32(fallback, cp)) {
            // Chosen only when the fallback really has the character. One that both fonts lack
            // stays with the primary, which draws its missing-glyph mark.
            font = fallback;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back(FontRun{font, {}});
        runs.back().text.append(line, start, i - start);
    }
    return runs;
}

// Lines at '\n' and, with a wrap width in pixels, wherever scene/TextWrap breaks.
std::vector<std::string> layOutLines(const std::string& text, TTF_Font* primary, TTF_Font* fallback,
                                     int wrapPixels) {
    // Sums the widths of the same runs that renderRuns will paint, since measuring with the
    // primary alone would misjudge lines that mix fonts. A run that cannot be measured counts as
    // zero.
    auto measure = [&](const std::string& line) {
        int total = 0;
        for (const FontRun& r : fontRuns(line, primary, fallback)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
        }
        return static_cast<float>(total);
    };
    return wrapLines(text, static_cast<float>(wrapPixels), measure);
}

// [SECTION] Rendering

uint32_t over(uint32_t argb, uint32_t below) {
    uint32_t a = argb >> 24;
    // The two weights add up to 255, so a channel cannot pass 255, and the 127 rounds to nearest.
    // With alpha 128, ink 255 over 0 gives (32640 + 127) / 255 = 128.
    auto mix = [a](uint32_t s, uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) out |= mix((argb >> shift) & 255, (below >> shift) & 255) << shift;
    return out;
}

// Puts a run's straight ARGB8888 pixels at (x, y) of the text's pixels:
// premultiplied over clear, or blended over the opaque background.
void place(const SDL_Surface* run, int x, int y, bool onBackground, TextPixels& out) {
    for (int ry = 0; ry < run->h; ++ry) {
        int oy = y + ry;
        if (oy < 0 || oy >= out.height) continue;
        // Rows are found through pitch in bytes, because SDL may pad a row beyond its width in
        // pixels.
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(run->pixels) + ry * run->pitch);
        uint32_t* to = out.pixels.data() + static_cast<size_t>(oy) * out.width;
        for (int rx = 0; rx < run->w; ++rx) {
            int ox = x + rx;
            if (ox < 0 || ox >= out.width) continue;
            to[ox] = onBackground ? over(from[rx], to[ox]) : premultiply(from[rx]);
        }
    }
}

// The font is kept beside its pixels because its ascent is needed to set the run on the line's
// baseline. The surface is freed by TextRaster::render after placing.
struct Run {
    TTF_Font* font;
    SDL_Surface* surface = nullptr;  // straight ARGB8888
};
struct Line {
    std::vector<Run> runs;
    int width = 0, ascent = 0, height = 0;
};

// Renders each run of each line; false when one cannot be rendered.
bool renderRuns(const TextRequest& rq, TTF_Font* primary, TTF_Font* fallback, std::vector<Line>& lines) {
    // Full alpha, so that a pixel's alpha is the glyph's coverage alone; opacity is left to the
    // canvas.
    SDL_Color ink{rq.color.r, rq.color.g, rq.color.b, 255};
    bool ok = true;
    for (const std::string& text : layOutLines(rq.text, primary, fallback, rq.wrapPixels)) {
        Line& line = lines.emplace_back();
        // Starting from the primary's measures gives an empty line, which has no runs, its normal
        // height.
        line.ascent = TTF_FontAscent(primary);
        // SDL_ttf reports descent as a negative number; it is negated to be a distance below the
        // baseline.
        int descent = -TTF_FontDescent(primary), skip = TTF_FontLineSkip(primary);
        for (const FontRun& r : fontRuns(text, primary, fallback)) {
            SDL_Surface* rendered = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), ink);
            SDL_Surface* argb = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (rendered) SDL_FreeSurface(rendered);
            if (!argb) {
                // Carries on with the other runs; the caller discards the whole text but still has
                // to free the surfaces collected here.
                ok = false;
                continue;
            }
            line.runs.push_back(Run{r.font, argb});
            line.width += argb->w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(r.font));
            descent = std::max(descent, -TTF_FontDescent(r.font));
            skip = std::max(skip, TTF_FontLineSkip(r.font));
        }
        // Tall enough for the deepest mix of fonts. Ascents 18 and 19 with descents 5 and 4 need
        // 19 + 5 = 24 pixels, even if both fonts ask for a line skip of 22.
        line.height = std::max(skip, line.ascent + descent);
    }
    return ok;
}

// One outlined box per character, each line a box high and a fifth more.
TextPixels boxes(const TextRequest& rq) {
    const float size = static_cast<float>(rq.pixelSize);
    auto boxWidth = [size](char32_t c) { return c < 0x80 ? size * 0.5f : size; };
    auto measure = [&](const std::string& line) {
        float w = 0;
        for (char32_t c : utf8::decode(line)) w += boxWidth(c);
        return w;
    };
    std::vector<std::string> lines = wrapLines(rq.text, static_cast<float>(rq.wrapPixels), measure);
    // At size 20 a line is 24 pixels high and its boxes cover rows 2 to 21, which leaves two clear
    // rows above and below.
    const int lineH = static_cast<int>(std::lround(size * 1.2f));
    float blockW = 0;
    for (const std::string& line : lines) blockW = std::max(blockW, measure(line));
    TextPixels out;
    out.outcome = TextPixels::Outcome::Boxes;
    out.width = static_cast<int>(std::ceil(blockW));
    out.height = lineH * static_cast<int>(lines.size());
    // Text with no width, such as a lone line break, returns the default result, whose outcome is
    // Failed.
    if (out.width <= 0 || out.height <= 0) return TextPixels{};
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    const uint32_t ink = 0xFF000000u | (uint32_t(rq.color.r) << 16) | (uint32_t(rq.color.g) << 8) | rq.color.b;
    // The bounds check covers box edges that rounding or alignment puts just outside the block.
    auto dot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < out.width && y < out.height) out.pixels[static_cast<size_t>(y) * out.width + x] = ink;
    };
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = lineStart(rq.align, blockW, measure(lines[l]));
        int y0 = static_cast<int>(l) * lineH + static_cast<int>(std::lround(size * 0.1f));
        int y1 = y0 + rq.pixelSize - 1;
        for (char32_t c : utf8::decode(lines[l])) {
            float w = boxWidth(c);
            // Leaves a tenth of the cell clear on each side: a 20-pixel cell starting at 0 has its
            // sides at columns 2 and 17, a 10-pixel one at 1 and 8.
            int x0 = static_cast<int>(std::lround(x + w * 0.1f)), x1 = static_cast<int>(std::lround(x + w * 0.9f)) - 1;
            for (int px = x0; px <= x1; ++px) dot(px, y0), dot(px, y1);
            for (int py = y0; py <= y1; ++py) dot(x0, py), dot(x1, py);
            x += w;
        }
    }
    return out;
}

}  // namespace

TextPixels TextRaster::render(const TextRequest& rq) {
    TextPixels out;
    if (rq.text.empty()) return out;
    Fonts& fonts = Fonts::shared();
    TTF_Font* primary = fonts.get(rq.font, rq.pixelSize);
    TTF_Font* fallback = fonts.fallback(rq.pixelSize);
    // Without the primary, the fallback takes over its role for measures and glyphs alike, and the
    // fallback slot becomes null.
    if (!primary) std::swap(primary, fallback);
    if (!primary) return boxes(rq);
    // Equal paths at one size give the same cached pointer, so a second lookup in it could find
    // nothing new.
    if (fallback == primary) fallback = nullptr;
    std::vector<Line> lines;
    bool ok = renderRuns(rq, primary, fallback, lines);
    for (const Line& line : lines) {
        out.width = std::max(out.width, line.width);
        out.height += line.height;
    }
    // One run that failed rejects the whole text, so a caller gets no partly drawn line.
    if (ok && out.width > 0 && out.height > 0) {
        out.outcome = TextPixels::Outcome::Drawn;
        const Color4 bg = rq.background;
        uint32_t fill = rq.opaque() ? 0xFF000000u | (uint32_t(bg.r) << 16) | (uint32_t(bg.g) << 8) | bg.b : 0;
        out.pixels.assign(static_cast<size_t>(out.width) * out.height, fill);
    } else {
        logLine("render: cannot render text \"%s\" (%s)", rq.text.c_str(), TTF_GetError());
        out.width = out.height = 0;
    }
    int top = 0;
    for (Line& line : lines) {
        auto x = static_cast<int>(lineStart(rq.align, static_cast<float>(out.width), static_cast<float>(line.width)));
        for (Run& r : line.runs) {
            // The loop runs for a failed text too, without placing anything, because each surface
            // must still be freed.
            if (out.outcome == TextPixels::Outcome::Drawn)
                place(r.surface, x, top + line.ascent - TTF_FontAscent(r.font), rq.opaque(), out);
            // The width is read before the surface is freed on the next line.
            x += r.surface->w;
            SDL_FreeSurface(r.surface);
        }
        top += line.height;
    }
    return out;
}

TextRequest TextRequest::forStyle(const std::string& utf8, const TextStyle& style, Color4 color,
                                  float pixelsPerPoint) {
    TextRequest request;
    request.text = utf8;
    request.font = style.font;
    // At 1.5 pixels per point, size 20 becomes 30. The floor of 1 keeps tiny styles from asking
    // for a zero-size font.
    request.pixelSize = std::max(1, static_cast<int>(std::lround(style.size * pixelsPerPoint)));
    request.align = style.hAlign;
    request.color = color;
    // A positive wrap width stays at least 1, because 0 means no wrapping. At 1.5 pixels per
    // point, 100.5 points become 150 pixels.
    request.wrapPixels =
        style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::floor(style.wrapWidth * pixelsPerPoint))) : 0;
    return request;
}

// Closes the fallback's fonts as well; they reopen on next use. Raising the generation makes the
// window canvas drop texts rendered with the old font.
void TextRaster::setDefaultFontPath(const std::string& path) {
    Fonts& f = Fonts::shared();
    f.closeAll();
    f.defaultPath = path;
    ++f.generation;
}

const std::string& TextRaster::defaultFontPath() { return Fonts::shared().defaultPath; }

void TextRaster::setFallbackFontPath(const std::string& path) {
    Fonts& f = Fonts::shared();
    f.closeAll();
    f.fallbackPath = path;
    ++f.generation;
}

const std::string& TextRaster::fallbackFontPath() { return Fonts::shared().fallbackPath; }

unsigned TextRaster::fontGeneration() { return Fonts::shared().generation; }

}  // namespace engine

