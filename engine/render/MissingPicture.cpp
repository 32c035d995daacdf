/*
 * Draws a labelled box in place of a picture: a fill coloured from a hash of its name, a darker
 * edge one output pixel wide, and the name centred on top. Rectangles reach the Target in node
 * units with the world transform, while text is measured and placed in output pixels. No state is
 * kept between calls, so a name gets the same colour in every frame.
 */
#include "render/MissingPicture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kNameSize = 12;  // design points
constexpr int kSmallestNamePixels = 7;
constexpr float kNameMargin = 4;  // output pixels left beside the name

uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

// Rounds to nearest, and 255 is neutral: mul8(x, 255) gives x, so a white tint changes nothing.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color4 modulate(Color4 c, Color4 tint) {
    return Color4{mul8(c.r, tint.r), mul8(c.g, tint.g), mul8(c.b, tint.b), mul8(c.a, tint.a)};
}

// One output pixel across and down, in node units, at most half the box.
void pixelSteps(const Rect& quad, const Affine& world, float& px, float& py) {
    float across = std::hypot(world.a, world.b), down = std::hypot(world.c, world.d);
    // The cap at half the box keeps inset() from going negative on tiny boxes, and a zero scale
    // never divides.
    px = across > 0 ? std::min(1 / across, quad.size.width / 2) : quad.size.width / 2;
    py = down > 0 ? std::min(1 / down, quad.size.height / 2) : quad.size.height / 2;
}

Rect inset(const Rect& quad, const Affine& world) {
    float px = 0, py = 0;
    pixelSteps(quad, world, px, py);
    return Rect(quad.minX() + px, quad.minY() + py, quad.size.width - 2 * px, quad.size.height - 2 * py);
}

// Four one-pixel strips inside the box's edges.
void outline(MissingPicture::Target& target, const Rect& quad, const Affine& world, Color4 color) {
    float px = 0, py = 0;
    pixelSteps(quad, world, px, py);
    float w = quad.size.width, h = quad.size.height;
    target.fill(Rect(quad.minX(), quad.maxY() - py, w, py), world, color);
    target.fill(Rect(quad.minX(), quad.minY(), w, py), world, color);
    // The side strips leave out the corner rows, so a translucent edge is not blended twice there.
    target.fill(Rect(quad.minX(), quad.minY() + py, px, h - 2 * py), world, color);
    target.fill(Rect(quad.maxX() - px, quad.minY() + py, px, h - 2 * py), world, color);
}

}  // namespace

Color4 MissingPicture::standInColor(const std::string& name) {
    // Hue from the hash, soft saturation and brightness so the name reads.
    uint32_t h = fnv1a(name);
    float hue = static_cast<float>(h % 360);
    // Separate hash bits vary saturation (0.35 to 0.64) and brightness (0.70 to 0.94) apart from
    // the hue.
    float s = 0.35f + static_cast<float>((h >> 9) % 30) / 100.0f;
    float v = 0.70f + static_cast<float>((h >> 17) % 25) / 100.0f;
    // HSV to RGB by sextant: hue 90 gives hp 1.5 and x = c / 2, so case 1 sets r to half of g
    // before m is added.
    float c = v * s, hp = hue / 60.0f, x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    auto to8 = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
    return Color4{to8(r), to8(g), to8(b), 255};
}

Color4 MissingPicture::fillColor(const ImagePiece& image, Color4 tint) {
    return modulate(standInColor(image.name.empty() ? image.file : image.name), tint);
}

void MissingPicture::draw(Target& target, const ImagePiece& image, const Rect& quad, const Affine& world,
                          Color4 tint, float textScale) {
    const std::string& name = image.name.empty() ? image.file : image.name;
    Color4 fill = fillColor(image, tint);
    Color4 edge{static_cast<uint8_t>(fill.r * 11 / 20), static_cast<uint8_t>(fill.g * 11 / 20),
                static_cast<uint8_t>(fill.b * 11 / 20), fill.a};
    if (fill.a == 255) {
        // Opaque: the edge's colour, the fill's inside it (two fills, not five).
        target.fill(quad, world, edge);
        target.fill(inset(quad, world), world, fill);
    } else {
        // Nested fills would let the edge colour show through a translucent middle, so only strips
        // go over it.
        target.fill(quad, world, fill);
        outline(target, quad, world, edge);
    }
    if (name.empty()) return;
    TextRequest text;
    text.text = name;
    text.pixelSize = static_cast<int>(std::lround(kNameSize * textScale));
    text.align = HAlign::Center;
    // Opaque here because the opacity is handed to drawTextAt separately; setting it in both would
    // fade the name twice.
    text.color = Color4{edge.r, edge.g, edge.b, 255};
    int w = 0, h = 0;
    if (!target.textSize(text, w, h)) return;
    float across = quad.size.width * std::hypot(world.a, world.b) - kNameMargin;
    if (w > across) {
        // Shrinks in proportion: 120 wide with 80 free takes size 12 to 8. The new size is
        // measured again because w and h centre the text below.
        text.pixelSize = static_cast<int>(static_cast<float>(text.pixelSize) * across / static_cast<float>(w));
        if (text.pixelSize < kSmallestNamePixels || !target.textSize(text, w, h)) return;
    }
    Vec2 centre = world.apply(Vec2(quad.midX(), quad.midY()));
    bool upright = world.b == 0 && world.c == 0;
    float tall = quad.size.height * std::fabs(world.d);
    // A background is set only where the text sits on plain fill: the 2 leaves out the top and
    // bottom edge rows.
    if (upright && fill.a == 255 && static_cast<float>(h) <= tall - 2) text.background = fill;
    target.drawTextAt(text, static_cast<int>(std::round(centre.x - static_cast<float>(w) / 2)),
                      static_cast<int>(std::round(centre.y - static_cast<float>(h) / 2)), edge.a);
}

}  // namespace engine
