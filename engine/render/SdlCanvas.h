// SdlCanvas: the Canvas that draws a window through its SDL_Renderer, until
// the window canvas takes its place (headless frames are the headless
// canvas's); the renderer's preload pass hands it a new root's pieces.
//
// Owns: the pictures it loaded (textures, by file name), the texts it
// rendered (textures, by render/TextRaster's request), its clip stack.
// Depends on: SDL2, SDL2_image, pixman, render/PngReader, render/PixelMemory,
// render/TextRaster (texts), render/MissingPicture (the stand-in),
// core/FileUtils (picture paths), base/Log, scene/Canvas (the interface).
// Decisions:
// - The world transform it is handed already ends in design-to-pixels (the
//   renderer passes that as the root's parent transform), so a node-space
//   point times `world` is an output pixel (y down). Clip rectangles come in
//   design points and go through the frame's design-to-pixels transform.
// - Every quad goes through SDL_RenderGeometry (full affine: rotation,
//   non-uniform scale, skew; flip by swapping texture coordinates; tint and
//   opacity as vertex colours). An axis-aligned, unflipped quad takes
//   SDL_RenderCopyF / SDL_RenderFillRectF instead: same pixels, much faster
//   on the software renderer. Opaque fills are drawn without blending.
// - Pictures are decoded into the output's pixel format (ARGB8888; PNGs
//   straight through libpng, see PngReader), so the software blender takes
//   its fast path, and their pixels are kept (what a piece holds is read
//   from them once). The SDL texture of a picture is made when SDL first
//   draws from it; headless most pictures never need one. preload decodes
//   a scene's first pictures on a few threads at once.
// - A piece whose on-screen quad stays axis-aligned (mirrors and quarter
//   turns included, the atlas's own turn too) is a copy into whole pixels:
//   a piece drawn at its own size keeps its size at the nearest whole
//   pixel, a scaled one has its edges rounded, so neighbours meet without a
//   gap or an overlap. A piece shown mirrored or turned is drawn from a copy
//   made once in the orientation it is shown in (the software renderer
//   would otherwise make a turned surface every frame); once there are many
//   such copies, those not drawn in the last frames are freed, and all go
//   with the canvas's pictures. Any other transform is textured geometry.
// - What each piece holds is found once: every pixel opaque (then it is
//   copied at full opacity without blending), or the box of its pixels that
//   are not fully clear: a piece drawn at its own size is drawn only where
//   that box and the visible output meet, and one with nothing visible
//   there is skipped.
// - Given the surface the software renderer draws into (headless), pieces
//   drawn as copies at full colour are composited by pixman instead (SIMD
//   source-over on premultiplied pixels, a solid mask for the opacity,
//   nearest sampling when scaled) while the frame is opaque; everything else
//   still goes through SDL, flushed first. Each piece is premultiplied once:
//   a scene's first pieces on the threads that decode their pictures (which
//   also find the pictures that are all opaque: those are their own
//   premultiplied image), any other when it is first drawn.
// - Big picture buffers sit on huge pages (render/PixelMemory): a race's
//   first frame otherwise spends much of its time in page faults.
// - A picture that is not there is drawn as render/MissingPicture's
//   stand-in. A file that exists but does not decode is logged once.
// - Text is rendered by render/TextRaster at the output's pixel scale, made
//   a texture once and drawn with only its opacity applied. Its size in
//   design points is its pixel size over that scale, so a label looks the
//   same in any window size; the block sits in its box by scene/TextBlock.
// - The frame's clear is put off until something is drawn that does not
//   cover it; opaque copies and fills across the whole width before that
//   (water tiles, a background layer) mark their rows, and the clear then
//   fills only the rows left: in software a full-screen write less a frame.
// - Text textures are cached; the cache is trimmed at the start of a frame to
//   the texts drawn in the last frames once it holds too many, so a changing
//   score does not grow it without end.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "render/MissingPicture.h"
#include "render/TextRaster.h"
#include "scene/Canvas.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union pixman_image;

#include "render/PixelMemory.h"

namespace engine {
struct PngPixels;
}

namespace engine {

class SdlCanvas : public Canvas, private MissingPicture::Target {
public:
    // `target`: the surface a software renderer draws into, or nullptr.
    explicit SdlCanvas(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Called by the renderer around each frame. designToScreen maps design
    // points to output pixels; it is also what clip rectangles go through.
    // The output is cleared to `clear` before the first drawing of the frame,
    // unless that drawing is an opaque fill of the whole output.
    void beginFrame(const Affine& designToScreen, Color4 clear);
    void endFrame();

    void drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                   bool flipY) override;
    void drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles, const Affine& world,
                            Color4 tint) override;
    void fillRect(const Rect& quad, const Affine& world, Color4 color) override;
    void drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                  Color4 color) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;

    // Decodes the pictures of these pieces that are not loaded yet, several
    // at once (headless, premultiplying the pieces drawn upright there too);
    // the others load as drawn.
    void preload(const std::vector<ImagePiece>& pieces);

    // Forgets loaded pictures and rendered texts (e.g. after the search path
    // changed).
    void clearCaches();
    size_t cachedTexts() const { return texts_.size(); }
    // Pieces kept as a copy of their own (shown mirrored or turned).
    size_t cachedPieceCopies() const { return pieceCopies_; }

private:
    struct Picture {
        SDL_Surface* pixels = nullptr;   // the decoded picture, ARGB8888; nullptr: not there or broken
        std::string path;
        // Made when SDL first draws it: headless, most pictures never need one.
        SDL_Texture* texture = nullptr;
        bool textureFailed = false;
        PixelStore store;  // the pixels `pixels` views, when decoded here
        int width = 0, height = 0;
        // Premultiplied, for compositing: filled piece by piece as drawn
        // (pixman's own zeroed memory, so untouched pages cost nothing).
        pixman_image* image = nullptr;
        PixelStore imageStore;  // the image's pixels, unless they are `pixels`
        bool imageIsPixels = false;  // opaque: the image is `pixels` themselves
        std::set<std::array<int, 4>> premultiplied;  // pieces (x, y, w, h) already in the image
        bool opaque = false;                          // known to hold only opaque pixels
    };
    // One piece as drawn: a rectangle of a texture (the picture's own, or
    // a copy in the orientation it is shown in) and what it holds.
    struct Piece {
        bool drawable = false;           // false: its copy could not be made
        SDL_Texture* texture = nullptr;  // an oriented copy's own
        bool ownsTexture = false;        // an oriented copy
        int x = 0, y = 0, w = 0, h = 0;  // in the texture
        int cx = 0, cy = 0, cw = 0, ch = 0;  // its pixels that are not fully clear (cw 0: none)
        bool opaque = false;                 // every pixel at full alpha
        uint64_t lastUsed = 0;
        pixman_image* image = nullptr;       // premultiplied (the picture's, or its own for a copy)
    };
    // file, piece rectangle (x, y, w, h), stored turned, orientation (see Orientation)
    using PieceKey = std::tuple<std::string, int, int, int, int, bool, int>;
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
        uint64_t lastUsed = 0;
    };

    Picture& picture(const std::string& file);
    // Makes `p` of decoded PNG pixels; false (nothing changed) when they are empty.
    bool adoptPng(Picture& p, const std::string& path, PngPixels& png);
    // Gives `p` its image of the decoded pixels with these pieces
    // premultiplied (safe off the caller's thread: it touches nothing shared).
    static void prepareImage(Picture& p, PngPixels& png, const std::vector<Rect>& upright);
    // Gives `p` an all-clear image of its size to premultiply into; false
    // when there is no memory for it.
    static bool makeClearImage(Picture& p, int width, int height);
    SDL_Texture* textureOf(Picture& p);
    // What SDL draws the piece from: its own copy, or its picture's texture.
    SDL_Texture* textureFor(Picture& p, const Piece& piece);
    // The piece of a loaded picture (`source` whole pixels, inside it or
    // empty for all of it) as shown in `orientation`; found or made once.
    Piece& piece(const std::string& file, const Picture& p, const Rect& source, bool rotated, int orientation);
    // Draws the piece as a copy when `world` keeps it axis-aligned; false
    // when it needs geometry.
    bool copyPiece(const std::string& file, Picture& p, const Rect& source, bool rotated, const Rect& quad,
                   const Affine& world, Color4 tint, bool flipX, bool flipY);
    void trimPieces();
    void freePiece(Piece& piece);
    static void freePicture(Picture& p);
    void attachTarget(SDL_Surface* target);
    // Composites src of the piece into dst through pixman; false when it
    // cannot (no target, a colour tint, a frame that is not opaque).
    bool composite(Picture& p, Piece& piece, const SDL_Rect& src, const SDL_Rect& dst, Color4 tint, bool plainCopy);
    // An upright fill through pixman; false when it cannot.
    bool compositeFill(const SDL_FRect& r, Color4 color);
    // Whether an opaque copy or fill of these output pixels may stand in for
    // the pending clear on its rows (it spans the whole width, unclipped);
    // those rows are then left out of the clear.
    bool coversRows(int x0, int x1, int y0, int y1);
    // The text's texture, rendered once; nullptr when there is nothing to show.
    const Text* text(const TextRequest& request);
    // Clears now if the frame's clear is still pending.
    void clearIfPending();
    void trimTexts();

    // MissingPicture::Target
    void fill(const Rect& quad, const Affine& world, Color4 color) override { fillRect(quad, world, color); }
    bool textSize(const TextRequest& request, int& width, int& height) override;
    void drawTextAt(const TextRequest& request, int x, int y, uint8_t opacity) override;
    // One textured quad; the uv corners are upright (0,0 top left) before
    // flips are applied (a piece stored turned is drawn from its upright copy).
    void texturedQuad(SDL_Texture* texture, int texW, int texH, const Rect& source, const Rect& quad,
                      const Affine& world, Color4 tint, bool flipX, bool flipY);
    void setBlend(bool blend);
    void applyClip();
    bool clippedOut() const { return !clips_.empty() && clips_.back().empty; }
    // The output pixels drawing may reach: the top clip, or all of them.
    SDL_Rect visibleRect() const;

    struct PixelClip {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty = false;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    pixman_image* targetImage_ = nullptr;
    Affine designToScreen_;
    float textScale_ = 1;  // output pixels per design point, vertically
    std::map<std::string, Picture> pictures_;
    std::map<PieceKey, Piece> pieces_;
    size_t pieceCopies_ = 0;  // pieces_ holding a texture of their own
    std::map<TextRequest, Text> texts_;
    unsigned fontGeneration_ = 0;  // TextRaster's, when texts_ were rendered
    std::vector<PixelClip> clips_;
    uint64_t frame_ = 0;
    int outputW_ = 0, outputH_ = 0;
    bool clearPending_ = false;
    std::vector<uint8_t> coveredRows_;  // rows the pending clear may skip
    bool anyRowCovered_ = false;
    Color4 clear_;
    int blend_ = -1;  // -1 unknown, 0 none, 1 blend
};

}  // namespace engine
