// DrawingCanvas: a Canvas that draws frames for the renderer: the headless
// canvas (pixman into a picture) or the window canvas (SDL textures).
//
// Owns nothing itself. Depends on: scene/Canvas, render/PictureStore.
#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "render/PictureStore.h"
#include "scene/Canvas.h"

namespace engine {

class DrawingCanvas : public Canvas {
public:
    // designToScreen maps design points to output pixels (y down); clip
    // rectangles go through it too. The frame starts cleared to `clear`.
    virtual void beginFrame(const Affine& designToScreen, Color4 clear) = 0;
    virtual void endFrame() = 0;
    // Where this canvas's pictures live.
    virtual PictureStore& pictures() = 0;
    // Decodes ahead the pictures of these files that a frame will draw (the
    // renderer's preload pass); a canvas that keeps pictures elsewhere once
    // drawn leaves those out.
    virtual void decodeAhead(const std::vector<std::string>& files) { pictures().decodeAhead(files); }
    // Forgets pictures and rendered texts (the search path changed).
    virtual void clearCaches() = 0;
};

}  // namespace engine
