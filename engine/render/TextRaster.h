// TextRaster: a text rendered into pixels, once, for whichever canvas draws
// it (the headless canvas composites them, the window canvas makes a
// texture of them).
//
// Owns: the fonts, shared by every canvas (a font does not depend on a
// renderer), and the default and fallback font paths. The pixels of a
// rendered text belong to the caller.
// Depends on: SDL2_ttf, scene/TextWrap (line breaks), scene/TextBlock (each
// line's start), scene/Utf8 (the one decoder), core/FileUtils (named
// fonts), base/Log.
// Decisions:
// - Pixels are premultiplied ARGB8888, rows from the top, in the text's own
//   colour: a canvas applies only the opacity when drawing (a
//   colour-modulated copy is several times slower in software than a plain
//   one).
// - An empty font name means the default font (BOATRACE_FONT_PATH, the CJK
//   one). A named font is looked up as an asset; one that is not there falls
//   back to the default (logged once). Characters the font lacks (the CJK
//   font has no Latin letters) come from a fallback font
//   (BOATRACE_FALLBACK_FONT_PATH, DejaVu Sans), run by run on one baseline.
// - Lines split at '\n' and, with a wrap width, wherever scene/TextWrap
//   breaks them at that width measured with the fonts; each line starts
//   where scene/TextBlock's lineStart says, in whole pixels.
// - With a background (alpha 255) the text is drawn on that colour: an
//   opaque block a canvas copies without blending.
// - With neither font the text is one outlined box per character (narrow
//   for ASCII, square for the rest), laid out and wrapped as text is.
// - Setting a font path counts a generation: a canvas that keeps rendered
//   texts drops them when it changes, so a font set later is picked up.
#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/Geometry.h"
#include "scene/Canvas.h"

namespace engine {

// What to render: one text at one pixel size, in one colour.
struct TextRequest {
    std::string text;                  // UTF-8
    std::string font;                  // "" = the default font
    int pixelSize = 20;
    HAlign align = HAlign::Left;       // of each line within the block
    Color4 color{255, 255, 255, 255};  // its alpha is ignored
    Color4 background{0, 0, 0, 0};     // alpha 255: drawn on this colour; else clear around the text
    int wrapPixels = 0;                // > 0: lines wrap to this width

    // A label's text as drawn at `pixelsPerPoint` output pixels per design
    // point: its size rounded, its wrap width cut to whole pixels.
    static TextRequest forStyle(const std::string& utf8, const TextStyle& style, Color4 color, float pixelsPerPoint);

    bool opaque() const { return background.a == 255; }
    // Orders requests for a cache (the colours' alpha aside).
    std::tuple<const std::string&, int, int, int, uint32_t, uint32_t, const std::string&> key() const {
        uint32_t rgb = (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
        uint32_t bg = opaque() ? (1u << 24) | (uint32_t(background.r) << 16) | (uint32_t(background.g) << 8) |
                                     background.b
                               : 0;
        return {font, pixelSize, static_cast<int>(align), wrapPixels, rgb, bg, text};
    }
    bool operator<(const TextRequest& o) const { return key() < o.key(); }
};

struct TextPixels {
    enum class Outcome {
        Drawn,  // the pixels hold the text
        Boxes,  // neither font opens: the pixels hold a box per character
        Failed, // nothing to draw: empty, or the fonts cannot lay it out (logged)
    };
    Outcome outcome = Outcome::Failed;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB8888, width per row
};

// How many rendered texts a canvas keeps: past kTextsKept, those not drawn
// in the last kTextFramesKept frames go, so a changing score does not grow
// the cache without end.
constexpr size_t kTextsKept = 256;
constexpr uint64_t kTextFramesKept = 2;

class TextRaster {
public:
    static TextPixels render(const TextRequest& request);

    // The font used when a style names none; "" or a missing file leaves
    // text without a font (drawn as boxes).
    static void setDefaultFontPath(const std::string& path);
    static const std::string& defaultFontPath();
    // Where characters the font lacks are taken from (Latin letters: the CJK
    // font has none). "" for none.
    static void setFallbackFontPath(const std::string& path);
    static const std::string& fallbackFontPath();
    // Goes up each time a font path is set.
    static unsigned fontGeneration();
};

}  // namespace engine
