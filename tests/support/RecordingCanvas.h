// RecordingCanvas: a Canvas that keeps every call instead of drawing, so a
// test can check what would be drawn, in which order, where and how.
#pragma once
#include <string>
#include <vector>

#include "scene/Canvas.h"

namespace engine {
class Node;
}

struct DrawCall {
    enum class Kind { Image, Triangles, Fill, Text, PushClip, PopClip };
    Kind kind = Kind::Image;
    engine::ImagePiece image;                 // Image, Triangles
    engine::Rect quad;                        // Image, Fill, Text (box), PushClip (clip rect)
    engine::Affine world;
    engine::Color4 color;                     // tint, fill or text colour
    bool flipX = false, flipY = false;        // Image
    std::vector<engine::TexVertex> triangles; // Triangles
    std::string text;                         // Text
    engine::TextStyle style;                  // Text

    // The axis-aligned box of the quad in design points.
    engine::Rect worldQuad() const;
};

class RecordingCanvas : public engine::Canvas {
public:
    void drawImage(const engine::ImagePiece& image, const engine::Rect& quad, const engine::Affine& world,
                   engine::Color4 tint, bool flipX, bool flipY) override;
    void drawImageTriangles(const engine::ImagePiece& image, const std::vector<engine::TexVertex>& triangles,
                            const engine::Affine& world, engine::Color4 tint) override;
    void fillRect(const engine::Rect& quad, const engine::Affine& world, engine::Color4 color) override;
    void drawText(const std::string& utf8, const engine::TextStyle& style, const engine::Rect& box,
                  const engine::Affine& world, engine::Color4 color) override;
    void pushClip(const engine::Rect& designRect) override;
    void popClip() override;

    // Visits a whole tree from the identity transform, as the renderer does.
    void drawTree(engine::Node* root);
    void clear() { calls.clear(); }
    int count(DrawCall::Kind kind) const;
    // One line per call, in order: "image NAME", "triangles NAME xN",
    // "fill", "text TEXT", "clip {(x, y) [w x h]}", "unclip".
    std::vector<std::string> summary() const;

    std::vector<DrawCall> calls;
};
