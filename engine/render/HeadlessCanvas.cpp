// Index: set-up and frames / the clear / clipping / fills / texts /
// pictures and the stand-in. Pieces, transforms and triangles:
// HeadlessCanvas_Pieces.cpp.
#include "render/HeadlessCanvas.h"

#include <algorithm>
#include <cmath>

#include <pixman.h>

#include "base/Log.h"
#include "scene/TextBlock.h"

namespace engine {
namespace {

// Rounds each product to 8 bits, then widens it by 257 so that 255 becomes 65535. A channel of 200
// at alpha 128 gives 100, then 25700.
pixman_color_t premultipliedColor(Color4 c) {
    auto channel = [&c](uint8_t v) { return static_cast<uint16_t>((v * c.a + 127) / 255 * 257); };
    return pixman_color_t{channel(c.r), channel(c.g), channel(c.b), static_cast<uint16_t>(c.a * 257)};
}

// True for mirrored transforms too, so callers must sort the corners or test the signs of a and d
// themselves.
bool upright(const Affine& t) { return t.b == 0 && t.c == 0; }

}  // namespace

// [SECTION] Set-up and frames

HeadlessCanvas::HeadlessCanvas(uint32_t* pixels, int width, int height, int stride)
    : width_(width), height_(height) {
    // The stride is given in pixels and pixman wants bytes, hence the 4. The image is a view of
    // the caller's memory, which must outlive this canvas.
    output_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, stride * 4);
    if (!output_) logLine("render: pixman cannot take the %dx%d output; nothing is drawn", width, height);
}

HeadlessCanvas::~HeadlessCanvas() {
    texts_.clear();
    store_.clear();
    if (output_) pixman_image_unref(output_);
}

void HeadlessCanvas::clearCaches() {
    texts_.clear();
    store_.clear();
}

void HeadlessCanvas::beginFrame(const Affine& designToScreen, Color4 clear) {
    designToScreen_ = designToScreen;
    // d is negative where y is flipped, so its size is taken. Zero becomes 1 because drawText()
    // divides by this scale.
    textScale_ = std::fabs(designToScreen.d) > 0 ? std::fabs(designToScreen.d) : 1;
    clear_ = clear;
    // The clear is only noted here. It runs before the first drawing that needs the background, or
    // in endFrame(), and leaves out rows that opaque fills have covered by then.
    clearPending_ = true;
    ++frame_;
    coveredRows_.assign(static_cast<size_t>(std::max(0, height_)), 0);
    trimTexts();
    store_.beginFrame();
    // Clips from an unfinished frame go before applyClip(), so that pixman's region is reset with
    // them.
    clips_.clear();
    applyClip();
}

void HeadlessCanvas::endFrame() {
    clearIfPending();
    if (clips_.dropLeftAtFrameEnd()) applyClip();
}

// [SECTION] The clear

void HeadlessCanvas::clearIfPending() {
    if (!clearPending_ || !output_) return;
    // Once this is down, mayCover() and markCovered() do nothing for the rest of the frame; rows
    // drawn later are no longer tracked.
    clearPending_ = false;
    Color4 opaque = clear_;
    opaque.a = 255;
    pixman_color_t colour = premultipliedColor(opaque);
    std::vector<pixman_box32_t> rows;
    // Joins neighbouring uncovered rows into one box, with the end exclusive. With height 10 and
    // rows 3 to 5 covered, the boxes are 0 to 3 and 6 to 10.
    for (int y = 0; y < height_;) {
        if (coveredRows_[static_cast<size_t>(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < height_ && !coveredRows_[static_cast<size_t>(end)]) ++end;
        rows.push_back(pixman_box32_t{0, y, width_, end});
        y = end;
    }
    if (rows.empty()) return;
    // Whatever is clipped now.
    pixman_image_set_clip_region32(output_, nullptr);
    pixman_image_fill_boxes(PIXMAN_OP_SRC, output_, &colour, static_cast<int>(rows.size()), rows.data());
    // The clip was lifted so that the clear reaches the whole output; the drawing that asked for
    // the clear still needs it back.
    applyClip();
}

// Tells whether an opaque fill may go ahead of the clear. It must span the full width, since
// covered pixels are tracked by whole rows, and no clip may be active.
bool HeadlessCanvas::mayCover(const PixelBox& box) const {
    return clearPending_ && !clips_.active() && box.x <= 0 && box.x + box.w >= width_;
}

// x1 and y1 are exclusive. Call it for opaque drawing only: the clear skips marked rows, so a
// translucent fill would blend with what the buffer held before.
void HeadlessCanvas::markCovered(int x0, int x1, int y0, int y1) {
    if (!clearPending_ || clips_.active() || x0 > 0 || x1 < width_) return;
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) coveredRows_[static_cast<size_t>(y)] = 1;
}

// [SECTION] Clipping

PixelBox HeadlessCanvas::visibleBox() const { return clips_.visible(width_, height_); }

void HeadlessCanvas::applyClip() {
    if (!output_) return;
    if (!clips_.active() || clips_.clippedOut()) {
        pixman_image_set_clip_region32(output_, nullptr);  // an empty clip draws nothing: see clippedOut
        return;
    }
    const PixelBox& b = clips_.top();
    pixman_region32_t region;
    pixman_region32_init_rect(&region, b.x, b.y, static_cast<unsigned>(b.w), static_cast<unsigned>(b.h));
    pixman_image_set_clip_region32(output_, &region);
    // pixman keeps its own copy of the region, so the local one can be released at once.
    pixman_region32_fini(&region);
}

void HeadlessCanvas::pushClip(const Rect& designRect) {
    clips_.push(designRect, designToScreen_, width_, height_);
    applyClip();
}

void HeadlessCanvas::popClip() {
    if (clips_.pop()) applyClip();
}

// [SECTION] Fills

void HeadlessCanvas::fillRect(const Rect& quad, const Affine& world, Color4 color) {
    if (!output_ || color.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    if (!upright(world)) {
        clearIfPending();
        // The corners go round the quad in order, as the outline of a convex shape needs.
        Vec2 c[4] = {world.apply(Vec2(quad.minX(), quad.maxY())), world.apply(Vec2(quad.maxX(), quad.maxY())),
                     world.apply(Vec2(quad.maxX(), quad.minY())), world.apply(Vec2(quad.minX(), quad.minY()))};
        std::vector<pixman_box32_t> spans;
        convexSpans(c, 4, spans);
        fillSpans(spans, color);
        return;
    }
    pixman_color_t colour = premultipliedColor(color);
    // Opposite corners; min and fabs below make the box right for mirrored transforms as well.
    Vec2 p0 = world.apply(Vec2(quad.minX(), quad.maxY())), p1 = world.apply(Vec2(quad.maxX(), quad.minY()));
    float fx = std::min(p0.x, p1.x), fy = std::min(p0.y, p1.y);
    // Far past the output (or not a number): only what is on it matters.
    constexpr float kFar = 1 << 24;
    // Converting a float that does not fit, or a NaN, to an integer is undefined, so values are
    // limited before the casts.
    auto clamp = [kFar](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kFar, kFar); };
    // The pixels a software fill covers: corner and size truncated.
    long x = static_cast<long>(clamp(fx)), y = static_cast<long>(clamp(fy));
    // The size is truncated apart from the corner: from 10.6 to 20.4 the corner is 10 and the
    // width 9, so pixels 10 to 18 are filled, not 10 to 19.
    long w = static_cast<long>(clamp(std::fabs(p1.x - p0.x))), h = static_cast<long>(clamp(std::fabs(p1.y - p0.y)));
    PixelBox view = visibleBox();
    long x0 = std::max<long>(x, view.x), y0 = std::max<long>(y, view.y);
    long x1 = std::min<long>(x + w, view.x + view.w), y1 = std::min<long>(y + h, view.y + view.h);
    if (x1 <= x0 || y1 <= y0) return;
    bool opaque = color.a == 255;
    PixelBox box{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    // A translucent fill needs the background beneath it, and an opaque one narrower than the
    // output would be wiped by a later clear. Only a full-width opaque fill can leave the clear
    // pending.
    if (!opaque || !mayCover(box)) clearIfPending();
    pixman_box32_t b{box.x, box.y, box.x + box.w, box.y + box.h};
    pixman_image_fill_boxes(opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, output_, &colour, 1, &b);
    if (opaque) markCovered(box.x, box.x + box.w, box.y, box.y + box.h);
}

// Neither runs the pending clear nor tests for an empty clip; fillRect() has done both before it
// calls this.
void HeadlessCanvas::fillSpans(const std::vector<pixman_box32_t>& spans, Color4 color) {
    if (spans.empty()) return;
    pixman_color_t colour = premultipliedColor(color);
    pixman_image_fill_boxes(color.a == 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, output_, &colour,
                            static_cast<int>(spans.size()), spans.data());
}

// [SECTION] Texts

const HeadlessCanvas::Text* HeadlessCanvas::text(const TextRequest& request) {
    // Texts rendered with the earlier fonts are dropped together, which also ends the life of
    // pointers returned before.
    if (fontGeneration_ != TextRaster::fontGeneration()) {
        texts_.clear();
        fontGeneration_ = TextRaster::fontGeneration();
    }
    auto it = texts_.find(request);
    if (it == texts_.end()) {
        // Renders into the cache entry itself, because the pixman image made below is a view of
        // t.pixels and not a copy. The pixels must not be changed or freed while that image is in
        // use.
        Text& t = texts_[request];
        t.pixels = TextRaster::render(request);
        if (t.pixels.outcome != TextPixels::Outcome::Failed) {
            pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.pixels.width, t.pixels.height,
                                                             t.pixels.pixels.data(), t.pixels.width * 4);
            if (image) t.image = std::shared_ptr<pixman_image_t>(image, pixman_image_unref);
        }
        it = texts_.find(request);
    }
    it->second.lastUsed = frame_;
    return it->second.image ? &it->second : nullptr;  // empty ones stay kept: logged once
}

// Above kTextsKept, entries unused for more than kTextFramesKept frames go. Recently used ones
// stay, so the cache can remain over the limit. beginFrame() calls this before anything is drawn,
// so no text goes while it is being drawn.
void HeadlessCanvas::trimTexts() {
    if (texts_.size() <= kTextsKept) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed + kTextFramesKept < frame_)
            it = texts_.erase(it);
        else
            ++it;
    }
}

void HeadlessCanvas::drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                              Color4 color) {
    if (!output_ || utf8.empty() || color.a == 0 || clippedOut() || style.size <= 0) return;
    const Text* t = text(TextRequest::forStyle(utf8, style, color, textScale_));
    if (!t) return;
    Source src{t->image.get(), t->pixels.width, t->pixels.height, false,
               PixelBox{0, 0, t->pixels.width, t->pixels.height}};
    // The picture is in output pixels and the box in design points: 60 pixels at text scale 2 take
    // up 30 points.
    Rect block = placeTextBlock(box, static_cast<float>(src.width) / textScale_,
                                static_cast<float>(src.height) / textScale_, style.hAlign, style.vAlign);
    // The colour already went into the request, so the tint is white and only the alpha is applied
    // here.
    Color4 opacity{255, 255, 255, color.a};
    // With a > 0 and d < 0 the block's upper left corner is also the upper left in pixels, so a
    // plain stretch will do. Mirrored, rotated or skewed texts take the affine path.
    if (upright(world) && world.a > 0 && world.d < 0) {
        Vec2 p0 = world.apply(Vec2(block.minX(), block.maxY())), p1 = world.apply(Vec2(block.maxX(), block.minY()));
        PixelBox dst{static_cast<int>(p0.x), static_cast<int>(p0.y), static_cast<int>(p1.x - p0.x),
                     static_cast<int>(p1.y - p0.y)};
        if (dst.empty()) return;
        clearIfPending();
        drawStretched(src, dst, opacity, false);
        return;
    }
    clearIfPending();
    drawAffine(src, block, world, opacity, false, false);
}

// Measuring renders the text and keeps it, so a later drawTextAt() with the same request can reuse
// it. On false, width and height are left as they were.
bool HeadlessCanvas::textSize(const TextRequest& request, int& width, int& height) {
    const Text* t = text(request);
    if (!t) return false;
    width = t->pixels.width;
    height = t->pixels.height;
    return true;
}

void HeadlessCanvas::drawTextAt(const TextRequest& request, int x, int y, uint8_t opacity) {
    const Text* t = text(request);
    if (!t || clippedOut()) return;
    PixelBox view = visibleBox();
    int x0 = std::max(x, view.x), y0 = std::max(y, view.y);
    int x1 = std::min(x + t->pixels.width, view.x + view.w), y1 = std::min(y + t->pixels.height, view.y + view.h);
    if (x1 <= x0 || y1 <= y0) return;
    clearIfPending();
    Source src{t->image.get(), t->pixels.width, t->pixels.height, request.opaque(), {}};
    // The source offset skips what the view cuts off: a text at x = -5 in a view starting at 0 is
    // read from its column 5.
    composite(src, x0 - x, y0 - y, PixelBox{x0, y0, x1 - x0, y1 - y0}, Color4{255, 255, 255, opacity},
              request.opaque() && opacity == 255);
}

// [SECTION] Pictures and the stand-in

void HeadlessCanvas::drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint,
                               bool flipX, bool flipY) {
    if (!output_ || tint.a == 0 || clippedOut() || quad.size.width <= 0 || quad.size.height <= 0) return;
    if (store_.picture(image.file).state != StoredPicture::State::Decoded) {
        clearIfPending();
        MissingPicture::draw(*this, image, quad, world, tint, textScale_);
        return;
    }
    // Unlike the other two paths, this one is tried without forcing the clear first. When it
    // returns false, the picture goes through the general affine path below.
    if (drawAxisAligned(image, quad, world, tint, flipX, flipY)) return;
    const StoredPiece* up = store_.piece(image, kUpright);
    if (!up || up->content.empty()) return;
    clearIfPending();
    drawAffine(sourceOf(*up), quad, world, tint, flipX, flipY);
}

}  // namespace engine
