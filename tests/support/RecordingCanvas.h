// RecordingCanvas: a Canvas that keeps every call instead of drawing, so a
// test can check what would be drawn, in which order, where and how, and by
// which node (Node::visit names it through beginNode just before its draw).
// As the watcher of a real frame (SdlRenderer::setWatcher) it sees the
// frame's calls as drawn, transitions and all.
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
    const engine::Node* owner = nullptr;      // the node whose draw made it; nullptr before any beginNode
    int visit = -1;                           // which beginNode it follows: one node's drawing, one visit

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
    void beginNode(const engine::Node& node) override;

    // Visits a whole tree from the identity transform, as the renderer does.
    void drawTree(engine::Node* root);
    void clear() {
        calls.clear();
        owner_ = nullptr;
        visits_ = 0;
    }
    int count(DrawCall::Kind kind) const;
    // One line per call, in order: "image NAME", "triangles NAME xN",
    // "fill", "text TEXT", "clip {(x, y) [w x h]}", "unclip".
    std::vector<std::string> summary() const;

    std::vector<DrawCall> calls;

private:
    void add(DrawCall c);
    const engine::Node* owner_ = nullptr;
    int visits_ = 0;
};
