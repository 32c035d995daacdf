// Index of sections:
//   [SECTION] Palette and modifiers
//   [SECTION] Controls: button, icon, label, panel, backdrop, bar, gauge, charmap
//   [SECTION] Boats
//   [SECTION] Water and banks
//   [SECTION] Scenery
//   [SECTION] Pickups and obstacles
//   [SECTION] See-through: outline, dimmer, mask, ring, dial
//   [SECTION] Effects
//   [SECTION] Screen marks: chain, sign, slash, sparkle, sweep, spray
//   [SECTION] Runner: pads, foes, rays, digits, stage map, sign-in days
//   [SECTION] Dispatch
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace standins {
namespace {

constexpr float kPi = 3.14159265f;

// [SECTION] Palette and modifiers

struct NamedRgba {
    const char* name;
    Rgba colour;
};
constexpr NamedRgba kPalette[] = {
    {"red", {0.86f, 0.18f, 0.16f, 1}},   {"orange", {0.95f, 0.52f, 0.10f, 1}}, {"yellow", {0.98f, 0.84f, 0.16f, 1}},
    {"gold", {0.96f, 0.74f, 0.12f, 1}},  {"green", {0.22f, 0.66f, 0.24f, 1}},  {"lime", {0.55f, 0.82f, 0.18f, 1}},
    {"teal", {0.10f, 0.60f, 0.58f, 1}},  {"cyan", {0.20f, 0.78f, 0.92f, 1}},   {"blue", {0.18f, 0.42f, 0.88f, 1}},
    {"navy", {0.10f, 0.16f, 0.38f, 1}},  {"purple", {0.56f, 0.28f, 0.80f, 1}}, {"pink", {0.94f, 0.45f, 0.68f, 1}},
    {"brown", {0.50f, 0.31f, 0.16f, 1}}, {"wood", {0.66f, 0.45f, 0.24f, 1}},   {"sand", {0.90f, 0.80f, 0.56f, 1}},
    {"grey", {0.55f, 0.57f, 0.60f, 1}},  {"white", {0.96f, 0.96f, 0.96f, 1}},  {"black", {0.08f, 0.08f, 0.10f, 1}},
    {"stone", {0.62f, 0.60f, 0.56f, 1}}, {"grass", {0.30f, 0.56f, 0.22f, 1}},
};

// The player's six boats (cool colours) and the enemies' (warm).
constexpr Rgba kPlayerBoats[] = {{0.16f, 0.44f, 0.92f, 1}, {0.12f, 0.74f, 0.86f, 1}, {0.14f, 0.66f, 0.36f, 1},
                                 {0.40f, 0.34f, 0.90f, 1}, {0.52f, 0.80f, 0.20f, 1}, {0.10f, 0.54f, 0.60f, 1}};
constexpr Rgba kEnemyBoats[] = {{0.86f, 0.16f, 0.14f, 1}, {0.94f, 0.48f, 0.08f, 1}};

const Rgba kWhite{1, 1, 1, 1};
const Rgba kInk{0.06f, 0.06f, 0.10f, 0.9f};

struct Mods {
    bool hasColour = false;
    Rgba colour;
    bool pressed = false, off = false, enemy = false;
    std::string direction;
    std::vector<int> numbers;
    int number(size_t i, int absent) const { return i < numbers.size() ? numbers[i] : absent; }
    Rgba colourOr(Rgba absent) const {
        Rgba c = hasColour ? colour : absent;
        if (pressed) c = c.scaled(0.72f);
        if (off) {
            float g = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            c = {g * 0.8f, g * 0.8f, g * 0.8f, c.a};
        }
        return c;
    }
};

Mods readMods(const engine::StandInLook& look) {
    Mods m;
    for (const auto& s : look.modifiers) {
        Rgba c;
        if (namedColour(s, c)) {
            m.hasColour = true;
            m.colour = c;
        } else if (s == "pressed") {
            m.pressed = true;
        } else if (s == "off") {
            m.off = true;
        } else if (s == "enemy") {
            m.enemy = true;
        } else if (s == "left" || s == "right" || s == "up" || s == "down") {
            m.direction = s;
        } else if (s != "player") {
            m.numbers.push_back(std::atoi(s.c_str()));
        }
    }
    return m;
}

Rgba lighter(Rgba c, float t = 0.35f) { return c.mixed(kWhite.withAlpha(c.a), t); }
Rgba darker(Rgba c, float f = 0.55f) { return c.scaled(f); }

// A stable colour from a name, for outlines.
Rgba nameColour(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    float hue = static_cast<float>(h % 360) / 60.0f;
    float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
    Rgba c;
    switch (static_cast<int>(hue)) {
    case 0: c = {1, x, 0, 1}; break;
    case 1: c = {x, 1, 0, 1}; break;
    case 2: c = {0, 1, x, 1}; break;
    case 3: c = {0, x, 1, 1}; break;
    case 4: c = {x, 0, 1, 1}; break;
    default: c = {1, 0, x, 1}; break;
    }
    return c.mixed(kWhite, 0.2f);
}

float W(const Painter& p) { return static_cast<float>(p.width()); }
float H(const Painter& p) { return static_cast<float>(p.height()); }

// [SECTION] Controls: button, icon, label, panel, backdrop, bar, gauge, charmap

void button(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.3f;
    Rgba c = m.colourOr(kPalette[4].colour);
    float sink = m.pressed ? std::max(1.0f, h * 0.04f) : 0;
    p.roundRect(1, 1 + sink, w - 2, h - 2 - sink, r, darker(c, 0.45f));
    float b = std::max(2.0f, std::min(w, h) * 0.06f);
    p.roundRect(1 + b, 1 + b + sink, w - 2 - 2 * b, h - 2 - 2 * b - sink, r - b, c);
    p.roundRect(1 + b * 2, 1 + b * 1.5f + sink, w - 2 - 4 * b, (h - 2) * 0.38f, r - b, lighter(c).withAlpha(0.45f));
    float pad = std::max(3.0f, h * 0.12f);
    p.text(text, pad, pad + sink, w - 2 * pad, h - 2 * pad, m.off ? Rgba{0.85f, 0.85f, 0.85f, 1} : kWhite, kInk);
}

void icon(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) / 2 - 1;
    Rgba c = m.colourOr(kPalette[8].colour);
    p.ellipse(w / 2, h / 2, r, r, darker(c, 0.45f));
    p.ellipse(w / 2, h / 2, r * 0.88f, r * 0.88f, c);
    p.ellipse(w / 2, h / 2 - r * 0.3f, r * 0.6f, r * 0.4f, lighter(c).withAlpha(0.35f));
    p.text(text, w / 2 - r * 0.72f, h / 2 - r * 0.6f, r * 1.44f, r * 1.2f, kWhite, kInk);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        lines.push_back(text.substr(start, bar - start));
    lines.push_back(text.substr(start));
    return lines;
}

// "line|line": stacked, each in an equal share of the height, so a name
// too long for a narrow box reads in two lines instead of shrinking.
void label(Painter& p, const std::string& text, const Mods& m) {
    const std::vector<std::string> lines = splitLines(text);
    const float share = (H(p) - 2) / static_cast<float>(lines.size());
    int size = 0;
    for (const std::string& line : lines) {
        int fit = p.fittedSize(line, W(p) - 2, share);
        size = size ? std::min(size, fit) : fit;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        p.text(lines[i], 1, 1 + share * static_cast<float>(i), W(p) - 2, share, m.colourOr(kPalette[2].colour), kInk, true,
               size);
}

// "Title|line|line@Y": lines after the title sit evenly below it, or with
// "@Y" centred on the panel's row Y (pixels from its top), in its left part;
// "@Y:W" puts that line in a column W wide at the panel's left edge, beside
// what the screen lays over the rest of the row (a bar); "@Y:W:H" also
// gives the row's height.

void panelBody(Painter& p, const std::vector<std::string>& lines, float y0, float top, float b) {
    float w = W(p), h = H(p), lineH = std::min(34.0f, (h - y0) / 12);
    size_t plain = 0;
    for (size_t i = 1; i < lines.size(); ++i) plain += lines[i].find('@') == std::string::npos;
    size_t n = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t at = line.find('@');
        if (at != std::string::npos) {
            float y = y0 + static_cast<float>(std::atof(line.c_str() + at + 1));
            size_t colon = line.find(':', at);
            if (colon != std::string::npos) {
                float column = static_cast<float>(std::atof(line.c_str() + colon + 1)), rowH = std::min(30.0f, (h - y0) / 6);
                size_t tall = line.find(':', colon + 1);
                if (tall != std::string::npos) rowH = static_cast<float>(std::atof(line.c_str() + tall + 1));
                p.text(line.substr(0, at), b * 2, y - rowH / 2, column - b * 2, rowH, kWhite, kInk);
                continue;
            }
            p.text(line.substr(0, at), w * 0.06f, y - lineH / 2, w * 0.36f, lineH, kWhite, kInk);
            continue;
        }
        float step = (h - top - b * 2) / static_cast<float>(plain + 1);
        p.text(line, b * 3, top + step * static_cast<float>(++n) - lineH / 2, w - 6 * b, lineH, kWhite, kInk);
    }
}

// A side modifier puts a short panel's word at that end, leaving room for
// what the screen lays over the rest (a boss's bar, a counter): left or
// right in a third of its width, up or down as a small caption. A number is
// a see-through margin above the board: the picture's box reaches a button
// the screen hangs below its middle while the board stays clear of what
// lies above.
void panel(Painter& p, const std::string& text, const Mods& m) {
    const float y0 = std::clamp(static_cast<float>(m.number(0, 0)), 0.0f, std::max(0.0f, H(p) - 40));
    float w = W(p), h = H(p) - y0, r = std::min(18.0f, std::min(w, h) * 0.2f);
    Rgba c = m.colourOr(kPalette[9].colour);
    float b = std::max(2.0f, std::min(6.0f, std::min(w, h) * 0.05f));
    p.roundRect(0, y0, w, h, r, lighter(c, 0.5f).withAlpha(0.95f));
    p.roundRect(b, y0 + b, w - 2 * b, h - 2 * b, r - b, c.withAlpha(0.9f));
    const std::vector<std::string> lines = splitLines(text);
    const std::string& title = lines[0];
    if (h < 260 && lines.size() == 1) {
        if (m.direction == "right") return void(p.text(title, w * 0.62f, y0 + b * 2, w * 0.36f - 2 * b, h - 4 * b, kWhite, kInk));
        if (m.direction == "left") return void(p.text(title, b * 2, y0 + b * 2, w * 0.36f, h - 4 * b, kWhite, kInk));
        // a caption along the top or bottom edge, over the counter laid on the rest
        float caption = std::min(20.0f, h * 0.4f);
        if (m.direction == "up") return void(p.text(title, b * 2, y0 + b, w - 4 * b, caption, kPalette[2].colour, kInk));
        if (m.direction == "down")
            return void(p.text(title, b * 2, y0 + h - b - caption, w - 4 * b, caption, kPalette[2].colour, kInk));
        p.text(title, b * 2, y0 + b * 2, w - 4 * b, h - 4 * b, kWhite, kInk);
        return;
    }
    float band = std::min(44.0f, h * 0.16f);
    if (!title.empty()) {
        p.roundRect(b * 2, y0 + b * 2, w - 4 * b, band, r - b, darker(c, 0.7f));
        p.text(title, b * 3, y0 + b * 2, w - 6 * b, band, kPalette[2].colour, kInk);
    }
    panelBody(p, lines, y0, y0 + b * 2 + band, b);
}

// A see-through frame with a word on a banner at its foot: something to tap.
void tag(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), t = std::max(2.0f, std::min(5.0f, std::min(w, h) * 0.04f));
    Rgba c = m.colourOr(kPalette[3].colour);
    p.roundFrame(0, 0, w, h, std::min(w, h) * 0.12f, t, c);
    float bh = std::min(40.0f, h * 0.3f), bw = std::min(w * 0.7f, bh * 3.2f);
    p.roundRect(w / 2 - bw / 2, h - bh - t, bw, bh, bh * 0.3f, darker(c, 0.45f));
    p.roundRect(w / 2 - bw / 2 + t, h - bh, bw - 2 * t, bh - 2 * t, bh * 0.25f, c);
    p.text(text, w / 2 - bw / 2 + 2 * t, h - bh + t, bw - 4 * t, bh - 4 * t, kWhite, kInk);
}

void backdrop(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[9].colour);
    const int bands = 24;
    for (int i = 0; i < bands; ++i) {
        float t = static_cast<float>(i) / (bands - 1);
        p.rect(0, h * static_cast<float>(i) / bands, w, h / bands + 1, lighter(c, 0.25f * (1 - t)));
    }
    if (!text.empty()) p.text(text, w * 0.1f, h * 0.02f, w * 0.8f, std::min(h * 0.08f, 60.0f), lighter(c, 0.5f).withAlpha(0.5f), Rgba{0, 0, 0, 0});
}

void bar(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = h / 2;
    Rgba c = m.colourOr(kPalette[0].colour);
    p.roundRect(0, 0, w, h, r, darker(c, 0.4f));
    float b = std::max(1.0f, h * 0.15f);
    p.roundRect(b, b, w - 2 * b, h - 2 * b, r - b, c);
    p.roundRect(b * 2, b * 1.5f, w - 4 * b, (h - 2 * b) * 0.35f, r - b, lighter(c, 0.5f).withAlpha(0.5f));
}

// A bar that names what it measures at its left end, which stays in sight
// as the screen shortens the bar from the right.
void gauge(Painter& p, const std::string& text, const Mods& m) {
    bar(p, m);
    float h = H(p);
    p.text(text, h * 0.4f, 0, std::min(W(p) - h * 0.8f, h * 3), h, kWhite, kInk);
}

// text: "CELLW CELLH FIRSTCHAR"; the characters fill the picture's cells.
void charmap(Painter& p, const std::string& text, const Mods& m) {
    int cw = 0, ch = 0;
    char first = ' ';
    if (std::sscanf(text.c_str(), "%d %d %c", &cw, &ch, &first) != 3 || cw <= 0 || ch <= 0) return;
    int columns = p.width() / cw, rows = p.height() / ch;
    for (int i = 0; i < columns * rows; ++i) {
        int c = first + i;
        if (c > 126) break;
        std::string s(1, static_cast<char>(c));
        p.text(s, static_cast<float>(i % columns * cw), static_cast<float>(i / columns * ch), static_cast<float>(cw),
               static_cast<float>(ch), m.colourOr(kWhite), kInk);
    }
}

// [SECTION] Boats

// A hull seen from above, bow up, filling the box less a margin.
std::vector<Pt> hull(float x, float y, float w, float h) {
    std::vector<Pt> pts;
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {  // right side, bow to stern
        float t = static_cast<float>(i) / steps;
        float half = w / 2 * std::sqrt(std::min(1.0f, t * 2.2f));
        pts.push_back({x + w / 2 + half, y + h * t});
    }
    for (int i = steps; i >= 0; --i) {
        float t = static_cast<float>(i) / steps;
        float half = w / 2 * std::sqrt(std::min(1.0f, t * 2.2f));
        pts.push_back({x + w / 2 - half, y + h * t});
    }
    return pts;
}

Rgba boatColour(const Mods& m, int which) {
    if (m.enemy) return kEnemyBoats[static_cast<size_t>(std::abs(which)) % 2];
    return m.colourOr(kPlayerBoats[static_cast<size_t>(std::abs(which)) % 6]);
}

void boatHull(Painter& p, const Mods& m, float scale) {
    float w = W(p) * scale, h = H(p) * scale, x = (W(p) - w) / 2, y = (H(p) - h) / 2;
    Rgba c = boatColour(m, m.number(0, 0));
    p.polygon(hull(x + 1, y + 1, w - 2, h - 2), darker(c, 0.4f));
    float b = std::max(2.0f, w * 0.07f);
    p.polygon(hull(x + b, y + b * 1.6f, w - 2 * b, h - 2.4f * b), c);
    // a stripe down the middle, white for the player, black for enemies
    p.rect(W(p) / 2 - w * 0.06f, y + h * 0.22f, w * 0.12f, h * 0.7f, (m.enemy ? kInk : kWhite).withAlpha(0.6f));
}

// The full boat picture: hull, cabin, windscreen. No number: the garage
// turns its boats sideways, and the colours already tell them apart.
void deck(Painter& p, const Mods& m) {
    // a jump's frames grow to the middle of the jump and back
    int step = m.number(1, 0);
    float scale = step > 0 ? 0.78f + 0.22f * std::sin(kPi * static_cast<float>(step - 1) / 7.0f) : 0.78f;
    boatHull(p, m, scale);
    float w = W(p) * scale, h = H(p) * scale, cx = W(p) / 2, top = (H(p) - h) / 2;
    Rgba c = boatColour(m, m.number(0, 0));
    p.roundRect(cx - w * 0.26f, top + h * 0.42f, w * 0.52f, h * 0.3f, w * 0.12f, lighter(c, 0.7f));
    p.roundRect(cx - w * 0.22f, top + h * 0.44f, w * 0.44f, h * 0.07f, w * 0.05f, Rgba{0.15f, 0.25f, 0.35f, 1});
    if (!m.enemy) {
        p.ellipse(cx, top + h * 0.62f, w * 0.12f, w * 0.12f, kWhite.withAlpha(0.85f));
    } else {
        p.line({cx - w * 0.16f, top + h * 0.55f}, {cx + w * 0.16f, top + h * 0.69f}, w * 0.06f, kInk);
        p.line({cx + w * 0.16f, top + h * 0.55f}, {cx - w * 0.16f, top + h * 0.69f}, w * 0.06f, kInk);
    }
}

// [SECTION] Water and banks

// Draws `draw` at y and one height up, so what crosses the bottom wraps.
template <typename F>
void wrapped(Painter& p, F draw) {
    draw(0.0f);
    draw(-H(p));
}

void water(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(Rgba{0.12f, 0.46f, 0.78f, 1});
    p.rect(0, 0, w, h, c);
    const int rows = std::max(2, static_cast<int>(h / 60));
    for (int i = 0; i < rows; ++i) {
        float y0 = h * static_cast<float>(i) / static_cast<float>(rows);
        for (int j = 0; j < 4; ++j) {
            float x0 = w * (static_cast<float>(j) + (i % 2 ? 0.5f : 0.1f)) / 4.0f;
            float len = std::min(70.0f, w / 6);
            wrapped(p, [&](float dy) {
                for (int k = 0; k < 3; ++k) {
                    float a = static_cast<float>(k) / 3, b = static_cast<float>(k + 1) / 3;
                    p.line({x0 + len * a, y0 + dy + 8 * std::sin(kPi * a)}, {x0 + len * b, y0 + dy + 8 * std::sin(kPi * b)},
                           3, lighter(c, 0.5f).withAlpha(0.6f));
                }
            });
        }
    }
}

// Land along the water. A side modifier says where the water is; the half
// on that side is left clear, so a bank piece anchored at its outer edge
// keeps its land off the lanes. Without one the land fills the picture.
void bank(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[19].colour);
    bool waterLeft = m.direction == "left";
    float land = m.direction.empty() ? w : w / 2;
    float x0 = waterLeft ? w - land : 0;
    float shore = std::min(24.0f, land * 0.15f);
    p.rect(waterLeft ? x0 + shore : x0, 0, land - shore, h, c);
    p.rect(waterLeft ? x0 : x0 + land - shore, 0, shore, h, kPalette[14].colour);
    for (int i = 0; i < 14; ++i) {
        float x = std::fmod(37.0f * static_cast<float>(i) + 11, std::max(1.0f, land - shore - 10)) + x0 +
                  (waterLeft ? shore : 0) + 5;
        float y = h * static_cast<float>(i) / 14;
        wrapped(p, [&](float dy) { p.ellipse(x, y + dy, 6, 4, darker(c, 0.8f)); });
    }
}

// [SECTION] Scenery

void tree(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[4].colour);
    p.rect(w * 0.44f, h * 0.55f, w * 0.12f, h * 0.42f, kPalette[12].colour);
    p.ellipse(w * 0.5f, h * 0.38f, w * 0.46f, h * 0.34f, darker(c, 0.7f));
    p.ellipse(w * 0.45f, h * 0.34f, w * 0.34f, h * 0.25f, c);
    p.ellipse(w * 0.38f, h * 0.26f, w * 0.14f, h * 0.1f, lighter(c));
}

void rock(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[18].colour);
    std::vector<Pt> pts = {{w * 0.1f, h * 0.7f}, {w * 0.2f, h * 0.3f}, {w * 0.45f, h * 0.08f}, {w * 0.8f, h * 0.2f},
                           {w * 0.95f, h * 0.6f}, {w * 0.75f, h * 0.92f}, {w * 0.3f, h * 0.95f}};
    p.polygon(pts, darker(c, 0.5f));
    for (auto& q : pts) q = {w / 2 + (q.x - w / 2) * 0.85f, h / 2 + (q.y - h / 2) * 0.85f};
    p.polygon(pts, c);
    p.ellipse(w * 0.4f, h * 0.35f, w * 0.15f, h * 0.1f, lighter(c, 0.4f));
}

void house(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[0].colour);
    p.rect(w * 0.15f, h * 0.45f, w * 0.7f, h * 0.5f, kPalette[14].colour);
    p.polygon({{w * 0.05f, h * 0.48f}, {w * 0.5f, h * 0.08f}, {w * 0.95f, h * 0.48f}}, c);
    p.rect(w * 0.42f, h * 0.7f, w * 0.16f, h * 0.25f, kPalette[12].colour);
}

void flower(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.18f;
    Rgba c = m.colourOr(kPalette[11].colour);
    float cx = w / 2, cy = std::min(h * 0.4f, w / 2);
    if (h > w * 1.2f) p.line({cx, cy}, {cx, h - 2}, std::max(2.0f, w * 0.06f), kPalette[4].colour);
    for (int i = 0; i < 6; ++i) {
        float a = kPi * 2 * static_cast<float>(i) / 6;
        p.ellipse(cx + r * 1.1f * std::cos(a), cy + r * 1.1f * std::sin(a), r, r, c);
    }
    p.ellipse(cx, cy, r * 0.8f, r * 0.8f, kPalette[2].colour);
}

void seaStar(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) / 2 - 1;
    Rgba c = m.colourOr(kPalette[1].colour);
    p.star(w / 2, h / 2, r * 0.42f, r, 5, 0, darker(c, 0.6f));
    p.star(w / 2, h / 2, r * 0.34f, r * 0.82f, 5, 0, c);
}

void gull(Painter& p, const Mods&) {
    float w = W(p), h = H(p), t = std::max(2.0f, h * 0.12f);
    p.line({w * 0.05f, h * 0.4f}, {w * 0.5f, h * 0.7f}, t, kWhite);
    p.line({w * 0.5f, h * 0.7f}, {w * 0.95f, h * 0.4f}, t, kWhite);
    p.ellipse(w * 0.5f, h * 0.68f, t, t, kPalette[15].colour);
}

void people(Painter& p, const Mods&) {
    float w = W(p), h = H(p);
    const Rgba shirts[] = {kPalette[0].colour, kPalette[8].colour, kPalette[2].colour, kPalette[11].colour,
                           kPalette[4].colour};
    for (int i = 0; i < 5; ++i) {
        float x = w * (0.15f + 0.18f * static_cast<float>(i)), y = h * (i % 2 ? 0.35f : 0.55f);
        p.roundRect(x - w * 0.08f, y, w * 0.16f, h * 0.35f, w * 0.06f, shirts[i]);
        p.ellipse(x, y - h * 0.06f, w * 0.06f, w * 0.06f, Rgba{0.95f, 0.78f, 0.62f, 1});
    }
}

void ladder(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[13].colour);
    p.rect(w * 0.12f, 0, w * 0.12f, h, c);
    p.rect(w * 0.76f, 0, w * 0.12f, h, c);
    for (float y = h * 0.05f; y < h; y += std::max(10.0f, w * 0.4f)) p.rect(w * 0.12f, y, w * 0.76f, w * 0.08f, c);
}

void vine(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[4].colour);
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) / n, b = static_cast<float>(i + 1) / n;
        Pt pa{w * a, h * (0.3f + 0.25f * std::sin(a * kPi))}, pb{w * b, h * (0.3f + 0.25f * std::sin(b * kPi))};
        p.line(pa, pb, std::max(3.0f, h * 0.05f), darker(c, 0.7f));
        if (i % 2) p.ellipse(pa.x, pa.y + h * 0.08f, h * 0.07f, h * 0.1f, c);
    }
}

void bunting(Painter& p, const Mods&) {
    float w = W(p), h = H(p);
    p.line({0, h * 0.2f}, {w, h * 0.2f}, 2, kPalette[15].colour);
    const Rgba colours[] = {kPalette[0].colour, kPalette[2].colour, kPalette[8].colour, kPalette[4].colour};
    float step = std::max(20.0f, h * 0.6f);
    int i = 0;
    for (float x = step / 4; x + step / 2 < w; x += step, ++i)
        p.polygon({{x, h * 0.2f}, {x + step * 0.6f, h * 0.2f}, {x + step * 0.3f, h * 0.75f}}, colours[i % 4]);
}

void light(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    p.rect(w * 0.42f, h * 0.3f, w * 0.16f, h * 0.7f, kPalette[15].colour);
    p.roundRect(w * 0.15f, 0, w * 0.7f, h * 0.35f, w * 0.2f, kInk);
    p.ellipse(w * 0.5f, h * 0.17f, w * 0.25f, w * 0.25f, m.colourOr(kPalette[0].colour));
}

void bottle(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(Rgba{0.45f, 0.16f, 0.10f, 1});
    p.roundRect(w * 0.2f, h * 0.35f, w * 0.6f, h * 0.62f, w * 0.2f, c);
    p.rect(w * 0.38f, h * 0.05f, w * 0.24f, h * 0.35f, c);
    p.rect(w * 0.2f, h * 0.55f, w * 0.6f, h * 0.15f, kPalette[0].colour);
}

// [SECTION] Pickups and obstacles

// With a side modifier the coin stands at that end of a wider picture and
// the rest stays clear, for the count the screen writes beside it.
void coin(Painter& p, const Mods& m) {
    float h = H(p), w = m.direction == "left" ? h : W(p), r = std::min(w, h) / 2 - 1;
    // a spin's frames narrow the coin and widen it again
    int step = m.number(0, -1);
    float squeeze = step >= 0 ? std::max(0.18f, std::fabs(std::cos(kPi * static_cast<float>(step) / 6.0f))) : 1.0f;
    Rgba c = m.colourOr(kPalette[3].colour);
    p.ellipse(w / 2, h / 2, r * squeeze, r, darker(c, 0.6f));
    p.ellipse(w / 2, h / 2, r * 0.84f * squeeze, r * 0.84f, c);
    p.ellipse(w / 2, h / 2, r * 0.6f * squeeze, r * 0.6f, lighter(c, 0.3f));
    if (squeeze > 0.6f) p.text("$", w / 2 - r * 0.5f, h / 2 - r * 0.55f, r, r * 1.1f, darker(c, 0.55f), Rgba{0, 0, 0, 0});
}

void diamond(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[7].colour);
    std::vector<Pt> gem = {{w * 0.2f, h * 0.1f}, {w * 0.8f, h * 0.1f}, {w * 0.97f, h * 0.35f}, {w * 0.5f, h * 0.95f},
                           {w * 0.03f, h * 0.35f}};
    p.polygon(gem, darker(c, 0.5f));
    for (auto& q : gem) q = {w / 2 + (q.x - w / 2) * 0.82f, h * 0.45f + (q.y - h * 0.45f) * 0.82f};
    p.polygon(gem, c);
    p.polygon({{w * 0.28f, h * 0.2f}, {w * 0.72f, h * 0.2f}, {w * 0.5f, h * 0.36f}}, lighter(c, 0.6f));
}

void mine(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.3f;
    Rgba c = m.colourOr(Rgba{0.18f, 0.18f, 0.22f, 1});
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2 * static_cast<float>(i) / 8;
        p.line({w / 2, h / 2}, {w / 2 + r * 1.45f * std::cos(a), h / 2 + r * 1.45f * std::sin(a)}, r * 0.22f, c);
    }
    p.ellipse(w / 2, h / 2, r, r, c);
    p.ellipse(w / 2 - r * 0.3f, h / 2 - r * 0.3f, r * 0.25f, r * 0.25f, lighter(c, 0.4f));
    p.ellipse(w / 2, h / 2, r * 0.22f, r * 0.22f, kPalette[0].colour);
}

void flag(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[0].colour);
    int step = m.number(0, 1);
    p.rect(w * 0.1f, h * 0.02f, std::max(3.0f, w * 0.12f), h * 0.96f, kPalette[16].colour.scaled(0.85f));
    p.ellipse(w * 0.16f, h * 0.03f, w * 0.1f, w * 0.1f, kPalette[3].colour);
    float wave = 0.06f * std::sin(kPi * static_cast<float>(step) / 2);
    p.polygon({{w * 0.22f, h * 0.05f}, {w * 0.98f, h * (0.1f + wave)}, {w * 0.22f, h * 0.3f}}, c);
}

void lock(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), s = std::min(w, h);
    Rgba c = m.colourOr(kPalette[3].colour);
    p.ring(w / 2, h / 2 - s * 0.1f, s * 0.25f, s * 0.08f, kPalette[15].colour);
    p.roundRect(w / 2 - s * 0.35f, h / 2 - s * 0.05f, s * 0.7f, s * 0.45f, s * 0.08f, c);
    p.ellipse(w / 2, h / 2 + s * 0.15f, s * 0.07f, s * 0.07f, kInk);
}

void heart(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), s = std::min(w, h) * 0.9f;
    Rgba c = m.colourOr(kPalette[0].colour);
    float cx = w / 2, cy = h / 2;
    p.ellipse(cx - s * 0.2f, cy - s * 0.12f, s * 0.25f, s * 0.25f, c);
    p.ellipse(cx + s * 0.2f, cy - s * 0.12f, s * 0.25f, s * 0.25f, c);
    p.polygon({{cx - s * 0.44f, cy - s * 0.04f}, {cx + s * 0.44f, cy - s * 0.04f}, {cx, cy + s * 0.42f}}, c);
    p.rect(cx - s * 0.05f, cy - s * 0.25f, s * 0.1f, s * 0.34f, kWhite);
    p.rect(cx - s * 0.17f, cy - s * 0.13f, s * 0.34f, s * 0.1f, kWhite);
}

void bullet(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[2].colour);
    p.ellipse(w / 2, h / 2, w * 0.3f, h * 0.45f, darker(c, 0.7f));
    p.ellipse(w / 2, h / 2, w * 0.2f, h * 0.35f, lighter(c, 0.5f));
}

// [SECTION] See-through: outline, dimmer, mask, ring, dial

void outline(Painter& p, const std::string& name) {
    float w = W(p), h = H(p);
    Rgba c = nameColour(name);
    float t = std::min(2.0f, std::min(w, h) / 4);
    p.roundFrame(0, 0, w, h, 0, t, c.withAlpha(0.9f));
    float th = std::min(14.0f, h - 2 * t);
    if (th >= 6) p.text(name, t + 1, h / 2 - th / 2, w - 2 * t - 2, th, kWhite, kInk, false);
}

void dimmer(Painter& p, const Mods& m) {
    float alpha = static_cast<float>(m.number(0, 60)) / 100.0f;
    p.rect(0, 0, W(p), H(p), m.colourOr(kPalette[17].colour).withAlpha(alpha));
}

// Translucent black around a clear middle.
void mask(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), inset = std::min(w, h) * 0.08f;
    float alpha = static_cast<float>(m.number(0, 60)) / 100.0f;
    p.fill(0, 0, w, h,
           [=](float x, float y) { return x < inset || y < inset || x > w - inset || y > h - inset; },
           kPalette[17].colour.withAlpha(alpha));
}

// A number is the ring's thickness (a thin one frames a row and its words).
void ring(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), t = std::clamp(std::min(w, h) * 0.06f, 3.0f, 8.0f);
    if (!m.numbers.empty()) t = static_cast<float>(std::max(1, m.numbers[0]));
    Rgba c = m.colourOr(kPalette[2].colour);
    p.roundFrame(0, 0, w, h, std::min(w, h) * 0.15f, t, c);
    p.roundFrame(t, t, w - 2 * t, h - 2 * t, std::min(w, h) * 0.12f, t, c.withAlpha(0.3f));
}

// A round band around a clear middle; the number is its width in percent of
// the radius (35 when absent).
void dial(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) / 2 - 1;
    float t = r * static_cast<float>(std::clamp(m.number(0, 35), 5, 100)) / 100.0f;
    Rgba c = m.colourOr(kPalette[2].colour);
    p.ring(w / 2, h / 2, r, t, c);
    float edge = std::max(1.5f, t * 0.12f);
    p.ring(w / 2, h / 2, r, edge, darker(c, 0.5f));
    p.ring(w / 2, h / 2, r - t + edge, edge, darker(c, 0.5f));
}

// [SECTION] Effects

// Step n of an effect: grows, then fades.
void stepOf(const Mods& m, float& size, float& alpha) {
    int n = std::max(1, m.number(0, 3));
    size = std::min(1.0f, 0.35f + 0.16f * static_cast<float>(n));
    alpha = n <= 4 ? 1.0f : std::max(0.25f, 1.0f - 0.15f * static_cast<float>(n - 4));
}

void burst(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), size, alpha;
    stepOf(m, size, alpha);
    Rgba c = m.colourOr(kPalette[1].colour);
    float r = std::min(w, h) / 2 * size;
    p.star(w / 2, h / 2, r * 0.5f, r, 10, 0.2f * static_cast<float>(m.number(0, 0)), c.withAlpha(alpha * 0.9f));
    p.star(w / 2, h / 2, r * 0.3f, r * 0.65f, 8, 0, kPalette[2].colour.withAlpha(alpha));
    p.ellipse(w / 2, h / 2, r * 0.25f, r * 0.25f, kWhite.withAlpha(alpha));
}

void splash(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), size, alpha;
    stepOf(m, size, alpha);
    Rgba c = m.colourOr(Rgba{0.85f, 0.95f, 1, 1});
    const Pt drops[] = {{0.3f, 0.3f}, {0.7f, 0.35f}, {0.5f, 0.6f}, {0.2f, 0.7f}, {0.8f, 0.72f}, {0.5f, 0.2f}};
    float r = std::min(w, h) * 0.12f * (0.6f + size * 0.5f);
    for (const Pt& d : drops) p.ellipse(w * d.x, h * d.y, r, r, c.withAlpha(0.55f * alpha));
}

void fire(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[1].colour);
    p.ellipse(w / 2, h * 0.4f, w * 0.42f, h * 0.38f, c.withAlpha(0.85f));
    p.polygon({{w * 0.1f, h * 0.45f}, {w * 0.9f, h * 0.45f}, {w * 0.5f, h}}, c.withAlpha(0.85f));
    p.ellipse(w / 2, h * 0.4f, w * 0.22f, h * 0.22f, kPalette[2].colour);
}

// A faint bubble around what it protects (its middle stays see-through).
void shield(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[7].colour);
    p.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, c.withAlpha(0.18f));
    p.fill(0, 0, w, h,
           [=](float x, float y) {
               float dx = (x - w / 2) / (w / 2 - 1), dy = (y - h / 2) / (h / 2 - 1), d = dx * dx + dy * dy;
               return d <= 1 && d >= 0.82f;
           },
           c.withAlpha(0.7f));
}

void hand(Painter& p, const Mods&) {
    float w = W(p), h = H(p);
    Rgba skin{1, 0.86f, 0.7f, 1};
    p.roundRect(w * 0.38f, h * 0.02f, w * 0.22f, h * 0.55f, w * 0.11f, darker(skin, 0.6f));
    p.roundRect(w * 0.41f, h * 0.04f, w * 0.16f, h * 0.52f, w * 0.08f, skin);
    p.roundRect(w * 0.2f, h * 0.42f, w * 0.66f, h * 0.5f, w * 0.2f, darker(skin, 0.6f));
    p.roundRect(w * 0.23f, h * 0.45f, w * 0.6f, h * 0.44f, w * 0.18f, skin);
}

void arrow(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[2].colour);
    float turn = m.direction == "left" ? kPi : m.direction == "up" ? -kPi / 2 : m.direction == "down" ? kPi / 2 : 0;
    float cx = w / 2, cy = h / 2, s = std::min(w, h) * 0.45f;
    auto at = [&](float x, float y) {
        return Pt{cx + s * (x * std::cos(turn) - y * std::sin(turn)), cy + s * (x * std::sin(turn) + y * std::cos(turn))};
    };
    std::vector<Pt> shape = {at(-0.9f, -0.3f), at(0.1f, -0.3f), at(0.1f, -0.8f), at(0.95f, 0),
                             at(0.1f, 0.8f),   at(0.1f, 0.3f),  at(-0.9f, 0.3f)};
    p.ellipse(cx, cy, s * 1.1f, s * 1.1f, kInk.withAlpha(0.35f));
    p.polygon(shape, c);
}

// [SECTION] Screen marks: chain, sign, slash, sparkle, sweep, spray

// Water thrown out at both ends of something bobbing; its middle, where the
// screen shows what floats, stays clear.
void spray(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), size, alpha;
    stepOf(m, size, alpha);
    Rgba c = m.colourOr(Rgba{0.85f, 0.95f, 1, 1});
    const Pt drops[] = {{0.06f, 0.4f}, {0.16f, 0.7f}, {0.22f, 0.3f}, {0.94f, 0.6f}, {0.84f, 0.3f}, {0.78f, 0.72f}};
    float r = std::min(w * 0.05f, h * 0.14f) * (0.6f + size * 0.5f);
    for (const Pt& d : drops) p.ellipse(w * d.x, h * d.y, r, r, c.withAlpha(0.55f * alpha));
}

// A chain across a locked thing: links left and right of a clear middle
// (where its lock shows), the word of the tap on a plate at the right end.
void chain(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), cy = h / 2, link = std::min(h * 0.34f, 18.0f);
    Rgba c = m.colourOr(kPalette[3].colour);
    float plate = std::min(w * 0.34f, h * 1.6f);
    for (float x = link * 0.6f; x + link * 0.6f < w - plate; x += link * 0.8f) {
        if (std::fabs(x - w / 2) < h * 0.45f) continue;
        bool upright = static_cast<int>(x / (link * 0.8f)) % 2;
        float rx = upright ? link * 0.3f : link * 0.55f, ry = upright ? link * 0.55f : link * 0.3f;
        p.fill(x - rx, cy - ry, x + rx, cy + ry,
               [=](float px, float py) {
                   float dx = (px - x) / rx, dy = (py - cy) / ry, d = dx * dx + dy * dy;
                   return d <= 1 && d >= 0.35f;
               },
               darker(c, m.pressed ? 0.6f : 0.85f));
    }
    float px = w - plate, ph = std::min(h - 4, 34.0f);
    p.roundRect(px, cy - ph / 2, plate - 1, ph, ph * 0.3f, darker(c, 0.45f));
    p.roundRect(px + 2, cy - ph / 2 + 2, plate - 5, ph - 4, ph * 0.25f, m.pressed ? darker(c, 0.75f) : c);
    p.text(text, px + 4, cy - ph / 2 + 3, plate - 9, ph - 6, kWhite, kInk);
}

// The white pictograms of `sign`, drawn in a box of side s centred on (cx, cy).
void pictogram(Painter& p, const std::string& name, float cx, float cy, float s, Rgba ink) {
    const Rgba shade = ink.scaled(0.25f).withAlpha(0.8f);
    auto at = [&](float x, float y) { return Pt{cx + s * x, cy + s * y}; };
    if (name == "pack") {  // a gift box
        p.rect(cx - s * 0.36f, cy - s * 0.1f, s * 0.72f, s * 0.46f, ink);
        p.rect(cx - s * 0.42f, cy - s * 0.26f, s * 0.84f, s * 0.18f, ink);
        p.rect(cx - s * 0.07f, cy - s * 0.26f, s * 0.14f, s * 0.62f, shade);
        p.ellipse(cx - s * 0.14f, cy - s * 0.34f, s * 0.12f, s * 0.08f, ink);
        p.ellipse(cx + s * 0.14f, cy - s * 0.34f, s * 0.12f, s * 0.08f, ink);
    } else if (name == "dash") {  // two chevrons pointing ahead (up)
        for (float dy : {-0.22f, 0.12f})
            p.polygon({at(-0.4f, dy + 0.2f), at(0, dy - 0.18f), at(0.4f, dy + 0.2f), at(0.4f, dy + 0.36f), at(0, dy - 0.02f),
                       at(-0.4f, dy + 0.36f)},
                      ink);
    } else if (name == "jump") {  // an arrow rising off a wave
        p.polygon({at(0, -0.44f), at(0.3f, -0.12f), at(0.1f, -0.12f), at(0.1f, 0.16f), at(-0.1f, 0.16f), at(-0.1f, -0.12f),
                   at(-0.3f, -0.12f)},
                  ink);
        for (int i = 0; i < 4; ++i) {
            float a = -0.42f + 0.21f * static_cast<float>(i);
            p.line(at(a, 0.34f), at(a + 0.105f, 0.26f), s * 0.07f, ink);
            p.line(at(a + 0.105f, 0.26f), at(a + 0.21f, 0.34f), s * 0.07f, ink);
        }
    } else if (name == "flags") {  // a gate of two flags
        for (float x : {-0.28f, 0.18f}) {
            p.rect(cx + s * x, cy - s * 0.4f, s * 0.07f, s * 0.8f, ink);
            p.polygon({at(x + 0.07f, -0.4f), at(x + 0.32f, -0.3f), at(x + 0.07f, -0.18f)}, ink);
        }
    } else if (name == "rock" || name == "smash") {
        std::vector<Pt> pts = {at(-0.4f, 0.26f), at(-0.3f, -0.12f), at(-0.06f, -0.34f), at(0.26f, -0.24f), at(0.42f, 0.12f),
                               at(0.26f, 0.34f), at(-0.2f, 0.36f)};
        p.polygon(pts, ink);
        if (name == "smash") {  // split by a crack
            const Pt crack[] = {at(0.02f, -0.42f), at(-0.08f, -0.12f), at(0.1f, 0.04f), at(-0.04f, 0.42f)};
            for (int i = 0; i < 3; ++i) p.line(crack[i], crack[i + 1], s * 0.1f, shade);
        } else {
            p.ellipse(cx - s * 0.08f, cy - s * 0.08f, s * 0.1f, s * 0.06f, shade);
        }
    } else if (name == "star") {
        p.star(cx, cy, s * 0.19f, s * 0.44f, 5, 0, ink);
    } else if (name == "coin") {
        p.ellipse(cx, cy, s * 0.4f, s * 0.4f, ink);
        p.ellipse(cx, cy, s * 0.29f, s * 0.29f, shade);
        p.text("$", cx - s * 0.25f, cy - s * 0.28f, s * 0.5f, s * 0.56f, ink, Rgba{0, 0, 0, 0});
    } else if (name == "clock") {
        p.ring(cx, cy, s * 0.38f, s * 0.09f, ink);
        p.line(at(0, 0), at(0, -0.26f), s * 0.08f, ink);
        p.line(at(0, 0), at(0.18f, 0.06f), s * 0.08f, ink);
    } else if (name == "bullet") {
        p.roundRect(cx - s * 0.15f, cy - s * 0.42f, s * 0.3f, s * 0.62f, s * 0.15f, ink);
        p.rect(cx - s * 0.19f, cy + s * 0.18f, s * 0.38f, s * 0.22f, ink);
    } else {
        p.text(name, cx - s / 2, cy - s / 2, s, s, ink, Rgba{0, 0, 0, 0});
    }
}

// text "PICTOGRAM [CAPTION]": an item's picture, the same at any size, so a
// small tray icon matches the big one; the caption only where it reads.
void sign(Painter& p, const std::string& text, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) / 2 - 1;
    Rgba c = m.colourOr(kPalette[8].colour);
    size_t space = text.find(' ');
    const std::string picto = text.substr(0, space), caption = space == std::string::npos ? "" : text.substr(space + 1);
    p.ellipse(w / 2, h / 2, r, r, darker(c, 0.45f));
    p.ellipse(w / 2, h / 2, r * 0.88f, r * 0.88f, c);
    Rgba ink = m.off ? Rgba{0.85f, 0.85f, 0.85f, 1} : kWhite;
    const bool captioned = !caption.empty() && r >= 25;
    pictogram(p, picto, w / 2, h / 2 - (captioned ? r * 0.2f : 0), r * (captioned ? 1.05f : 1.3f), ink);
    if (captioned) p.text(caption, w / 2 - r * 0.7f, h / 2 + r * 0.3f, r * 1.4f, r * 0.45f, kWhite, kInk);
}

// An off mark: one thin slash, so the word of what it lies on still reads.
void slash(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), t = std::max(2.0f, std::min(w, h) * 0.035f);
    Pt a{w * 0.88f, h * 0.1f}, b{w * 0.12f, h * 0.9f};
    p.line(a, b, t + 1.5f, kInk.withAlpha(0.6f));
    p.line(a, b, t, m.colourOr(kPalette[0].colour));
}

// Small four-point glints along the edges (the middle stays clear for the
// word the picture frames); the variant moves them from frame to frame.
void sparkle(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(h * 0.16f, 12.0f);
    const Pt places[] = {{0.06f, 0.22f}, {0.94f, 0.78f}, {0.5f, 0.08f}, {0.2f, 0.9f}, {0.8f, 0.12f}, {0.94f, 0.3f}};
    int n = std::max(1, m.number(0, 1));
    Rgba c = m.colourOr(kPalette[2].colour);
    for (int i = 0; i < 2; ++i) {
        const Pt& q = places[static_cast<size_t>(n * 2 + i) % 6];
        float x = std::clamp(w * q.x, r, w - r), y = std::clamp(h * q.y, r, h - r);
        p.star(x, y, r * 0.22f, r, 4, 0, c.withAlpha(0.9f));
        p.ellipse(x, y, r * 0.25f, r * 0.25f, kWhite);
    }
}

// A faint band of light crossing the picture; the variant is how far it has
// gone (1 at the left edge).
void sweep(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), band = w * 0.16f;
    float centre = -band + (w + 2 * band) * static_cast<float>(std::max(1, m.number(0, 1)) - 1) / 5.0f;
    p.fill(0, 0, w, h, [=](float x, float y) { return std::fabs(x - centre - (h / 2 - y) * 0.4f) < band / 2; },
           kWhite.withAlpha(0.28f));
}

// [SECTION] Runner: pads, foes, rays, digits, stage map, sign-in days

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

// text: "CELLW CELLH FIRSTCHAR", as charmap; each glyph fills its cell.
void digits(Painter& p, const std::string& text, const Mods& m) {
    int cw = 0, ch = 0;
    char first = ' ';
    if (std::sscanf(text.c_str(), "%d %d %c", &cw, &ch, &first) != 3 || cw <= 0 || ch <= 0) return;
    int columns = p.width() / cw, rows = p.height() / ch;
    for (int i = 0; i < columns * rows && first + i <= 126; ++i) {
        float x = static_cast<float>(i % columns * cw), y = static_cast<float>(i / columns * ch);
        p.glyphs(std::string(1, static_cast<char>(first + i)), x + 0.5f, y, static_cast<float>(cw) - 1,
                 static_cast<float>(ch), m.colourOr(kWhite), kInk);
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
// top and its coins below, the middle left clear for the day's highlight
// and check mark beneath. Text: "CELLW CELLH|Day 1:300@X,Y|...", each cell's
// centre in picture pixels.
void signDays(Painter& p, const std::string& text, const Mods& m) {
    const std::vector<std::string> lines = splitLines(text);
    float cw = 0, ch = 0;
    if (std::sscanf(lines[0].c_str(), "%f %f", &cw, &ch) != 2) return;
    Rgba c = m.colourOr(kPalette[3].colour);
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t colon = lines[i].find(':'), at = lines[i].find('@');
        float x = 0, y = 0;
        if (colon == std::string::npos || at == std::string::npos || at < colon ||
            std::sscanf(lines[i].c_str() + at + 1, "%f,%f", &x, &y) != 2)
            continue;
        float l = x - cw / 2, t = y - ch / 2;
        p.roundFrame(l, t, cw, ch, 10, 3, c);
        p.roundRect(l + 3, t + 3, cw - 6, ch * 0.26f, 6, darker(c, 0.5f).withAlpha(0.85f));
        p.text(lines[i].substr(0, colon), l + 6, t + 3, cw - 12, ch * 0.26f, kWhite, kInk);
        float coinY = t + ch * 0.78f, cr = ch * 0.1f;
        p.ellipse(l + 12 + cr, coinY, cr, cr, kPalette[3].colour);
        p.text(lines[i].substr(colon + 1, at - colon - 1), l + 14 + 2 * cr, coinY - ch * 0.12f, cw * 0.42f, ch * 0.24f,
               kPalette[2].colour, kInk);
    }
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

// [SECTION] Dispatch

using Draw = void (*)(Painter&, const Mods&);
const std::map<std::string, Draw>& plainLooks() {
    static const std::map<std::string, Draw> looks = {
        {"bar", bar},         {"water", water},   {"bank", bank},   {"tree", tree},     {"rock", rock},
        {"house", house},     {"flower", flower}, {"star", seaStar}, {"mine", mine},    {"flag", flag},
        {"coin", coin},       {"diamond", diamond}, {"dimmer", dimmer}, {"mask", mask}, {"ring", ring},
        {"burst", burst},     {"splash", splash}, {"hand", hand},   {"arrow", arrow},   {"lock", lock},
        {"gull", gull},       {"people", people}, {"ladder", ladder}, {"vine", vine},   {"bunting", bunting},
        {"light", light},     {"bottle", bottle}, {"fire", fire},   {"shield", shield}, {"heart", heart},
        {"bullet", bullet},   {"deck", deck},     {"dial", dial},   {"slash", slash}, {"sparkle", sparkle},
        {"sweep", sweep},     {"spray", spray},
        {"boat", [](Painter& p, const Mods& m) { boatHull(p, m, 1.0f); }},
        {"rays", rays},       {"tick", tick},     {"chest", chest},
    };
    return looks;
}
}  // namespace

bool namedColour(const std::string& name, Rgba& out) {
    for (const auto& c : kPalette)
        if (name == c.name) {
            out = c.colour;
            return true;
        }
    return false;
}

void drawLook(Painter& p, const engine::StandInLook& look, const std::string& name) {
    if (p.width() <= 0 || p.height() <= 0) return;
    const Mods m = readMods(look);
    const std::string& k = look.kind;
    if (k.empty() || k == "outline") return outline(p, name);
    if (k == "button") return button(p, look.text, m);
    if (k == "icon") return icon(p, look.text, m);
    if (k == "label") return label(p, look.text, m);
    if (k == "panel") return panel(p, look.text, m);
    if (k == "tag") return tag(p, look.text, m);
    if (k == "chain") return chain(p, look.text, m);
    if (k == "sign") return sign(p, look.text, m);
    if (k == "backdrop") return backdrop(p, look.text, m);
    if (k == "charmap") return charmap(p, look.text, m);
    if (k == "gauge") return gauge(p, look.text, m);
    if (k == "pad") return pad(p, look.text, m);
    if (k == "foe") return foe(p, look.text, m);
    if (k == "digits") return digits(p, look.text, m);
    if (k == "stagemap") return stageMap(p, look.text, m);
    if (k == "signdays") return signDays(p, look.text, m);
    if (k == "track") return track(p, look.text, m);
    auto it = plainLooks().find(k);
    if (it != plainLooks().end()) return it->second(p, m);
    outline(p, name);
}

}  // namespace standins
