// Canvas: what the tree walk draws through. The renderer's canvases
// implement it; tests and the layout check implement it to record what is
// drawn. Every call takes a node-space quad and the node's world transform
// (design points, y up).
#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Node;

// A piece of a picture: the file, the pixel rectangle in it, and the name to
// show on the stand-in box when the file does not exist.
struct ImagePiece {
    std::string file;
    Rect source;            // pixels in the picture; empty size = whole picture
    bool rotated = false;   // stored rotated 90 degrees in the atlas
    std::string name;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font;  // TrueType font name; empty = the default font
    float size = 20;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float wrapWidth = 0;  // design points; > 0: lines wrap to it (scene/TextWrap.h)
};

// A textured vertex: position in node space, texture coordinate 0..1 across
// the piece's source rectangle (v = 0 at the top of the picture).
struct TexVertex {
    Vec2 pos;
    Vec2 uv;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void drawImage(const ImagePiece& image, const Rect& quad, const Affine& world, Color4 tint,
                           bool flipX, bool flipY) = 0;
    // Triangles (three vertices each) cut from a picture: radial and bar timers.
    virtual void drawImageTriangles(const ImagePiece& image, const std::vector<TexVertex>& triangles,
                                    const Affine& world, Color4 tint) = 0;
    virtual void fillRect(const Rect& quad, const Affine& world, Color4 color) = 0;
    virtual void drawText(const std::string& utf8, const TextStyle& style, const Rect& box, const Affine& world,
                          Color4 color) = 0;
    // Clipping in design points; nested clips intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    // The calls that follow, until the next beginNode, are this node's own
    // drawing (Node::visit calls it just before draw). Only a canvas that
    // records who drew what needs it.
    virtual void beginNode(const Node& node) { (void)node; }
};

}  // namespace engine
