// TeeCanvas: hands every call to two canvases in turn, the drawing one and
// a watcher (the layout check records what the real frame draws).
//
// Owns: nothing; both canvases outlive it. Depends on: scene/Canvas.
#pragma once
#include "scene/Canvas.h"

namespace engine {

class TeeCanvas : public Canvas {
public:
    TeeCanvas(Canvas& drawing, Canvas& watcher) : drawing_(drawing), watcher_(watcher) {}

    void drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint, bool flipX,
                   bool flipY) override {
        drawing_.drawImage(image, quad, world, tint, flipX, flipY);
        watcher_.drawImage(image, quad, world, tint, flipX, flipY);
    }
    void drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles, const Affine& world,
                            Color4 tint) override {
        drawing_.drawImageTriangles(image, triangles, world, tint);
        watcher_.drawImageTriangles(image, triangles, world, tint);
    }
    void fillRect(const Rect& quad, const Affine& world, Color4 color) override {
        drawing_.fillRect(quad, world, color);
        watcher_.fillRect(quad, world, color);
    }
    void drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                  Color4 color) override {
        drawing_.drawText(utf8, style, box, world, color);
        watcher_.drawText(utf8, style, box, world, color);
    }
    void pushClip(const Rect& designRect) override {
        drawing_.pushClip(designRect);
        watcher_.pushClip(designRect);
    }
    void popClip() override {
        drawing_.popClip();
        watcher_.popClip();
    }
    void beginNode(const Node& node) override {
        drawing_.beginNode(node);
        watcher_.beginNode(node);
    }

private:
    Canvas& drawing_;
    Canvas& watcher_;
};

}  // namespace engine
