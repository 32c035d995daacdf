// Looks of the waterway: water and banks, both tiling top to bottom.
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace standins::looks {

namespace {

// Draws `draw` at y and one height up, so what crosses the bottom wraps.
template <typename F>
void wrapped(Painter& p, F draw) {
    draw(0.0f);
    draw(-H(p));
}

// A stream running down the land beside its shore, `width` wide from
// `x`; the step moves its ripples down, so the frames of a flow animate.
void stream(Painter& p, float x, float width, int step) {
    const float h = H(p);
    const Rgba water{0.20f, 0.62f, 0.90f, 1};
    p.rect(x, 0, width, h, water);
    const float gap = 48, shift = gap * static_cast<float>(((step % 4) + 4) % 4) / 4;
    for (float y = shift; y < h; y += gap)
        p.line({x + width * 0.25f, y}, {x + width * 0.75f, y + 10}, std::max(2.0f, width * 0.12f),
               lighter(water, 0.6f).withAlpha(0.7f));
}

}  // namespace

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

// Land along the water. A side modifier says where the water is; the land
// keeps to the other, outer side, as wide as the first number says (half the
// picture without it), so a bank piece anchored at its outer edge keeps its
// land off the lanes. Without a side the land fills the picture.
// Further numbers: a stream's width (running down the land beside the
// shore) and the frame of its flow.
void bank(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[19].colour);
    bool waterLeft = m.direction == "left";
    float land = w;
    if (!m.direction.empty()) land = std::clamp(static_cast<float>(m.number(0, static_cast<int>(w / 2))), 1.0f, w);
    float x0 = waterLeft ? w - land : 0;
    float shore = std::min(24.0f, land * 0.15f);
    p.rect(waterLeft ? x0 + shore : x0, 0, land - shore, h, c);
    p.rect(waterLeft ? x0 : x0 + land - shore, 0, shore, h, kPalette[14].colour);
    const int dots = std::max(14, static_cast<int>(h / 50));
    for (int i = 0; i < dots; ++i) {
        float x = std::fmod(37.0f * static_cast<float>(i) + 11, std::max(1.0f, land - shore - 10)) + x0 +
                  (waterLeft ? shore : 0) + 5;
        float y = h * static_cast<float>(i) / static_cast<float>(dots);
        wrapped(p, [&](float dy) { p.ellipse(x, y + dy, 6, 4, darker(c, 0.8f)); });
    }
    const float streamW = std::min(static_cast<float>(m.number(1, 0)), land - shore);
    if (streamW > 0) stream(p, waterLeft ? x0 + shore : x0 + land - shore - streamW, streamW, m.number(2, 0));
}

}  // namespace standins::looks
