/*
 * Turns a percentage into the part of a sprite's picture to show. Both shapes are worked out in
 * doubles on a unit square, by unitRadial for the sweep and by barAxis once per axis for the bar;
 * vertexAt then scales the mesh corners to the content and adds texture coordinates. The setters
 * clamp their input, so the geometry can count on ranges of 0 to 100 and 0 to 1. draw reads the
 * sprite's frame, flips and colour anew each time, while the content size stays as create copied
 * it.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Infinity gives 0 here, not 1, because the finite test comes before the clamping.
float clamp01(float v) { return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f; }

struct UnitPoint {
    double x, y;
};

// The radial outline in unit coordinates: midpoint first, then the edge.
std::vector<UnitPoint> unitRadial(double p, Vec2 mid, bool reverse) {
    std::vector<UnitPoint> out;
    if (p <= 0) return out;
    const double cx = mid.x, cy = mid.y, sign = reverse ? -1 : 1;
    const double theta = std::min(1.0, p) * kTwoPi;
    auto angleOf = [&](const UnitPoint& q) {
        // Passing x before y makes the angle run clockwise from 12 o'clock, and sign mirrors x so
        // that a reversed sweep also meets growing angles. With a centred midpoint the corner (1,
        // 0) lies at 135 degrees, or at 225 when reversed.
        double a = std::atan2(sign * (q.x - cx), q.y - cy);
        return a < 0 ? a + kTwoPi : a;
    };
    const UnitPoint top{cx, 1};
    out.push_back({cx, cy});
    out.push_back(top);
    std::vector<std::pair<double, UnitPoint>> corners;
    for (UnitPoint q : {UnitPoint{1, 1}, UnitPoint{1, 0}, UnitPoint{0, 0}, UnitPoint{0, 1}}) {
        // A corner on the midpoint has no direction, and one equal to top is already in the
        // outline.
        bool isCentre = q.x == cx && q.y == cy, isTop = q.x == top.x && q.y == top.y;
        if (isCentre || isTop) continue;
        double a = angleOf(q);
        // Strictly less: a corner exactly under the hand is left to the end point computed below.
        if (a < theta) corners.push_back({a, q});
    }
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& c : corners) out.push_back(c.second);
    // A full turn closes on top itself, so the last wedge has no rounding gap.
    if (p >= 1) {
        out.push_back(top);
        return out;
    }
    // Where the hand meets the content's edge.
    double dx = sign * std::sin(theta), dy = std::cos(theta);
    // t becomes the distance to the nearest side in the hand's direction. At p = 0.25 with a
    // centred midpoint dx is 1, so t is 0.5 and the hand ends at (1, 0.5). The 1e-12 limits keep a
    // nearly parallel side from being divided by almost zero.
    double t = 1e30;
    if (dx > 1e-12) t = std::min(t, (1 - cx) / dx);
    if (dx < -1e-12) t = std::min(t, -cx / dx);
    if (dy > 1e-12) t = std::min(t, (1 - cy) / dy);
    if (dy < -1e-12) t = std::min(t, -cy / dy);
    out.push_back({std::min(1.0, std::max(0.0, cx + t * dx)), std::min(1.0, std::max(0.0, cy + t * dy))});
    return out;
}

// Bar extent on one axis: [lo, lo + e] inside 0..1, centred on mid when it fits.
void barAxis(double p, double rate, double mid, double& lo, double& hi) {
    // With rate 0.5 and p 0.2 the extent is 0.6. With rate 1, p 0.25 and mid 1 the extent is 0.25,
    // and lo is pulled back from 0.875 to 0.75.
    double e = 1 - rate + rate * p;
    lo = std::min(1 - e, std::max(0.0, mid - e / 2));
    hi = lo + e;
}
}  // namespace

ProgressTimer::ProgressTimer() { anchor_ = {0.5f, 0.5f}; }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    t->autorelease();
    t->sprite_ = sprite;
    if (sprite) t->setContentSize(sprite->getContentSize());
    return t;
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isfinite(percent) ? std::min(100.0f, std::max(0.0f, percent)) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { changeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

float ProgressTimer::radialSweepDegrees() const { return (reverse_ ? -3.6f : 3.6f) * percentage_; }

std::vector<Vec2> ProgressTimer::radialOutline() const {
    std::vector<Vec2> out;
    for (const UnitPoint& q : unitRadial(percentage_ / 100.0, midpoint_, reverse_))
        out.push_back(vertexAt(Vec2(static_cast<float>(q.x), static_cast<float>(q.y))).pos);
    return out;
}

Rect ProgressTimer::visibleBarRect() const {
    double x0, x1, y0, y1;
    barAxis(percentage_ / 100.0, changeRate_.x, midpoint_.x, x0, x1);
    barAxis(percentage_ / 100.0, changeRate_.y, midpoint_.y, y0, y1);
    double w = size_.width, h = size_.height;
    return Rect(static_cast<float>(x0 * w), static_cast<float>(y0 * h), static_cast<float>((x1 - x0) * w),
                static_cast<float>((y1 - y0) * h));
}

TexVertex ProgressTimer::vertexAt(Vec2 unit) const {
    bool fx = sprite_ && sprite_->isFlipX(), fy = sprite_ && sprite_->isFlipY();
    TexVertex v;
    v.pos = Vec2(unit.x * size_.width, unit.y * size_.height);
    // v runs down the picture while y runs up the node, so the unflipped case is the one that
    // inverts y.
    v.uv = Vec2(fx ? 1 - unit.x : unit.x, fy ? unit.y : 1 - unit.y);
    return v;
}

std::vector<TexVertex> ProgressTimer::triangles() const {
    std::vector<TexVertex> tris;
    if (size_.width <= 0 || size_.height <= 0) return tris;
    if (type_ == Type::Bar) {
        double x0, x1, y0, y1;
        barAxis(percentage_ / 100.0, changeRate_.x, midpoint_.x, x0, x1);
        barAxis(percentage_ / 100.0, changeRate_.y, midpoint_.y, y0, y1);
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return tris;
        auto at = [&](double x, double y) { return vertexAt(Vec2(static_cast<float>(x), static_cast<float>(y))); };
        tris = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y0), at(x1, y1), at(x0, y1)};
        return tris;
    }
    std::vector<UnitPoint> fan = unitRadial(percentage_ / 100.0, midpoint_, reverse_);
    // Writing the bound as i + 1 keeps the empty outline of 0 % from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const UnitPoint &c = fan[0], &a = fan[i], &b = fan[i + 1];
        double cross = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
        // Flat triangles arise when the midpoint lies on an edge of the content. The absolute
        // value is needed because a reversed sweep winds the other way.
        if (std::fabs(cross) < 1e-12) continue;
        for (const UnitPoint* q : {&c, &a, &b})
            tris.push_back(vertexAt(Vec2(static_cast<float>(q->x), static_cast<float>(q->y))));
    }
    return tris;
}

void ProgressTimer::draw(Canvas& canvas, const Affine& world) {
    if (!sprite_ || !sprite_->displayFrame()) return;
    std::vector<TexVertex> tris = triangles();
    if (tris.empty()) return;
    const SpriteFrame* f = sprite_->displayFrame();
    ImagePiece piece{f->textureFile(), sprite_->getTextureRect(), f->rotated(), f->name()};
    Color3 sc = sprite_->getColor();
    // Adding 127 rounds to the nearest step: 200 times 100 gives 20127 / 255 = 78. The product is
    // formed as int, so it cannot overflow a byte.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    Color4 tint{mul(sc.r, color_.r), mul(sc.g, color_.g), mul(sc.b, color_.b), mul(sprite_->getOpacity(), opacity_)};
    canvas.drawImageTriangles(piece, tris, world, tint);
}

}  // namespace engine
