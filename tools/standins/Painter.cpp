/*
 * Draws shapes and words into a float buffer kSupersample times finer than the picture, then
 * averages it down to 8-bit pixels in surface(). Shapes pass an inside test to fill(); words are
 * rendered by SDL_ttf and only their alpha is used, as a mask for the wanted colour. Both end in
 * blend(), which paints over what is there, so call order is stacking order. The font paths and
 * opened fonts are shared by all painters without a lock: setFonts() comes before the first words,
 * closeFonts() after the last.
 */
#include "Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace standins {
namespace {
std::string boldPath, regularPath;
// The key holds weight and size but not the path, so a size already opened keeps its file after
// setFonts() until closeFonts() empties the map.
std::map<std::pair<bool, int>, TTF_Font*>& fonts() {
    static std::map<std::pair<bool, int>, TTF_Font*> f;
    return f;
}
TTF_Font* font(bool bold, int size) {
    auto key = std::make_pair(bold, size);
    auto it = fonts().find(key);
    if (it != fonts().end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), size);
    // A failed open is stored too, as null, so it is not tried again; closeFonts() therefore tests
    // each pointer.
    fonts()[key] = f;
    return f;
}
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// The alpha of a pixel of a locked 32-bit surface.
Uint8 alphaAt(const SDL_Surface* s, int col, int row) {
    Uint8 r, g, b, a;
    // Rows lie pitch bytes apart, which can be more than w * 4, so the row step is made in bytes
    // before the cast to pixels.
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch)[col], s->format,
                &r, &g, &b, &a);
    return a;
}

// The smallest box (first and last column and row) round a locked
// surface's pixels of at least 64 alpha; false when there are none.
bool inkBounds(const SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    // The box starts inside out, so the first inked pixel sets all four sides. With no ink x1
    // stays -1, below x0, and the result is false.
    x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int row = 0; row < s->h; ++row)
        for (int col = 0; col < s->w; ++col) {
            if (alphaAt(s, col, row) < 64) continue;
            x0 = std::min(x0, col), x1 = std::max(x1, col);
            y0 = std::min(y0, row), y1 = std::max(y1, row);
        }
    return x1 >= x0;
}
}  // namespace

void Painter::setFonts(const std::string& bold, const std::string& regular) {
    boldPath = bold;
    regularPath = regular;
}

// Needs SDL_ttf still running, so call it before TTF_Quit(). Clearing the map drops the dead
// pointers, and a later font() opens afresh.
void Painter::closeFonts() {
    for (auto& [key, f] : fonts())
        if (f) TTF_CloseFont(f);
    fonts().clear();
}

Painter::Painter(int width, int height)
    : width_(width), height_(height), sw_(width * kSupersample), sh_(height * kSupersample),
      px_(static_cast<size_t>(sw_) * static_cast<size_t>(sh_) * 4, 0.0f) {}

void Painter::rect(float x, float y, float w, float h, Rgba c) {
    // fill() rounds the box outward to whole sub-pixels: x from 0.3 to 1.2 covers sub-pixels 0 to
    // 2, which is 0 to 1.5 in the picture.
    fill(x, y, x + w, y + h, [](float, float) { return true; }, c);
}

namespace {
// Pulls the point to the nearest spot of the rectangle shrunk by r, then asks whether it lies
// within r of it. In a 10 x 10 box at 0,0 with r 3, (1,1) is pulled to (3,3): 8 <= 9, inside.
// (0.5,0.5) gives 12.5, outside.
bool inRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // A radius over half the shorter side would hand std::clamp a low bound above its high one,
    // which is undefined.
    r = std::min(r, std::min(w, h) / 2);
    float cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    float dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}
}  // namespace

void Painter::roundRect(float x, float y, float w, float h, float radius, Rgba c) {
    fill(x, y, x + w, y + h, [=](float px, float py) { return inRoundRect(px, py, x, y, w, h, radius); }, c);
}

void Painter::roundFrame(float x, float y, float w, float h, float radius, float t, Rgba c) {
    fill(x, y, x + w, y + h,
         [=](float px, float py) {
             // Inside the outer shape but not in the same shape shrunk by t, whose radius shrinks
             // too so the band keeps its width round the corners. Once 2 * t exceeds w or h the
             // inner shape holds no point and the frame fills solid.
             return inRoundRect(px, py, x, y, w, h, radius) &&
                    !inRoundRect(px, py, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0f, radius - t));
         },
         c);
}

void Painter::ellipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    fill(cx - rx, cy - ry, cx + rx, cy + ry,
         [=](float px, float py) {
             float dx = (px - cx) / rx, dy = (py - cy) / ry;
             return dx * dx + dy * dy <= 1;
         },
         c);
}

void Painter::ring(float cx, float cy, float r, float t, Rgba c) {
    fill(cx - r, cy - r, cx + r, cy + r,
         [=](float px, float py) {
             float d = std::hypot(px - cx, py - cy);
             // The band grows inward from r; a t of r or more gives a full disc.
             return d <= r && d >= r - t;
         },
         c);
}

void Painter::polygon(const std::vector<Pt>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Pt& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    fill(x0, y0, x1, y1,
         [&pts](float px, float py) {
             bool in = false;
             // j trails i by one and starts at the last point, so the closing edge is tested as
             // well.
             for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                 const Pt &a = pts[i], &b = pts[j];
                 // Counts the edges crossed by a ray going right; an odd count is inside, so an
                 // area wound round twice stays empty. Level edges fail the first test, which
                 // keeps b.y - a.y from being zero in the division.
                 if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
             }
             return in;
         },
         c);
}

void Painter::line(Pt a, Pt b, float w, Rgba c) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len <= 0) return;
    // Half the width along the line's normal. From (0,0) to (10,0) with w 4 this is (0,2), giving
    // corners at y 2 and -2 and flat ends.
    float nx = -dy / len * w / 2, ny = dx / len * w / 2;
    polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Painter::star(float cx, float cy, float inner, float outer, int points, float turn, Rgba c) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 ? inner : outer;
        // Turns by half a tip's spacing each step, in radians; the quarter turn taken off puts the
        // first tip straight up. With 5 points and turn 0 the angles run -90, -54, -18 degrees and
        // so on, outer and inner by turns.
        float a = turn + static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(points) - static_cast<float>(M_PI) / 2;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, c);
}

void Painter::blitText(SDL_Surface* s, int x, int y, Rgba c) {
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        const Uint32* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col) {
            int sx = x + col, sy = y + row;
            // blend() does not check its indexes, so whatever hangs over the buffer's edge is
            // dropped here.
            if (sx < 0 || sy < 0 || sx >= sw_ || sy >= sh_) continue;
            Uint8 r, g, b, a;
            SDL_GetRGBA(src[col], s->format, &r, &g, &b, &a);
            if (a) blend(sx, sy, c.withAlpha(c.a * static_cast<float>(a) / 255.0f));
        }
    }
    SDL_UnlockSurface(s);
}

int Painter::fittedSize(const std::string& utf8, float w, float h, bool bold) const {
    const int k = kSupersample;
    // Sizes are in sub-pixels: a box 20 high starts at 20 * 2 * 0.8 = 32, then tries 28, 25, 22
    // and on down. If even 4 is too big the loop ends at 3, which is returned unmeasured.
    int size = std::max(4, static_cast<int>(h * static_cast<float>(k) * 0.8f));
    for (; size >= 4; size = size * 9 / 10) {
        TTF_Font* f = font(bold, size);
        if (!f) return 0;
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, utf8.c_str(), &tw, &th);
        if (static_cast<float>(tw) <= w * static_cast<float>(k) && static_cast<float>(th) <= h * static_cast<float>(k) * 1.15f) break;
    }
    return std::max(size, 1);
}

float Painter::textWidth(const std::string& utf8, int size, bool bold) const {
    TTF_Font* f = size > 0 ? font(bold, size) : nullptr;
    int tw = 0, th = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &tw, &th) != 0) return 0;
    return static_cast<float>(tw) / static_cast<float>(kSupersample);
}

bool Painter::text(const std::string& utf8, float x, float y, float w, float h, Rgba c, Rgba outline, bool bold,
                   int maxSize) {
    if (utf8.empty()) return true;
    const int k = kSupersample;
    int size = fittedSize(utf8, w, h, bold);
    if (maxSize > 0) size = std::min(size, maxSize);
    TTF_Font* f = size > 0 ? font(bold, size) : nullptr;
    if (!f) return false;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // x and y are picture pixels but the surface is already in sub-pixels, so only the box's
    // centre is scaled.
    int ox = static_cast<int>((x + w / 2) * static_cast<float>(k)) - s->w / 2;
    int oy = static_cast<int>((y + h / 2) * static_cast<float>(k)) - s->h / 2;
    if (outline.a > 0) {
        // The outline is the words stamped at each offset of a square, before the body goes on
        // top. Size 32 gives t = 2 and 24 stamps; overlapping stamps make a see-through outline
        // denser.
        int t = std::max(1, size / 14);
        for (int dy = -t; dy <= t; ++dy)
            for (int dx = -t; dx <= t; ++dx)
                if (dx || dy) blitText(s, ox + dx, oy + dy, outline);
    }
    blitText(s, ox, oy, c);
    recordInk(s, ox, oy, utf8);
    SDL_FreeSurface(s);
    return true;
}

void Painter::recordInk(SDL_Surface* s, int ox, int oy, const std::string& utf8) {
    int x0, y0, x1, y1;
    SDL_LockSurface(s);
    bool inked = inkBounds(s, x0, y0, x1, y1);
    SDL_UnlockSurface(s);
    if (!inked) return;
    // Sub-pixels to picture pixels, kept inside the picture.
    const float k = kSupersample;
    float left = std::max(0.0f, static_cast<float>(ox + x0) / k), top = std::max(0.0f, static_cast<float>(oy + y0) / k);
    // x1 is the last inked column, so the edge is one further: ox 35 and x1 40 give (35 + 40 + 1)
    // / 2 = 38.
    float right = std::min(static_cast<float>(width_), static_cast<float>(ox + x1 + 1) / k);
    float bottom = std::min(static_cast<float>(height_), static_cast<float>(oy + y1 + 1) / k);
    // Words wholly off the picture end up with no width or height here and leave no box.
    if (right > left && bottom > top) inkBoxes_.push_back(InkBox{left, top, right - left, bottom - top, utf8});
}

// Renders at one fixed size and stretches the ink to the box, width and height separately. It adds
// nothing to inkBoxes(), and returns true even when blank ink or too small a box leaves nothing
// drawn.
bool Painter::glyphs(const std::string& utf8, float x, float y, float w, float h, Rgba c, Rgba outline, float weight) {
    if (utf8.empty()) return true;
    TTF_Font* f = font(true, 96);
    if (!f) return false;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    SDL_LockSurface(s);
    int left, top, right, bottom;  // the ink's box
    bool inked = inkBounds(s, left, top, right, bottom);
    const float k = kSupersample;
    const float t = outline.a > 0 ? std::max(1.0f, std::min(w, h) * 0.08f) * k : 0;
    const int bold = static_cast<int>(std::max(0.0f, weight) * k);
    // Shifted copies reach this far out, so the glyph is inset by as much to keep outline and
    // thickening inside the box.
    const float inset = t + static_cast<float>(bold);
    const float bx = x * k + inset, by = y * k + inset, bw = w * k - 2 * inset, bh = h * k - 2 * inset;
    if (inked && bw > 0 && bh > 0) {
        const float iw = static_cast<float>(right - left + 1), ih = static_cast<float>(bottom - top + 1);
        auto draw = [&](float ox, float oy, Rgba colour) {
            int y0 = std::max(0, static_cast<int>(by + oy)), y1 = std::min(sh_, static_cast<int>(by + oy + bh));
            int x0 = std::max(0, static_cast<int>(bx + ox)), x1 = std::min(sw_, static_cast<int>(bx + ox + bw));
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    // Walks the target and looks back into the ink, so stretching leaves no gaps:
                    // 10 sub-pixels into a bw of 50 with ink 100 wide reads column left + 20.
                    int col = left + static_cast<int>((static_cast<float>(sx) - bx - ox) / bw * iw);
                    int row = top + static_cast<int>((static_cast<float>(sy) - by - oy) / bh * ih);
                    Uint8 a = alphaAt(s, std::min(col, right), std::min(row, bottom));
                    if (a) blend(sx, sy, colour.withAlpha(colour.a * static_cast<float>(a) / 255.0f));
                }
        };
        // The ink drawn at every offset of a diamond ring: more than `inner`
        // and at most `outer` sub-pixels away (the ring's corners rounded).
        auto spread = [&](int inner, int outer, Rgba colour) {
            for (int dy = -outer; dy <= outer; ++dy)
                for (int dx = -outer; dx <= outer; ++dx) {
                    const int d = std::abs(dx) + std::abs(dy);
                    // The extra 1 fills the diamond out: outer 2 with inner 0 takes the 5 x 5
                    // square less its four corners and its centre, 20 copies.
                    if (d > inner && d <= outer + (outer > 0 ? 1 : 0))
                        draw(static_cast<float>(dx), static_cast<float>(dy), colour);
                }
        };
        // Offsets up to bold are skipped because the body drawn next covers them.
        if (t > 0) spread(bold, static_cast<int>(t) + bold, outline);
        // An inner of -1 lets the unshifted copy through, the only one when bold is 0.
        spread(-1, bold, c);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

SDL_Surface* Painter::surface() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const int k = kSupersample;
    const float n = static_cast<float>(k * k);
    SDL_LockSurface(s);
    for (int y = 0; y < height_; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const float* p = &px_[(static_cast<size_t>(y * k + dy) * static_cast<size_t>(sw_) +
                                           static_cast<size_t>(x * k + dx)) * 4];
                    for (int i = 0; i < 4; ++i) sum[i] += p[i];
                }
            // Averaging premultiplied values keeps empty sub-pixels from darkening an edge;
            // dividing by a then restores straight colour. Two opaque red sub-pixels of four give
            // a = 0.5 and red 0.5 / 0.5 = 1, stored as 255 with alpha 128.
            float a = sum[3] / n;
            Uint8* out = row + x * 4;
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<Uint8>(std::lround(255 * clamp01(a > 0 ? sum[i] / n / a : 0)));
            out[3] = static_cast<Uint8>(std::lround(255 * clamp01(a)));
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace standins
