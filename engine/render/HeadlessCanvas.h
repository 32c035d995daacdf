// HeadlessCanvas: the drawing canvas without a window: every piece, fill
// and text is rasterised by pixman straight into the output picture.
//
// Owns: its picture store (render/PictureStore: every picture's pixels and
// the pieces' copies; a piece's pixman image is kept in its `attachment`),
// the texts it rendered (render/TextRaster pixels and their pixman images,
// by request), the clip stack and the frame's pending clear. The output's
// pixels belong to whoever made the canvas and outlive it.
// Depends on: pixman, render/PictureStore, render/TextRaster,
// render/MissingPicture, scene/TextBlock, base/Log.
// Decisions:
// - Where pixels live: a picture's in the store, decoded once and
//   premultiplied; a piece shown upright is a pixman view of them, one shown
//   mirrored or turned the store's copy; a text's in its TextPixels, which
//   its pixman image views; the frame's in the output. Nothing is copied to
//   be drawn but a tinted piece's scratch (below).
// - The output is premultiplied ARGB8888 and opaque: the clear is drawn at
//   full alpha, and every drawing over it keeps it so, so its pixels read
//   the same as straight ones.
// - The world transform it is handed already ends in design-to-pixels, so a
//   node-space point times `world` is an output pixel (y down). Clip
//   rectangles come in design points, go through designToScreen, round to
//   whole pixels and become the output's pixman clip region.
// - Which code draws a piece (drawImage):
//   * its quad stays axis-aligned on the output (mirrors and quarter turns
//     included, the atlas's own turn too): a copy into whole pixels
//     (drawAxisAligned). It is drawn from the store's piece in the
//     orientation it is shown in (a view of the picture's pixels when
//     upright, else the store's copy), so pixman only ever copies or
//     scales by a positive factor: its fast paths. A piece at its own size
//     keeps it, placed at the nearest whole pixel, and only where its
//     content box meets the visible output; a scaled one has both edges
//     rounded (wholeEdges) so neighbours meet without a gap or an overlap,
//     sampled nearest through a transform that maps output pixels back into
//     the piece (so no offset ever leaves pixman's 16-bit range).
//   * any other turn or skew: the upright piece through the inverse affine
//     transform, nearest sampling, over the output pixels whose centres lie
//     inside its quad (drawAffine, through convexSpans below).
//   * an opaque piece at full opacity is copied (SRC) without blending;
//     everything else is composited OVER with a solid mask for the opacity.
//   * a colour tint is the one thing pixman cannot apply in one composite
//     (premultiplied pixels times a colour, the blending by their own
//     alpha): the piece is sampled into a scratch picture through a
//     component-alpha mask of the tint, then composited (compositeTinted).
// - Fills: upright ones are pixman boxes over the whole pixels a software
//   fill covers (the rectangle's corner and size truncated). Turned ones,
//   and the triangles of radial and bar timers, are rasterised here into
//   rows of the pixels whose centres lie inside (convexSpans, as a software
//   rasteriser has it): pixman fills those rows, or composites the piece
//   through its uv transform with them as the clip region. Pixman's own
//   triangles were slower (measured on a frame of 100 turned boxes: 1.7 ms
//   through an a1 mask, 5.4 ms through an a8 one, 1.2 ms as rows, against
//   1.4 ms before).
// - Text: TextRaster pixels in their colour, made a pixman image once,
//   composited with only the opacity; placed in its box by scene/TextBlock
//   and drawn like a picture over that block (its corner and size truncated
//   to whole pixels when upright, as a software copy does). Texts are kept
//   by request; past 256, those not drawn in the last frames are dropped;
//   all of them when a font path changes.
// - The frame's clear is put off until something is drawn that does not
//   cover it: an opaque upright piece or fill that spans the whole width,
//   unclipped, takes its rows out of the clear once it has really been
//   drawn over them; the clear then fills only the rows left.
// - A picture that is not Decoded is drawn as render/MissingPicture's
//   stand-in.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/ClipStack.h"
#include "render/DrawingCanvas.h"
#include "render/MissingPicture.h"
#include "render/PictureStore.h"
#include "render/TextRaster.h"

union pixman_image;
struct pixman_box32;

namespace engine {

class HeadlessCanvas : public DrawingCanvas, private MissingPicture::Target {
public:
    // `pixels`: the output, `stride` pixels from one row to the next.
    HeadlessCanvas(uint32_t* pixels, int width, int height, int stride);
    ~HeadlessCanvas() override;
    HeadlessCanvas(const HeadlessCanvas&) = delete;
    HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

    void beginFrame(const Affine& designToScreen, Color4 clear) override;
    void endFrame() override;
    PictureStore& pictures() override { return store_; }
    void clearCaches() override;

    void drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                   bool flipY) override;
    void drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles, const Affine& world,
                            Color4 tint) override;
    void fillRect(const Rect& quad, const Affine& world, Color4 color) override;
    void drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                  Color4 color) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;

    size_t cachedTexts() const { return texts_.size(); }

private:
    // Something to composite: a piece's or a text's pixman image.
    struct Source {
        pixman_image* image = nullptr;
        int width = 0, height = 0;
        bool opaque = false;
        PixelBox content;  // not fully clear, in its own pixels
    };
    struct Text {
        TextPixels pixels;
        std::shared_ptr<pixman_image> image;
        uint64_t lastUsed = 0;
    };

    // [Pieces] HeadlessCanvas_Pieces.cpp
    static Source sourceOf(const StoredPiece& piece);
    // False when the quad does not stay axis-aligned (or lies too far out).
    bool drawAxisAligned(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                         bool flipY);
    // `dst`: whole output pixels the source's w x h pixels stretch over.
    void drawStretched(const Source& src, PixelBox dst, Color4 tint, bool allowCover);
    // The source upright over `quad` (its top edge at the quad's top unless flipped).
    void drawAffine(const Source& src, const Rect& quad, const Affine& world, Color4 tint, bool flipX, bool flipY);
    // The source through its transform (set by the caller, output pixels to
    // its pixels) or at offset (sx, sy) without one, onto `box`.
    void composite(const Source& src, int sx, int sy, const PixelBox& box, Color4 tint, bool plainCopy);
    // The one place a colour tint is applied: see the header block.
    void compositeTinted(const Source& src, int sx, int sy, const PixelBox& box, Color4 tint);
    // Adds the visible rows of whole pixels whose centres lie inside a
    // convex polygon (output pixels).
    void convexSpans(const Vec2* points, size_t count, std::vector<pixman_box32>& spans) const;
    // A colour over these spans (turned fills, a missing picture's triangles).
    void fillSpans(const std::vector<pixman_box32>& spans, Color4 color);
    // The source through its transform, only over these spans.
    void compositeThrough(const Source& src, const std::vector<pixman_box32>& spans, Color4 tint);

    // [Frame] HeadlessCanvas.cpp
    const Text* text(const TextRequest& request);
    void trimTexts();
    void clearIfPending();
    // Rows [y0, y1) now drawn over by an opaque piece or fill spanning
    // [x0, x1): out of the pending clear when that is the whole width and
    // nothing is clipped.
    void markCovered(int x0, int x1, int y0, int y1);
    bool mayCover(const PixelBox& box) const;
    void applyClip();
    bool clippedOut() const { return clips_.clippedOut(); }
    PixelBox visibleBox() const;

    // MissingPicture::Target
    void fill(const Rect& quad, const Affine& world, Color4 color) override { fillRect(quad, world, color); }
    bool textSize(const TextRequest& request, int& width, int& height) override;
    void drawTextAt(const TextRequest& request, int x, int y, uint8_t opacity) override;

    PictureStore store_;
    pixman_image* output_ = nullptr;
    int width_ = 0, height_ = 0;
    Affine designToScreen_;
    float textScale_ = 1;  // output pixels per design point, vertically
    uint64_t frame_ = 0;
    std::map<TextRequest, Text> texts_;
    unsigned fontGeneration_ = 0;
    ClipStack clips_;
    bool clearPending_ = false;
    Color4 clear_;
    std::vector<uint8_t> coveredRows_;  // rows the pending clear may skip
};

}  // namespace engine
