// Looks of boats: the hull alone and the full deck.
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace standins::looks {

namespace {

// The player's six boats (cool colours) and the enemies' (warm).
constexpr Rgba kPlayerBoats[] = {{0.16f, 0.44f, 0.92f, 1}, {0.12f, 0.74f, 0.86f, 1}, {0.14f, 0.66f, 0.36f, 1},
                                 {0.40f, 0.34f, 0.90f, 1}, {0.52f, 0.80f, 0.20f, 1}, {0.10f, 0.54f, 0.60f, 1}};
constexpr Rgba kEnemyBoats[] = {{0.86f, 0.16f, 0.14f, 1}, {0.94f, 0.48f, 0.08f, 1}};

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

}  // namespace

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

}  // namespace standins::looks
