// Looks of effects: bursts, splashes, fire, shields, the guiding hand,
// arrows.
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace standins::looks {

// Step n of an effect: grows, then fades.
void stepOf(const Mods& m, float& size, float& alpha) {
    // A missing number counts as step 3 (size 0.83, opaque), and zero or less as step 1 (size
    // 0.51). Size reaches its cap of 1 at step 5, where alpha starts to drop: 0.85 there, then
    // down to the floor of 0.25 from step 9 on.
    int n = std::max(1, m.number(0, 3));
    size = std::min(1.0f, 0.35f + 0.16f * static_cast<float>(n));
    alpha = n <= 4 ? 1.0f : std::max(0.25f, 1.0f - 0.15f * static_cast<float>(n - 4));
}

void burst(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), size, alpha;
    stepOf(m, size, alpha);
    Rgba c = m.colourOr(kPalette[1].colour);
    float r = std::min(w, h) / 2 * size;
    // The outer star takes the raw number, 0 when absent, so it changes from step to step even
    // once the size is capped; the inner star gets a fixed 0.
    p.star(w / 2, h / 2, r * 0.5f, r, 10, 0.2f * static_cast<float>(m.number(0, 0)), c.withAlpha(alpha * 0.9f));
    p.star(w / 2, h / 2, r * 0.3f, r * 0.65f, 8, 0, kPalette[2].colour.withAlpha(alpha));
    p.ellipse(w / 2, h / 2, r * 0.25f, r * 0.25f, kWhite.withAlpha(alpha));
}

void splash(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), size, alpha;
    stepOf(m, size, alpha);
    Rgba c = m.colourOr(Rgba{0.85f, 0.95f, 1, 1});
    const Pt drops[] = {{0.3f, 0.3f}, {0.7f, 0.35f}, {0.5f, 0.6f}, {0.2f, 0.7f}, {0.8f, 0.72f}, {0.5f, 0.2f}};
    // The drops keep their places and only swell, from about 0.86 to 1.1 times 12% of the shorter
    // side.
    float r = std::min(w, h) * 0.12f * (0.6f + size * 0.5f);
    for (const Pt& d : drops) p.ellipse(w * d.x, h * d.y, r, r, c.withAlpha(0.55f * alpha));
}

void fire(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[1].colour);
    p.ellipse(w / 2, h * 0.4f, w * 0.42f, h * 0.38f, c.withAlpha(0.85f));
    // Y grows downwards, so this tapers from the round body to a tip on the bottom edge.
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
               // d is a squared distance, so 0.82 starts the rim at about 0.91 of the radius.
               return d <= 1 && d >= 0.82f;
           },
           c.withAlpha(0.7f));
}

// A pointing hand, finger up: a see-through fill inside a solid rim, so the
// word of what it points at still reads through it.
void hand(Painter& p, const Mods&) {
    float w = W(p), h = H(p), rim = std::max(2.0f, w * 0.035f);
    // The edge is mixed from an opaque tone, since one taken from skin would carry its 0.45 alpha.
    Rgba skin{1, 0.86f, 0.7f, 0.45f}, edge = darker(Rgba{1, 0.86f, 0.7f, 1}, 0.6f);
    p.roundRect(w * 0.38f, h * 0.02f, w * 0.22f, h * 0.42f, w * 0.11f, skin);
    p.roundRect(w * 0.2f, h * 0.42f, w * 0.66f, h * 0.5f, w * 0.2f, skin);
    p.roundFrame(w * 0.38f, h * 0.02f, w * 0.22f, h * 0.44f, w * 0.11f, rim, edge);
    p.roundFrame(w * 0.2f, h * 0.42f, w * 0.66f, h * 0.5f, w * 0.2f, rim, edge);
}

void arrow(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[2].colour);
    // No direction, or an unknown one, points right. With y downwards, up is a negative quarter
    // turn: the tip (0.95, 0) lands at (0, -0.95), above the centre.
    float turn = m.direction == "left" ? kPi : m.direction == "up" ? -kPi / 2 : m.direction == "down" ? kPi / 2 : 0;
    float cx = w / 2, cy = h / 2, s = std::min(w, h) * 0.45f;
    auto at = [&](float x, float y) {
        return Pt{cx + s * (x * std::cos(turn) - y * std::sin(turn)), cy + s * (x * std::sin(turn) + y * std::cos(turn))};
    };
    std::vector<Pt> shape = {at(-0.9f, -0.3f), at(0.1f, -0.3f), at(0.1f, -0.8f), at(0.95f, 0),
                             at(0.1f, 0.8f),   at(0.1f, 0.3f),  at(-0.9f, 0.3f)};
    // Drawn first to lie behind the arrow; its radius of 1.1 s holds every corner at any turn and
    // stays within the picture.
    p.ellipse(cx, cy, s * 1.1f, s * 1.1f, kInk.withAlpha(0.35f));
    p.polygon(shape, c);
}

}  // namespace standins::looks
