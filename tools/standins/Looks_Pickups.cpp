// Looks of what the boat meets: coins, diamonds, mines, flags, locks,
// hearts, bullets.
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace standins::looks {

// With a side modifier the coin stands at that end of a wider picture and
// the rest stays clear, for the count the screen writes beside it.
void coin(Painter& p, const Mods& m) {
    // For "left" the width is taken to be the height, so the coin centres in a square at the left
    // end: a 100 by 40 picture puts it at x 20 with radius 19, the last pixel being kept as a
    // margin.
    float h = H(p), w = m.direction == "left" ? h : W(p), r = std::min(w, h) / 2 - 1;
    // a spin's frames narrow the coin and widen it again
    int step = m.number(0, -1);
    // Steps 0 to 5 make one half turn that then repeats: full width at 0, 0.87 at 1, 0.5 at 2, and
    // at 3, where the cosine reaches zero, the 0.18 floor keeps a sliver in sight. Without a
    // number the step is -1 and the coin stays round.
    float squeeze = step >= 0 ? std::max(0.18f, std::fabs(std::cos(kPi * static_cast<float>(step) / 6.0f))) : 1.0f;
    coinAt(p, w / 2, h / 2, r, squeeze, m.colourOr(kPalette[3].colour));
}

void coinAt(Painter& p, float cx, float cy, float r, float squeeze, Rgba c) {
    p.ellipse(cx, cy, r * squeeze, r, darker(c, 0.6f));
    p.ellipse(cx, cy, r * 0.84f * squeeze, r * 0.84f, c);
    p.ellipse(cx, cy, r * 0.6f * squeeze, r * 0.6f, lighter(c, 0.3f));
    // The sign isn't narrowed with the coin, so it is left out once the coin gets too thin to hold
    // it; in a spin that drops it at steps 2, 3 and 4.
    if (squeeze > 0.6f) p.text("$", cx - r * 0.5f, cy - r * 0.55f, r, r * 1.1f, darker(c, 0.55f), Rgba{0, 0, 0, 0});
}

void diamond(Painter& p, const Mods& m) { diamondIn(p, 0, 0, W(p), H(p), m.colourOr(kPalette[7].colour)); }

void diamondIn(Painter& p, float x, float y, float w, float h, Rgba c) {
    auto at = [&](float u, float v) { return Pt{x + w * u, y + h * v}; };
    std::vector<Pt> gem = {at(0.2f, 0.1f), at(0.8f, 0.1f), at(0.97f, 0.35f), at(0.5f, 0.95f), at(0.03f, 0.35f)};
    p.polygon(gem, darker(c, 0.5f));
    const Pt middle = at(0.5f, 0.45f);
    // Shrinks the corners in place, so the dark gem has to be painted before this; what stays
    // uncovered of it becomes the rim.
    for (auto& q : gem) q = {middle.x + (q.x - middle.x) * 0.82f, middle.y + (q.y - middle.y) * 0.82f};
    p.polygon(gem, c);
    p.polygon({at(0.28f, 0.2f), at(0.72f, 0.2f), at(0.5f, 0.36f)}, lighter(c, 0.6f));
}

void mine(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.3f;
    Rgba c = m.colourOr(Rgba{0.18f, 0.18f, 0.22f, 1});
    for (int i = 0; i < 8; ++i) {
        float a = kPi * 2 * static_cast<float>(i) / 8;
        // The spikes start at the centre and reach 1.45 radii, so the body must come after them to
        // hide where they cross.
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
    // Only the tip moves, the pole side stays fixed: steps 0 to 3 shift it by 0, 0.06, 0 and -0.06
    // of the height. A flag without a number takes step 1.
    float wave = 0.06f * std::sin(kPi * static_cast<float>(step) / 2);
    p.polygon({{w * 0.22f, h * 0.05f}, {w * 0.98f, h * (0.1f + wave)}, {w * 0.22f, h * 0.3f}}, c);
}

void lock(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), s = std::min(w, h);
    Rgba c = m.colourOr(kPalette[3].colour);
    // The shackle is a whole ring; the body drawn next covers its lower part.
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
    // The triangle's top corners lie just inside the outer edges of the two lobes, so the three
    // shapes join without a notch; move or resize them together.
    p.polygon({{cx - s * 0.44f, cy - s * 0.04f}, {cx + s * 0.44f, cy - s * 0.04f}, {cx, cy + s * 0.42f}}, c);
    p.rect(cx - s * 0.05f, cy - s * 0.25f, s * 0.1f, s * 0.34f, kWhite);
    p.rect(cx - s * 0.17f, cy - s * 0.13f, s * 0.34f, s * 0.1f, kWhite);
}

void bullet(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[2].colour);
    // Drawn first and larger, so it shows as a rim around the light core.
    p.ellipse(w / 2, h / 2, w * 0.3f, h * 0.45f, darker(c, 0.7f));
    p.ellipse(w / 2, h / 2, w * 0.2f, h * 0.35f, lighter(c, 0.5f));
}

}  // namespace standins::looks
