// See-through looks: outline, dimmer, mask, ring, dial; each leaves what
// lies beneath in sight.
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace standins::looks {

namespace {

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

}  // namespace

void outline(Painter& p, const std::string& name) {
    float w = W(p), h = H(p);
    Rgba c = nameColour(name);
    float t = std::min(2.0f, std::min(w, h) / 4);
    p.roundFrame(0, 0, w, h, 0, t, c.withAlpha(0.9f));
    float th = std::min(14.0f, h - 2 * t);
    if (th >= 6) p.text(name, t + 1, h / 2 - th / 2, w - 2 * t - 2, th, kWhite, kInk, false);
}

// Numbers: the shade's opacity in percent (60 when absent) and its width
// from the left edge (all of the picture when absent).
void dimmer(Painter& p, const Mods& m) {
    float alpha = static_cast<float>(m.number(0, 60)) / 100.0f;
    float width = std::clamp(static_cast<float>(m.number(1, p.width())), 0.0f, W(p));
    p.rect(0, 0, width, H(p), m.colourOr(kPalette[17].colour).withAlpha(alpha));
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

}  // namespace standins::looks
