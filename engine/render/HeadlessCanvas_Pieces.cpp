// HeadlessCanvas, pieces: which code draws a piece, the transforms pixman
// samples it through, the one tinted fallback and the triangles (see
// HeadlessCanvas.h for the decisions).
//
// Index: helpers / a piece's source / axis-aligned pieces / any other turn /
// compositing / triangles (and turned fills).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <pixman.h>

#include "render/HeadlessCanvas.h"
#include "render/WholePixels.h"

namespace engine {
namespace {

// [SECTION] Helpers

// What pixman's 16.16 fixed point holds, with room for its own rounding.
constexpr double kFixedRoom = 30000;

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// An affine map of output pixels to source pixels, in double precision.
struct Map {
    double m[2][3] = {{1, 0, 0}, {0, 1, 0}};
};

// As pixman's transform; false when an entry leaves its fixed-point range.
bool toPixman(const Map& map, pixman_transform_t& t) {
    pixman_transform_init_identity(&t);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            if (!(std::fabs(map.m[r][c]) < kFixedRoom)) return false;
            t.matrix[r][c] = pixman_double_to_fixed(map.m[r][c]);
        }
    return true;
}

// The inverse of source (u, v) -> output (A u + B v + E, C u + D v + F).
bool invert(double A, double B, double C, double D, double E, double F, Map& out) {
    double det = A * D - B * C;
    if (!(std::fabs(det) > 1e-12)) return false;
    out.m[0][0] = D / det, out.m[0][1] = -B / det, out.m[0][2] = (B * F - D * E) / det;
    out.m[1][0] = -C / det, out.m[1][1] = A / det, out.m[1][2] = (C * E - A * F) / det;
    return true;
}

struct SolidAlpha {
    pixman_image_t* image = nullptr;
    explicit SolidAlpha(uint8_t alpha) {
        pixman_color_t c{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
        image = pixman_image_create_solid_fill(&c);
    }
    ~SolidAlpha() {
        if (image) pixman_image_unref(image);
    }
};

// Sets a transform on a source for one composite, and takes it off again.
struct Sampled {
    pixman_image_t* image;
    Sampled(pixman_image_t* i, const pixman_transform_t& t) : image(i) {
        pixman_image_set_transform(image, &t);
        pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    ~Sampled() { pixman_image_set_transform(image, nullptr); }
};

}  // namespace

// [SECTION] A piece's source

HeadlessCanvas::Source HeadlessCanvas::sourceOf(const StoredPiece& piece) {
    if (!piece.attachment) {
        // A view of the store's pixels: pixman only reads a source.
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, piece.width, piece.height,
                                                         const_cast<uint32_t*>(piece.pixels), piece.stride * 4);
        if (image)
            piece.attachment = std::shared_ptr<void>(image, [](void* p) { pixman_image_unref(static_cast<pixman_image_t*>(p)); });
    }
    return Source{static_cast<pixman_image_t*>(piece.attachment.get()), piece.width, piece.height, piece.opaque,
                  piece.content};
}

// [SECTION] Axis-aligned pieces

bool HeadlessCanvas::drawAxisAligned(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint,
                                     bool flipX, bool flipY) {
    const AxisTurn turn = axisTurn(world);
    if (turn == AxisTurn::Other) return false;
    const bool straight = turn == AxisTurn::Straight;
    // Where the upright piece's top left, top right and bottom left land.
    float left = flipX ? quad.maxX() : quad.minX(), right = flipX ? quad.minX() : quad.maxX();
    float top = flipY ? quad.minY() : quad.maxY(), bottom = flipY ? quad.maxY() : quad.minY();
    Vec2 o = world.apply(Vec2(left, top)), ox = world.apply(Vec2(right, top)), oy = world.apply(Vec2(left, bottom));
    int orientation = straight ? (ox.x < o.x ? kXReversed : 0) | (oy.y < o.y ? kYReversed : 0)
                               : kQuarterTurn | (ox.y < o.y ? kXReversed : 0) | (oy.x < o.x ? kYReversed : 0);
    float farX = ox.x + oy.x - o.x, farY = ox.y + oy.y - o.y;
    for (float c : {o.x, o.y, farX, farY})
        if (!(std::fabs(c) < kFarCorner)) return false;
    const StoredPiece* piece = store_.piece(image, orientation);
    if (!piece) return true;
    PixelBox dst;
    wholeEdges(std::min(o.x, farX), std::max(o.x, farX), piece->width, dst.x, dst.w);
    wholeEdges(std::min(o.y, farY), std::max(o.y, farY), piece->height, dst.y, dst.h);
    if (dst.empty() || piece->content.empty()) return true;
    drawStretched(sourceOf(*piece), dst, tint, true);
    return true;
}

void HeadlessCanvas::drawStretched(const Source& src, PixelBox dst, Color4 tint, bool allowCover) {
    if (!src.image) return;
    const bool plainCopy = src.opaque && tint.a == 255;
    PixelBox view = visibleBox();
    if (dst.w == src.width && dst.h == src.height) {
        // At its own size: only where what it holds meets what is visible.
        PixelBox content{dst.x + src.content.x, dst.y + src.content.y, src.content.w, src.content.h};
        PixelBox drawn = intersect(content, view);
        if (drawn.empty()) return;
        bool covers = allowCover && plainCopy && mayCover(drawn);
        if (!covers) clearIfPending();
        composite(src, drawn.x - dst.x, drawn.y - dst.y, drawn, tint, plainCopy);
        if (covers) markCovered(drawn.x, drawn.x + drawn.w, drawn.y, drawn.y + drawn.h);
        return;
    }
    PixelBox drawn = intersect(dst, view);
    if (drawn.empty()) return;
    // Output pixel centres map back into the piece: x' = (x - dst.x) * scale,
    // the offset folded into the transform in whole fixed-point steps, so the
    // coordinates handed to pixman stay output pixels.
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    const int64_t sx = pixman_double_to_fixed(double(src.width) / dst.w);
    const int64_t sy = pixman_double_to_fixed(double(src.height) / dst.h);
    const int64_t tx = -sx * dst.x, ty = -sy * dst.y;
    constexpr int64_t kRoom = int64_t(kFixedRoom) << 16;
    bool fits = sx > 0 && sy > 0 && sx < kRoom && sy < kRoom && tx > -kRoom && tx < kRoom && ty > -kRoom && ty < kRoom;
    if (!fits) {
        clearIfPending();  // nothing is drawn: its rows stay in the clear
        return;
    }
    t.matrix[0][0] = static_cast<pixman_fixed_t>(sx), t.matrix[0][2] = static_cast<pixman_fixed_t>(tx);
    t.matrix[1][1] = static_cast<pixman_fixed_t>(sy), t.matrix[1][2] = static_cast<pixman_fixed_t>(ty);
    bool covers = allowCover && plainCopy && mayCover(drawn);
    if (!covers) clearIfPending();
    {
        Sampled sampled(src.image, t);
        composite(src, drawn.x, drawn.y, drawn, tint, plainCopy);
    }
    if (covers) markCovered(drawn.x, drawn.x + drawn.w, drawn.y, drawn.y + drawn.h);
}

// [SECTION] Any other turn

void HeadlessCanvas::drawAffine(const Source& src, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                                bool flipY) {
    if (!src.image || src.width <= 0 || src.height <= 0) return;
    // Source pixel (u, v) sits at node point (x0 + u su, y0 - v sv).
    double su = (flipX ? -1.0 : 1.0) * quad.size.width / src.width;
    double sv = (flipY ? -1.0 : 1.0) * quad.size.height / src.height;
    double x0 = flipX ? quad.maxX() : quad.minX(), y0 = flipY ? quad.minY() : quad.maxY();
    double A = world.a * su, B = -world.c * sv, C = world.b * su, D = -world.d * sv;
    double E = world.a * x0 + world.c * y0 + world.tx, F = world.b * x0 + world.d * y0 + world.ty;
    Map map;
    pixman_transform_t t;
    if (!invert(A, B, C, D, E, F, map) || !toPixman(map, t)) return;
    Vec2 corners[4] = {world.apply(Vec2(quad.minX(), quad.minY())), world.apply(Vec2(quad.maxX(), quad.minY())),
                       world.apply(Vec2(quad.maxX(), quad.maxY())), world.apply(Vec2(quad.minX(), quad.maxY()))};
    std::vector<pixman_box32_t> spans;
    convexSpans(corners, 4, spans);
    Sampled sampled(src.image, t);
    compositeThrough(src, spans, tint);
}

// [SECTION] Compositing

void HeadlessCanvas::composite(const Source& src, int sx, int sy, const PixelBox& box, Color4 tint,
                               bool plainCopy) {
    if (!src.image || box.empty()) return;
    if (tint.r != 255 || tint.g != 255 || tint.b != 255) return compositeTinted(src, sx, sy, box, tint);
    if (tint.a == 255) {
        pixman_image_composite32(plainCopy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, src.image, nullptr, output_, sx, sy, 0,
                                 0, box.x, box.y, box.w, box.h);
        return;
    }
    SolidAlpha opacity(tint.a);
    pixman_image_composite32(PIXMAN_OP_OVER, src.image, opacity.image, output_, sx, sy, 0, 0, box.x, box.y, box.w,
                             box.h);
}

void HeadlessCanvas::compositeTinted(const Source& src, int sx, int sy, const PixelBox& box, Color4 tint) {
    pixman_image_t* scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w, box.h, nullptr, 0);
    if (!scratch) return;
    // Each channel times the tint's (its alpha kept): a component-alpha mask.
    pixman_color_t colour{static_cast<uint16_t>(tint.r * 257), static_cast<uint16_t>(tint.g * 257),
                          static_cast<uint16_t>(tint.b * 257), 0xFFFF};
    pixman_image_t* times = pixman_image_create_solid_fill(&colour);
    if (times) {
        pixman_image_set_component_alpha(times, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, src.image, times, scratch, sx, sy, 0, 0, 0, 0, box.w, box.h);
        pixman_image_unref(times);
    }
    Source tinted{scratch, box.w, box.h, src.opaque, PixelBox{0, 0, box.w, box.h}};
    composite(tinted, 0, 0, box, Color4{255, 255, 255, tint.a}, src.opaque && tint.a == 255);
    pixman_image_unref(scratch);
}

// [SECTION] Triangles

void HeadlessCanvas::convexSpans(const Vec2* points, size_t count, std::vector<pixman_box32_t>& spans) const {
    PixelBox view = visibleBox();
    double top = view.y + view.h, bottom = view.y;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return;
        top = std::min<double>(top, points[i].y), bottom = std::max<double>(bottom, points[i].y);
    }
    // A pixel is inside when its centre is (as a software rasteriser has it).
    int y0 = std::max(view.y, static_cast<int>(std::ceil(top - 0.5)));
    int y1 = std::min(view.y + view.h, static_cast<int>(std::ceil(bottom - 0.5)));
    for (int y = y0; y < y1; ++y) {
        double centre = y + 0.5, left = std::numeric_limits<double>::max(), right = -left;
        for (size_t i = 0; i < count; ++i) {
            const Vec2& a = points[i];
            const Vec2& b = points[(i + 1) % count];
            if ((a.y <= centre) == (b.y <= centre)) continue;  // the row does not cross this edge
            double x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (left > right) continue;
        int x0 = static_cast<int>(std::max<double>(view.x, std::ceil(left - 0.5)));
        int x1 = static_cast<int>(std::min<double>(view.x + view.w, std::ceil(right - 0.5)));
        if (x1 > x0) spans.push_back(pixman_box32_t{x0, y, x1, y + 1});
    }
}

void HeadlessCanvas::compositeThrough(const Source& src, const std::vector<pixman_box32_t>& spans, Color4 tint) {
    if (spans.empty()) return;
    pixman_region32_t region;
    pixman_region32_init_rects(&region, spans.data(), static_cast<int>(spans.size()));
    const pixman_box32_t* reach = pixman_region32_extents(&region);
    PixelBox box{reach->x1, reach->y1, reach->x2 - reach->x1, reach->y2 - reach->y1};
    pixman_image_set_clip_region32(output_, &region);
    pixman_region32_fini(&region);
    composite(src, box.x, box.y, box, tint, false);
    applyClip();
}

void HeadlessCanvas::drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles,
                                        const Affine& world, Color4 tint) {
    if (!output_ || tint.a == 0 || clippedOut() || triangles.size() < 3) return;
    const size_t count = triangles.size() - triangles.size() % 3;
    std::vector<Vec2> points(count);
    for (size_t i = 0; i < count; ++i) points[i] = world.apply(triangles[i].pos);
    const bool decoded = store_.picture(image.file).state == StoredPicture::State::Decoded;
    const StoredPiece* up = decoded ? store_.piece(image, kUpright) : nullptr;
    clearIfPending();
    if (!up) {
        // The stand-in's colour, without its outline or name.
        std::vector<pixman_box32_t> spans;
        for (size_t i = 0; i < count; i += 3) convexSpans(&points[i], 3, spans);
        fillSpans(spans, MissingPicture::fillColor(image, tint));
        return;
    }
    Source src = sourceOf(*up);
    if (!src.image) return;
    // One uv map for all of them (they are cut from one quad): from the
    // first triangle that has an area.
    for (size_t i = 0; i < count; i += 3) {
        Vec2 p0 = points[i], p1 = points[i + 1], p2 = points[i + 2];
        auto texel = [&](size_t k) { return Vec2(triangles[k].uv.x * src.width, triangles[k].uv.y * src.height); };
        Vec2 t0 = texel(i), t1 = texel(i + 1), t2 = texel(i + 2);
        // Output -> texel: solve from output -> texel differences.
        double a = p1.x - p0.x, b = p2.x - p0.x, c = p1.y - p0.y, d = p2.y - p0.y;
        double det = a * d - b * c;
        if (!(std::fabs(det) > 1e-9)) continue;
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;  // inverse of [[a b] [c d]]
        Map map;
        double du1 = t1.x - t0.x, du2 = t2.x - t0.x, dv1 = t1.y - t0.y, dv2 = t2.y - t0.y;
        map.m[0][0] = du1 * ia + du2 * ic, map.m[0][1] = du1 * ib + du2 * id;
        map.m[1][0] = dv1 * ia + dv2 * ic, map.m[1][1] = dv1 * ib + dv2 * id;
        map.m[0][2] = t0.x - map.m[0][0] * p0.x - map.m[0][1] * p0.y;
        map.m[1][2] = t0.y - map.m[1][0] * p0.x - map.m[1][1] * p0.y;
        pixman_transform_t t;
        if (!toPixman(map, t)) return;
        std::vector<pixman_box32_t> spans;
        for (size_t k = 0; k < count; k += 3) convexSpans(&points[k], 3, spans);
        Sampled sampled(src.image, t);
        compositeThrough(src, spans, tint);
        return;
    }
}

}  // namespace engine
