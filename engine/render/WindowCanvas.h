// WindowCanvas: the canvas of a window. Everything it draws, SDL's renderer
// draws from textures: pictures, texts and the missing-picture stand-in. It
// works on an accelerated renderer and on SDL's software one (the fallback
// where there is no accelerated one, and what its tests draw with).
//
// Owns: its picture store, one texture per picture drawn, one per text
// rendered (by font, size, alignment, wrap width, colours and text), and its
// clip stack.
// Depends on: SDL2, render/PictureStore (decoding), render/TextRaster (text
// pixels), render/MissingPicture (the stand-in), scene/TextBlock (text
// placement), render/DrawingCanvas (the interface).
// Decisions:
// - Where a picture's pixels live: the store decodes them (premultiplied);
//   when the picture is first drawn its texture is made of them and the
//   store releases them, so from then on they are only in the texture (in
//   the graphics card, or in the software renderer's surface). A picture
//   whose texture cannot be made is released too and drawn as the stand-in.
// - Premultiplied or straight is decided once, when the canvas is made:
//   where the renderer takes a blend mode of ONE, ONE_MINUS_SRC_ALPHA, the
//   textures hold the store's pixels as they are and opacity goes into the
//   colour mod as well as the alpha mod; where it refuses (the software
//   renderer does), each texture is made of straight pixels (un-premultiplied
//   once, a band of rows at a time) and drawn with ordinary blending. Text
//   pixels take the same way.
// - Which code draws a piece (WindowCanvas_Pictures.cpp): one whose quad
//   stays axis-aligned on the screen lands on whole pixels (at its own size
//   it keeps its size at the nearest whole pixel; scaled, both edges round,
//   so neighbours meet without a gap or an overlap) and is SDL_RenderCopy
//   when it shows as stored, SDL_RenderCopyEx when it shows mirrored; one
//   that shows turned a quarter against its stored pixels (turned on the
//   screen, or stored turned in the atlas and shown upright), any other
//   transform (drawn in floating point) and every timer triangle are
//   SDL_RenderGeometry, one triangle a call (the software renderer takes
//   two that make a rectangle for a copy, and loses the turn). A piece
//   stored turned a quarter clockwise has its upright top left at its
//   stored top right. Text is drawn the same way, a fill is
//   SDL_RenderFillRect on whole pixels or geometry when turned.
// - A piece of an opaque picture drawn at full opacity, and an opaque fill,
//   are drawn without blending. Of a piece reaching past its picture's edge
//   only the part inside is drawn, where it falls in the quad (past the
//   edge is clear, as in the store's copy); nothing past the pixels is read.
// - The frame is cleared at beginFrame. Clips are design rectangles through
//   designToScreen, rounded to whole pixels and given to
//   SDL_RenderSetClipRect; nested ones intersect, and while an empty one is
//   on top nothing is drawn.
// - Text is rendered by TextRaster in its colour at the output's pixel
//   scale; only the opacity is applied when drawing. Its texture is cached;
//   once there are many, those not drawn in the last frames go at the next
//   beginFrame, and all go when a font path is set.
// - When the renderer loses its textures (SDL_RENDER_TARGETS_RESET or
//   SDL_RENDER_DEVICE_RESET, seen through an event watch), they are all
//   forgotten at the next beginFrame; a picture drawn again is asked of the
//   store again, which decodes it again.
// - It asks the store for pictures only, never for pieces: mirrors and turns
//   are the renderer's, so no piece is ever copied. Textures are kept until
//   clearCaches (or a loss); decodeAhead leaves out the pictures that have
//   one.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "render/ClipStack.h"
#include "render/DrawingCanvas.h"
#include "render/MissingPicture.h"
#include "render/PictureStore.h"
#include "render/TextRaster.h"

struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class WindowCanvas : public DrawingCanvas, private MissingPicture::Target {
public:
    // `decoder` is the store's (tests count its calls).
    explicit WindowCanvas(SDL_Renderer* renderer, PictureLimits limits = {},
                          PictureStore::Decoder decoder = readPictureFile);
    ~WindowCanvas() override;
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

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

    // Has the store decode these files ahead, all but those that have a
    // texture already (the store would decode them again).
    void decodeAhead(const std::vector<std::string>& files) override;
    // Whether textures hold premultiplied pixels (decided when made).
    bool premultiplied() const { return premultiplied_; }
    // The renderer lost its textures: they are forgotten at the next beginFrame.
    void texturesLost() { lost_ = true; }
    size_t pictureTextures() const { return pictures_.size(); }
    size_t textTextures() const { return texts_.size(); }

private:
    // A texture and what it holds.
    struct Sheet {
        SDL_Texture* texture = nullptr;  // nullptr: none could be made (or nothing to show)
        int width = 0, height = 0;
        bool opaque = false;  // every pixel at full alpha
    };
    struct TextSheet {
        Sheet sheet;
        uint64_t lastUsed = 0;
    };
    // Where a piece's upright corners are in its texture (pixels), its
    // upright size in pixels, and the share of its quad they cover (upright,
    // from the top left): all of it but for a piece reaching past its picture.
    struct Corners {
        float tlX = 0, tlY = 0, trX = 0, trY = 0, blX = 0, blY = 0;
        int width = 0, height = 0;
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    };

    // The texture of a picture, made (and its pixels released) on first use.
    const Sheet& picture(const std::string& file);
    Sheet makeSheet(const uint32_t* premultipliedPixels, int width, int height, bool opaque);
    // The corners of the piece an ImagePiece names; false when it names no pixels of the picture.
    static bool cornersOf(const ImagePiece& image, const Sheet& sheet, Corners& out);
    // The rendered text, or nullptr when there is nothing to draw.
    const Sheet* text(const TextRequest& request);
    // Sets the texture's blend mode and modulation for a draw; returns the
    // vertex colour geometry takes for the same.
    struct VertexColor {
        uint8_t r, g, b, a;
    };
    VertexColor prepare(const Sheet& sheet, Color4 tint);
    void drawSheet(const Sheet& sheet, const Corners& corners, const Rect& quad, const Affine& world, Color4 tint,
                   bool flipX, bool flipY);
    // A quad whose upright corners are on whole pixels: a copy, mirrored as
    // it shows, or geometry when it shows turned a quarter.
    void copySheet(const Sheet& sheet, const Corners& corners, SDL_FPoint o, SDL_FPoint ox, SDL_FPoint oy,
                   VertexColor mod);
    // The quad with these upright top left, top right and bottom left, as geometry.
    void quadGeometry(const Sheet& sheet, const Corners& corners, SDL_FPoint o, SDL_FPoint ox, SDL_FPoint oy,
                      VertexColor mod);
    void setDrawBlend(bool blend);
    void forgetTextures();
    void forgetTexts();
    void trimTexts();
    void applyClip();
    bool clippedOut() const { return clips_.clippedOut(); }
    static int onEvent(void* self, SDL_Event* event);

    // MissingPicture::Target
    void fill(const Rect& quad, const Affine& world, Color4 color) override { fillRect(quad, world, color); }
    bool textSize(const TextRequest& text, int& width, int& height) override;
    void drawTextAt(const TextRequest& text, int x, int y, uint8_t opacity) override;

    SDL_Renderer* renderer_;
    PictureStore store_;
    bool premultiplied_ = false;
    int pictureBlend_ = 0;  // the SDL_BlendMode of translucent textures
    std::map<std::string, Sheet> pictures_;
    std::map<TextRequest, TextSheet> texts_;
    ClipStack clips_;
    Affine designToScreen_;
    float textScale_ = 1;  // output pixels per design point, vertically
    uint64_t frame_ = 0;
    int drawBlend_ = -1;  // -1 unknown, 0 none, 1 blend
    unsigned fontGeneration_ = 0;  // TextRaster's when the kept texts were rendered
    std::atomic<bool> lost_{false};
};

}  // namespace engine
