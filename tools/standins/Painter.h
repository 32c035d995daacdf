// Painter: the stand-in generator's small drawing surface.
//
// For: drawing a stand-in look once, at build time, into an RGBA picture.
// Owns: a premultiplied float buffer at kSupersample times the picture's
// size (edges come out smooth when it is averaged down) and the fonts it
// opened. Depends on: SDL2 (surfaces), SDL2_ttf (words).
// Decisions: shapes are "inside" tests run over their bounding box, one per
// sub-pixel; simple and exact enough for pictures drawn once. Coordinates are
// the picture's pixels, origin top left, y down. Text is fitted into a box
// (shrunk until it fits, never grown past the box's height) and drawn with a
// dark outline so it reads on any colour.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct SDL_Surface;

namespace standins {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight alpha
    Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Rgba scaled(float f) const { return {r * f, g * f, b * f, a}; }
    Rgba mixed(const Rgba& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
};

struct Pt {
    float x = 0, y = 0;
};

// Where a text call put ink: the smallest box around its glyphs (picture
// pixels, origin top left), outline excluded.
struct InkBox {
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

class Painter {
public:
    static constexpr int kSupersample = 2;
    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Any shape given by an inside test over a bounding box (picture pixels).
    template <typename Inside>
    void fill(float x0, float y0, float x1, float y1, Inside inside, Rgba c) {
        const float k = kSupersample;
        int sx0 = std::max(0, static_cast<int>(std::floor(x0 * k))), sy0 = std::max(0, static_cast<int>(std::floor(y0 * k)));
        int sx1 = std::min(sw_, static_cast<int>(std::ceil(x1 * k))), sy1 = std::min(sh_, static_cast<int>(std::ceil(y1 * k)));
        for (int sy = sy0; sy < sy1; ++sy)
            for (int sx = sx0; sx < sx1; ++sx)
                if (inside((static_cast<float>(sx) + 0.5f) / k, (static_cast<float>(sy) + 0.5f) / k)) blend(sx, sy, c);
    }
    void rect(float x, float y, float w, float h, Rgba c);
    void roundRect(float x, float y, float w, float h, float radius, Rgba c);
    // A rounded frame `thickness` wide inside the rectangle; its middle untouched.
    void roundFrame(float x, float y, float w, float h, float radius, float thickness, Rgba c);
    void ellipse(float cx, float cy, float rx, float ry, Rgba c);
    void ring(float cx, float cy, float r, float thickness, Rgba c);
    void polygon(const std::vector<Pt>& points, Rgba c);
    void line(Pt a, Pt b, float width, Rgba c);
    // A star of `points` tips between radii inner and outer.
    void star(float cx, float cy, float inner, float outer, int points, float turn, Rgba c);
    // Words fitted into the box, centred, no larger than `maxSize` (a
    // fittedSize; 0: no cap); false when there is no font.
    bool text(const std::string& utf8, float x, float y, float w, float h, Rgba c, Rgba outline,
              bool bold = true, int maxSize = 0);
    // The font size text() would use for these words in a box w x h; 0
    // without a font. Lines drawn at their smallest share one size.
    int fittedSize(const std::string& utf8, float w, float h, bool bold = true) const;
    // How wide these words come out at a fittedSize (picture pixels); 0 without a font.
    float textWidth(const std::string& utf8, int size, bool bold = true) const;
    // Every text drawn so far, in order: what a layout check needs to know
    // of a picture that carries words.
    const std::vector<InkBox>& inkBoxes() const { return inkBoxes_; }

    // Words stretched to fill the box with their ink (not their line
    // height), for glyph sheets whose cells a label reads whole; `weight`
    // thickens each stroke by that many pixels on either side (small cells
    // otherwise squeeze a stroke to a hairline).
    bool glyphs(const std::string& utf8, float x, float y, float w, float h, Rgba c, Rgba outline, float weight = 0);

    // The picture, averaged down (RGBA32); the caller frees it.
    SDL_Surface* surface() const;

    // The fonts every painter uses; set once by the generator.
    static void setFonts(const std::string& bold, const std::string& regular);
    static void closeFonts();

private:
    void blend(int sx, int sy, Rgba c) {
        float* p = &px_[(static_cast<size_t>(sy) * static_cast<size_t>(sw_) + static_cast<size_t>(sx)) * 4];
        const float a = c.a, keep = 1 - a;
        p[0] = c.r * a + p[0] * keep;
        p[1] = c.g * a + p[1] * keep;
        p[2] = c.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    }
    void blitText(SDL_Surface* s, int x, int y, Rgba c);
    void recordInk(SDL_Surface* s, int ox, int oy, const std::string& utf8);

    int width_, height_, sw_, sh_;
    std::vector<float> px_;  // premultiplied rgba, sw_ x sh_
    std::vector<InkBox> inkBoxes_;
};

}  // namespace standins
