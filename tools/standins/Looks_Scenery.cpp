// Looks of the scenery beside the water: trees, rocks, houses, flowers,
// sea stars, gulls, people, ladders, vines, bunting, lights, bottles.
#include "Looks.h"

#include <algorithm>
#include <cmath>

namespace standins::looks {

void tree(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[4].colour);
    // The trunk starts at 0.55 of the height while the crown reaches down to 0.72, so painting the
    // crown afterwards hides the trunk's top.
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
    // Pulls each corner 15 percent towards the picture's centre, so x 0.1 becomes 0.16 of the
    // width. It overwrites the points, so the dark outline must already be painted.
    for (auto& q : pts) q = {w / 2 + (q.x - w / 2) * 0.85f, h / 2 + (q.y - h / 2) * 0.85f};
    p.polygon(pts, c);
    p.ellipse(w * 0.4f, h * 0.35f, w * 0.15f, h * 0.1f, lighter(c, 0.4f));
}

void house(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[0].colour);
    p.rect(w * 0.15f, h * 0.45f, w * 0.7f, h * 0.5f, kPalette[14].colour);
    // Comes after the wall and overlaps its top by 0.03 of the height, which leaves no gap under
    // the roof.
    p.polygon({{w * 0.05f, h * 0.48f}, {w * 0.5f, h * 0.08f}, {w * 0.95f, h * 0.48f}}, c);
    p.rect(w * 0.42f, h * 0.7f, w * 0.16f, h * 0.25f, kPalette[12].colour);
}

void flower(Painter& p, const Mods& m) {
    float w = W(p), h = H(p), r = std::min(w, h) * 0.18f;
    Rgba c = m.colourOr(kPalette[11].colour);
    // Half the width caps the blossom's height in tall pictures: at 50 by 200 it sits at y 25, not
    // 80, and the rest is left to the stem. The petals reach 2.1 radii from here, which still fits
    // inside the picture.
    float cx = w / 2, cy = std::min(h * 0.4f, w / 2);
    // Only pictures clearly taller than wide get a stem, drawn first so that the blossom covers
    // its upper end. At 60 wide that takes more than 72 in height.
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
    // Both stars share centre, point count and rotation, so the darker one shows as an even
    // outline behind the smaller.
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
    // Indexed directly by the loop below, so it needs at least as many shirts as there are people.
    const Rgba shirts[] = {kPalette[0].colour, kPalette[8].colour, kPalette[2].colour, kPalette[11].colour,
                           kPalette[4].colour};
    for (int i = 0; i < 5; ++i) {
        // Places are 0.18 of the width apart and bodies 0.16 wide, which leaves a narrow gap
        // between neighbours. Odd places stand higher, making a second row.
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
    // The 10 pixel floor takes over below a width of 25; it keeps the rungs apart and the loop
    // advancing. At 100 wide the rungs are 40 apart and 8 thick.
    for (float y = h * 0.05f; y < h; y += std::max(10.0f, w * 0.4f)) p.rect(w * 0.12f, y, w * 0.76f, w * 0.08f, c);
}

void vine(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(kPalette[4].colour);
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) / n, b = static_cast<float>(i + 1) / n;
        // Half a sine wave makes the vine hang: 0.3 of the height at both ends, 0.55 in the
        // middle. Each piece ends where the next begins, so the line has no breaks.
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
    // A flag fills 0.6 of a step and the rest is gap. At 200 by 50 the step is 30, so flags start
    // at 7.5 and six fit, the last at 157.5. The test asks for only half a step of room, so a last
    // flag may lose a little at the right edge.
    for (float x = step / 4; x + step / 2 < w; x += step, ++i)
        p.polygon({{x, h * 0.2f}, {x + step * 0.6f, h * 0.2f}, {x + step * 0.3f, h * 0.75f}}, colours[i % 4]);
}

void light(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    p.rect(w * 0.42f, h * 0.3f, w * 0.16f, h * 0.7f, kPalette[15].colour);
    p.roundRect(w * 0.15f, 0, w * 0.7f, h * 0.35f, w * 0.2f, kInk);
    // Both radii come from the width, which keeps the lamp round whatever the picture's shape.
    p.ellipse(w * 0.5f, h * 0.17f, w * 0.25f, w * 0.25f, m.colourOr(kPalette[0].colour));
}

void bottle(Painter& p, const Mods& m) {
    float w = W(p), h = H(p);
    Rgba c = m.colourOr(Rgba{0.45f, 0.16f, 0.10f, 1});
    p.roundRect(w * 0.2f, h * 0.35f, w * 0.6f, h * 0.62f, w * 0.2f, c);
    // The neck runs 0.05 of the height into the body, so the two join in one colour despite the
    // body's rounded corners.
    p.rect(w * 0.38f, h * 0.05f, w * 0.24f, h * 0.35f, c);
    p.rect(w * 0.2f, h * 0.55f, w * 0.6f, h * 0.15f, kPalette[0].colour);
}

}  // namespace standins::looks
