// SdlRenderer: the Renderer the director draws through; one frame is clear,
// walk the tree (root->visit with design-to-pixels as the parent transform),
// present.
//
// Owns: its canvas, and either a window with its SDL renderer or (headless)
// the output picture the headless canvas draws into.
// Depends on: SDL2, SDL2_image (screenshots), render/HeadlessCanvas,
// render/WindowCanvas, render/PictureCollector (the preload pass),
// scene/TeeCanvas, core/Director (design size, frame size).
// Decisions:
// - Exact fit: design points (y up, origin bottom left) stretch over the whole
//   output on both axes; output pixels run y down from the top left.
// - Headless draws with the headless canvas (pixman) into an ARGB8888
//   surface of the design size (or any size asked for): no SDL renderer,
//   video driver, display or X server. A window draws with the window
//   canvas through its SDL renderer, accelerated where there is one, else
//   in software.
// - The window is the design size, scaled down (keeping its shape) to fit
//   the screen's usable height when the screen is smaller; the director's
//   frame size is set to the window's size, so windowToDesign maps mouse
//   positions. The window may be resized: the picture stretches over it
//   (exact fit) and the front end hands the director the new size.
// - Preloading is its own pass: on a new root (a scene, a transition) the
//   tree is first visited into a PictureCollector, the pictures it drew are
//   decoded together (the canvas's decodeAhead), then the frame is drawn
//   as any other.
// - While a watcher is set, the frame's calls go to it too (TeeCanvas); the
//   preload pass is not shown to it.
// - saveScreenshot writes a PNG (IMG_SavePNG). Headless it is the last frame
//   drawn (the output). In a window the back buffer is not to be read after
//   presenting, so the running scene is drawn again (unpresented; nothing has
//   changed since the last frame) and read back. A failure is logged and
//   returned as false, never thrown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Director.h"
#include "render/HeadlessCanvas.h"
#include "render/WindowCanvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // nullptr (logged) when SDL cannot make the surface or renderer.
    static std::unique_ptr<SdlRenderer> createHeadless(int width = 540, int height = 960);
    // A window of the design size, scaled to fit the screen; nullptr (logged)
    // when there is no display.
    static std::unique_ptr<SdlRenderer> createWindow(const std::string& title);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(Node* root) override;
    bool saveScreenshot(const std::string& path);
    // One output pixel (x right, y down) of the last frame; false outside.
    bool readPixel(int x, int y, Color4& out);
    // The whole last frame, row by row from the top, RGBA.
    bool readPixels(std::vector<Color4>& out);

    void setClearColor(Color4 c) { clear_ = c; }
    // While set, every call of the frames drawn also goes to `watcher`, in
    // the order drawn (the layout check records the real frame); nullptr
    // stops it.
    void setWatcher(Canvas* watcher) { watcher_ = watcher; }
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    bool isHeadless() const { return window_ == nullptr; }
    SDL_Window* window() const { return window_; }
    // The headless canvas; nullptr in a window.
    HeadlessCanvas* headlessCanvas() { return headless_.get(); }
    // Design points to output pixels for the current design and output size.
    Affine designToScreen() const;

private:
    SdlRenderer() = default;
    // A surface holding the last frame (headless: the target itself).
    SDL_Surface* grab(bool& owned);
    void drawFrame(Node* root);
    // A new root's pictures, decoded together before its first frame.
    void preload(Node* root, const Affine& toScreen);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // a window's
    SDL_Surface* output_ = nullptr;     // headless: the picture drawn into
    std::unique_ptr<HeadlessCanvas> headless_;
    std::unique_ptr<WindowCanvas> windowCanvas_;
    DrawingCanvas* canvas_ = nullptr;  // whichever of the two there is
    int width_ = 0, height_ = 0;
    Color4 clear_{0, 0, 0, 255};
    Canvas* watcher_ = nullptr;
    bool ownsVideo_ = false;
    const Node* preloadedFor_ = nullptr;  // the root whose pictures were last preloaded
};

}  // namespace engine
