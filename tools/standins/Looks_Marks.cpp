// Looks of screen marks: spray, chain, sign (with its pictograms), slash,
// sparkle, sweep.
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace standins::looks {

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

namespace {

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

}  // namespace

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

namespace {

// Speed: streaks of light rushing along both sides, the middle (where the
// boat runs) clear; the variant moves them on.
void speedStreaks(Painter& p, const Mods& m) {
    const float w = W(p), h = H(p), side = w * 0.2f, length = h * 0.16f;
    const Rgba c = m.colourOr(kWhite);
    const float shift = length * 0.5f * static_cast<float>(std::max(1, m.number(0, 1)) - 1);
    for (int i = 0; i < 14; ++i) {
        const float t = static_cast<float>(i);
        const float x = std::fmod(17.0f * t * t + 29.0f * t + 7, side - 6) + 3;
        const float y = std::fmod(h * 0.618f * t + shift, h + length) - length;
        const float width = 2.0f + static_cast<float>(i % 3);
        for (float sx : {x, w - x}) p.line({sx, y}, {sx, y + length}, width, c.withAlpha(0.55f));
    }
}

}  // namespace

// A faint band of light crossing the picture; the variant is how far it has
// gone (1 at the left edge). With up or down it is speed streaks instead.
void sweep(Painter& p, const Mods& m) {
    if (m.direction == "up" || m.direction == "down") return speedStreaks(p, m);
    float w = W(p), h = H(p), band = w * 0.16f;
    float centre = -band + (w + 2 * band) * static_cast<float>(std::max(1, m.number(0, 1)) - 1) / 5.0f;
    p.fill(0, 0, w, h, [=](float x, float y) { return std::fabs(x - centre - (h / 2 - y) * 0.4f) < band / 2; },
           kWhite.withAlpha(0.28f));
}

}  // namespace standins::looks
