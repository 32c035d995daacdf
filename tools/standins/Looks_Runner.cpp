// Looks of the runner game: pads, foes, rays, digits, stage map, sign-in
// days, chest, track, tick, jewels.
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace standins::looks {

// A touch pad laid over the stage: a faint fill and a rim, so what comes
// along behind it shows through; its word in the middle band, leaving the
// corners for a counter.
void pad(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.3f, t = std::max(3.0f, std::min(w, h) * 0.06f);
    Rgba c = m.colourOr(kPalette[4].colour);
    p.roundRect(0, 0, w, h, r, c.withAlpha(m.pressed ? 0.45f : 0.22f));
    p.roundFrame(0, 0, w, h, r, t, c.withAlpha(0.9f));
    float side = std::max(3.0f, w * 0.1f);
    p.text(text, side, h * 0.3f, w - 2 * side, h * 0.36f, kWhite, kInk);
}

namespace {

struct FoeFrame {
    float w, h, x, feet, r;  // picture size, body centre x, feet y, body radius
    Rgba c, dark;
};

void foeEyes(Painter& p, const FoeFrame& f, float cy) {
    const float e = f.r * 0.2f;
    for (float dx : {-f.r * 0.55f, -f.r * 0.05f}) {
        p.ellipse(f.x + dx, cy, e, e * 1.1f, kWhite);
        p.ellipse(f.x + dx - e * 0.4f, cy + e * 0.2f, e * 0.5f, e * 0.55f, kInk);
        // an angry brow, low towards the middle
        p.line({f.x + dx - e * 1.2f, cy - e * 1.5f}, {f.x + dx + e * 1.1f, cy - e * 0.8f}, e * 0.5f, kInk);
    }
}

// A horned brute swinging a club.
void foeBrute(Painter& p, const FoeFrame& f, float swing) {
    float cy = f.feet - f.r * 1.05f;
    p.rect(f.x - f.r * 0.55f, f.feet - f.r * 0.35f, f.r * 0.3f, f.r * 0.35f, f.dark);
    p.rect(f.x + f.r * 0.2f, f.feet - f.r * 0.35f, f.r * 0.3f, f.r * 0.35f, f.dark);
    for (float dx : {-f.r * 0.7f, f.r * 0.4f})
        p.polygon({{f.x + dx, cy - f.r * 0.6f}, {f.x + dx + f.r * 0.3f, cy - f.r * 0.7f}, {f.x + dx - f.r * 0.1f, cy - f.r * 1.3f}},
                  kPalette[16].colour);
    p.ellipse(f.x, cy, f.r, f.r * 0.8f, f.dark);
    p.ellipse(f.x, cy, f.r * 0.9f, f.r * 0.7f, f.c);
    Pt hand{f.x - f.r * 0.8f, cy + f.r * 0.1f};
    Pt tip{hand.x - (hand.x - 6) * std::cos(swing), hand.y - (hand.x - 6) * std::sin(swing)};
    p.line(hand, tip, f.r * 0.22f, kPalette[12].colour);
    p.ellipse(tip.x, tip.y, f.r * 0.3f, f.r * 0.3f, kPalette[12].colour.scaled(0.8f));
    foeEyes(p, f, cy - f.r * 0.3f);
}

// A winged biter, beating its wings.
void foeWinged(Painter& p, const FoeFrame& f, float swing) {
    float cy = f.feet - f.r * 1.2f, lift = f.r * 0.5f * std::sin(swing);
    for (float side : {-1.0f, 1.0f})
        p.polygon({{f.x + side * f.r * 0.5f, cy - f.r * 0.2f},
                   {f.x + side * f.r * 1.8f, cy - f.r * 0.9f - lift},
                   {f.x + side * f.r * 1.5f, cy + f.r * 0.2f},
                   {f.x + side * f.r * 1.1f, cy - f.r * 0.1f},
                   {f.x + side * f.r * 0.7f, cy + f.r * 0.5f}},
                  f.dark);
    p.line({f.x - f.r * 0.3f, cy + f.r * 0.6f}, {f.x - f.r * 0.4f, f.feet}, f.r * 0.15f, f.dark);
    p.line({f.x + f.r * 0.3f, cy + f.r * 0.6f}, {f.x + f.r * 0.4f, f.feet}, f.r * 0.15f, f.dark);
    p.ellipse(f.x, cy, f.r * 0.75f, f.r * 0.85f, f.dark);
    p.ellipse(f.x, cy, f.r * 0.65f, f.r * 0.75f, f.c);
    // fangs, bared to the left
    for (float dx : {-f.r * 0.45f, -f.r * 0.15f})
        p.polygon({{f.x + dx, cy + f.r * 0.15f}, {f.x + dx + f.r * 0.2f, cy + f.r * 0.15f}, {f.x + dx + f.r * 0.1f, cy + f.r * 0.45f}},
                  kWhite);
    foeEyes(p, f, cy - f.r * 0.3f);
}

// A spiked lizard thrusting a spear.
void foeSpiked(Painter& p, const FoeFrame& f, float swing) {
    float top = f.feet - f.r * 2.0f;
    for (int i = 0; i < 4; ++i) {
        float x0 = f.x - f.r * 0.6f + f.r * 0.4f * static_cast<float>(i);
        p.polygon({{x0, top + f.r * 0.3f}, {x0 + f.r * 0.4f, top + f.r * 0.3f}, {x0 + f.r * 0.2f, top - f.r * 0.2f}}, f.dark);
    }
    p.polygon({{f.x + f.r * 0.6f, f.feet - f.r * 0.5f}, {std::min(f.w - 2, f.x + f.r * 1.6f), f.feet - f.r * 0.1f},
               {f.x + f.r * 0.6f, f.feet - f.r * 0.1f}},
              f.dark);
    p.roundRect(f.x - f.r * 0.8f, top, f.r * 1.6f, f.r * 2.0f, f.r * 0.6f, f.dark);
    p.roundRect(f.x - f.r * 0.7f, top + f.r * 0.1f, f.r * 1.4f, f.r * 1.85f, f.r * 0.55f, f.c);
    float reach = (f.x - f.r * 0.8f - 4) * (0.55f + 0.45f * std::sin(swing));
    Pt hand{f.x - f.r * 0.7f, f.feet - f.r * 1.0f};
    p.line(hand, {hand.x - reach, hand.y - f.r * 0.1f}, f.r * 0.14f, kPalette[12].colour);
    p.polygon({{hand.x - reach - f.r * 0.35f, hand.y - f.r * 0.1f}, {hand.x - reach, hand.y - f.r * 0.3f},
               {hand.x - reach, hand.y + f.r * 0.1f}},
              kPalette[18].colour);
    foeEyes(p, f, top + f.r * 0.5f);
}

}  // namespace

// A hostile figure facing left, towards the hero: figure 1 a horned brute,
// 2 a winged biter, 3 a spiked lizard, its letter on its belly (the stage
// tasks name the kinds by it). Numbers: figure, the anchor's x and y in
// percent of the picture (where its feet stand), the frame of its strike.
void foe(Painter& p, const std::string& letter, const Mods& m) {
    FoeFrame f;
    f.w = W(p), f.h = H(p);
    f.feet = f.h * (1 - static_cast<float>(m.number(2, 10)) / 100.0f);
    f.r = std::min(f.feet * 0.42f, f.w * 0.3f);
    f.x = std::min(f.w * static_cast<float>(m.number(1, 60)) / 100.0f, f.w - f.r - 2);
    f.c = m.colourOr(kPalette[0].colour);
    f.dark = darker(f.c, 0.45f);
    int figure = m.number(0, 1), step = m.number(3, 0);
    float swing = 0.9f * std::sin(kPi * static_cast<float>(step) / 4.0f);
    if (figure == 2) foeWinged(p, f, swing);
    else if (figure == 3) foeSpiked(p, f, swing);
    else foeBrute(p, f, swing);
    p.text(letter, f.x - f.r * 0.45f, f.feet - f.r * 0.85f, f.r * 0.9f, f.r * 0.6f, kWhite, kInk);
}

// A turning light seen through: faint rays from the middle, so the box it
// lights stays in sight even when the light is scaled up over the screen.
void rays(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    Rgba c = m.colourOr(kPalette[2].colour);
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = a0 + kPi / n * 0.7f;
        p.polygon({{cx, cy}, {cx + r * std::cos(a0), cy + r * std::sin(a0)}, {cx + r * std::cos(a1), cy + r * std::sin(a1)}},
                  c.withAlpha(0.22f));
    }
    p.ellipse(cx, cy, r * 0.3f, r * 0.3f, c.withAlpha(0.2f));
}

// text: "CELLW CELLH FIRSTCHAR", as charmap; each glyph fills its cell, its
// strokes thickened so that a digit a dozen pixels high stays bold.
void digits(Painter& p, const std::string& text, const Mods& m) {
    constexpr float kDigitWeight = 0.5f;  // pixels
    int cw = 0, ch = 0;
    char first = ' ';
    if (std::sscanf(text.c_str(), "%d %d %c", &cw, &ch, &first) != 3 || cw <= 0 || ch <= 0) return;
    int columns = p.width() / cw, rows = p.height() / ch;
    for (int i = 0; i < columns * rows && first + i <= 126; ++i) {
        float x = static_cast<float>(i % columns * cw), y = static_cast<float>(i / columns * ch);
        p.glyphs(std::string(1, static_cast<char>(first + i)), x + 0.5f, y, static_cast<float>(cw) - 1,
                 static_cast<float>(ch), m.colourOr(kWhite), kInk, kDigitWeight);
    }
}

// The stage choice's map: the title on a dark band, clear of the corner
// button, and a numbered spot under each stage's marker. Text: "Title|COLUMNS
// ROWS X Y DX DY": the spots of a grid in stage order, the first's foot at
// (X, Y) in picture pixels, each next DX across, each row DY further.
void stageMap(Painter& p, const std::string& text, const Mods& m) {
    backdrop(p, "", m);
    const std::vector<std::string> lines = splitLines(text);
    float w = W(p);
    p.roundRect(16, 6, w * 0.76f, 40, 12, kInk.withAlpha(0.7f));
    p.text(lines[0], 28, 8, w * 0.76f - 24, 36, kPalette[2].colour, kInk);
    int columns = 0, rows = 0;
    float x0 = 0, y0 = 0, dx = 0, dy = 0;
    if (lines.size() < 2 || std::sscanf(lines[1].c_str(), "%d %d %f %f %f %f", &columns, &rows, &x0, &y0, &dx, &dy) != 6)
        return;
    for (int i = 0; i < columns * rows; ++i) {
        float x = x0 + dx * static_cast<float>(i % columns), y = y0 + dy * static_cast<float>(i / columns);
        p.ellipse(x, y, 24, 8, kInk.withAlpha(0.35f));
        p.ellipse(x, y + 15, 11, 11, kInk);
        p.ellipse(x, y + 15, 9.5f, 9.5f, kWhite);
        p.text(std::to_string(i + 1), x - 8, y + 8, 16, 14, kInk, Rgba{0, 0, 0, 0});
    }
}

// The sign-in's day cells over the board: a rim round each cell, its day on
// top and its coins below on a dark plate (so they read on the wood and on
// the gold highlight of today), the middle left clear for the day's
// highlight and check mark beneath; every day and every reward in one size.
// Text: "CELLW CELLH|Day 1:300@X,Y|...", each cell's centre in picture pixels.
void signDays(Painter& p, const std::string& text, const Mods& m) {
    const std::vector<std::string> lines = splitLines(text);
    float cw = 0, ch = 0;
    if (std::sscanf(lines[0].c_str(), "%f %f", &cw, &ch) != 2) return;
    struct Cell {
        std::string day, coins;
        float x, y;
    };
    std::vector<Cell> cells;
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t colon = lines[i].find(':'), at = lines[i].find('@');
        float x = 0, y = 0;
        if (colon == std::string::npos || at == std::string::npos || at < colon ||
            std::sscanf(lines[i].c_str() + at + 1, "%f,%f", &x, &y) != 2)
            continue;
        cells.push_back({lines[i].substr(0, colon), lines[i].substr(colon + 1, at - colon - 1), x, y});
    }
    const float dayH = ch * 0.26f, cr = ch * 0.1f, coinsW = cw - 22 - 2 * cr, coinsH = ch * 0.24f;
    int daySize = 0, coinsSize = 0;
    for (const Cell& c : cells) {
        const int d = p.fittedSize(c.day, cw - 12, dayH), k = p.fittedSize(c.coins, coinsW, coinsH);
        daySize = daySize ? std::min(daySize, d) : d;
        coinsSize = coinsSize ? std::min(coinsSize, k) : k;
    }
    Rgba rim = m.colourOr(kPalette[3].colour);
    for (const Cell& c : cells) {
        float l = c.x - cw / 2, t = c.y - ch / 2;
        p.roundFrame(l, t, cw, ch, 10, 3, rim);
        p.roundRect(l + 3, t + 3, cw - 6, dayH, 6, darker(rim, 0.5f).withAlpha(0.85f));
        p.text(c.day, l + 6, t + 3, cw - 12, dayH, kWhite, kInk, true, daySize);
        float coinY = t + ch * 0.78f;
        p.roundRect(l + 5, coinY - coinsH / 2 - 2, cw - 10, coinsH + 4, 5, kInk.withAlpha(0.75f));
        coinAt(p, l + 10 + cr, coinY, cr);
        p.text(c.coins, l + 13 + 2 * cr, coinY - coinsH / 2, coinsW, coinsH, kPalette[2].colour, kInk, true, coinsSize);
    }
}

// The jewels of the map's three types side by side, a square cell each, as
// the jewel tiles show them: a cyan diamond (type 1), a coin (2), a pink
// diamond (3). The pet's magnet cuts its flying coins from these cells.
void jewels(Painter& p, const Mods&) {
    const float s = H(p);
    diamondIn(p, 0, 0, s, s, kPalette[7].colour);
    coinAt(p, s * 1.5f, s / 2, s / 2 - 1);
    diamondIn(p, 2 * s, 0, s, s, kPalette[11].colour);
}

// A treasure chest; variant 1 has its lid lifted off a golden glow.
void chest(Painter& p, const Mods& m) {
    bool open = m.number(0, 0) == 1;
    float w = W(p), h = H(p), lidH = h * 0.32f, top = open ? h * 0.42f : h * 0.3f;
    Rgba c = m.colourOr(kPalette[13].colour), band = kPalette[3].colour;
    p.roundRect(w * 0.06f, top, w * 0.88f, h * 0.94f - top, w * 0.04f, darker(c, 0.5f));
    p.roundRect(w * 0.09f, top + 4, w * 0.82f, h * 0.94f - top - 8, w * 0.03f, c);
    if (open) {
        p.ellipse(w / 2, top + 6, w * 0.4f, h * 0.1f, band.withAlpha(0.95f));
        p.star(w / 2, top - h * 0.02f, w * 0.06f, w * 0.18f, 8, 0, kPalette[2].colour.withAlpha(0.9f));
        p.roundRect(w * 0.08f, top - lidH - h * 0.12f, w * 0.84f, lidH, w * 0.05f, darker(c, 0.8f));
    } else {
        p.roundRect(w * 0.04f, top - lidH + 6, w * 0.92f, lidH, w * 0.08f, darker(c, 0.5f));
        p.roundRect(w * 0.07f, top - lidH + 9, w * 0.86f, lidH - 6, w * 0.07f, lighter(c, 0.15f));
        p.roundRect(w * 0.44f, top - h * 0.06f, w * 0.12f, h * 0.16f, w * 0.02f, band);
    }
    for (float x : {0.18f, 0.78f}) p.rect(w * x, top, w * 0.05f, h * 0.94f - top, band.withAlpha(0.9f));
}

// A board with a progress track: its caption at the top left, a track
// from X0 to X1 at height Y (picture pixels) ending in a goal flag. Text:
// "Caption|X0 X1 Y".
void track(Painter& p, const std::string& text, const Mods& m) {
    bar(p, m);
    const std::vector<std::string> lines = splitLines(text);
    float h = H(p), x0 = 0, x1 = 0, y = 0;
    p.text(lines[0], h * 0.12f, h * 0.1f, h * 0.95f, h * 0.36f, kWhite, kInk);
    if (lines.size() < 2 || std::sscanf(lines[1].c_str(), "%f %f %f", &x0, &x1, &y) != 3) return;
    p.roundRect(x0, y - 2, x1 - x0, 4, 2, kWhite.withAlpha(0.55f));
    p.rect(x1 - 1, y - h * 0.3f, 2.5f, h * 0.3f, kWhite);
    p.polygon({{x1 + 1.5f, y - h * 0.3f}, {x1 + h * 0.2f, y - h * 0.24f}, {x1 + 1.5f, y - h * 0.17f}}, kPalette[4].colour);
}

// A check mark: done.
void tick(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), t = std::min(w, h) * 0.16f;
    Rgba c = m.colourOr(kPalette[4].colour);
    Pt a{w * 0.15f, h * 0.55f}, b{w * 0.42f, h * 0.8f}, e{w * 0.85f, h * 0.2f};
    p.line(a, b, t * 1.6f, kInk);
    p.line(b, e, t * 1.6f, kInk);
    p.line(a, b, t, c);
    p.line(b, e, t, c);
}

}  // namespace standins::looks
