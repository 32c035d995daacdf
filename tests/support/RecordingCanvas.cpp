/*
 * Turns each canvas call into a DrawCall appended to one list, and puts nothing on a screen. The
 * draw and clip methods fill in just the fields their kind uses and hand the record to add, which
 * stamps it with the node and visit number left by the latest beginNode. So beginNode has to come
 * before the calls it is to own. drawTree feeds the list from a node tree; count and summary read
 * it without changing it.
 */
#include "RecordingCanvas.h"

#include <sstream>

#include "scene/Node.h"

engine::Rect DrawCall::worldQuad() const { return engine::transformRect(quad, world); }

void RecordingCanvas::drawImage(const engine::ImagePiece& image, const engine::Rect& quad,
                                const engine::Affine& world, engine::Color4 tint, bool flipX, bool flipY) {
    DrawCall c;
    c.kind = DrawCall::Kind::Image;
    c.image = image;
    c.quad = quad;
    c.world = world;
    c.color = tint;
    c.flipX = flipX;
    c.flipY = flipY;
    add(std::move(c));
}

void RecordingCanvas::drawImageTriangles(const engine::ImagePiece& image,
                                         const std::vector<engine::TexVertex>& triangles,
                                         const engine::Affine& world, engine::Color4 tint) {
    DrawCall c;
    c.kind = DrawCall::Kind::Triangles;
    c.image = image;
    c.triangles = triangles;
    c.world = world;
    c.color = tint;
    add(std::move(c));
}

void RecordingCanvas::fillRect(const engine::Rect& quad, const engine::Affine& world, engine::Color4 color) {
    DrawCall c;
    c.kind = DrawCall::Kind::Fill;
    c.quad = quad;
    c.world = world;
    c.color = color;
    add(std::move(c));
}

void RecordingCanvas::drawText(const std::string& utf8, const engine::TextStyle& style, const engine::Rect& box,
                               const engine::Affine& world, engine::Color4 color) {
    DrawCall c;
    c.kind = DrawCall::Kind::Text;
    c.text = utf8;
    c.style = style;
    c.quad = box;
    c.world = world;
    c.color = color;
    add(std::move(c));
}

void RecordingCanvas::pushClip(const engine::Rect& designRect) {
    DrawCall c;
    c.kind = DrawCall::Kind::PushClip;
    c.quad = designRect;
    add(std::move(c));
}

void RecordingCanvas::popClip() {
    DrawCall c;
    c.kind = DrawCall::Kind::PopClip;
    add(std::move(c));
}

void RecordingCanvas::beginNode(const engine::Node& node) {
    owner_ = &node;
    ++visits_;
}

// visits_ counts beginNode calls, so one less is the index of the current visit: -1 with a null
// owner before the first, 0 for the first node's calls. The owner is not restored when a child's
// visit ends, so a call that follows the children carries the last node begun.
void RecordingCanvas::add(DrawCall c) {
    c.owner = owner_;
    c.visit = visits_ - 1;
    calls.push_back(std::move(c));
}

// Appends to what is already recorded; clear between trees restarts the visit numbers at 0.
void RecordingCanvas::drawTree(engine::Node* root) {
    if (root) root->visit(*this, engine::Affine());
}

int RecordingCanvas::count(DrawCall::Kind kind) const {
    int n = 0;
    for (const DrawCall& c : calls) n += c.kind == kind;
    return n;
}

std::vector<std::string> RecordingCanvas::summary() const {
    std::vector<std::string> out;
    for (const DrawCall& c : calls) {
        std::ostringstream s;
        switch (c.kind) {
            case DrawCall::Kind::Image: s << "image " << c.image.file; break;
            // Three vertices make a triangle, so 6 vertices print as x2.
            case DrawCall::Kind::Triangles: s << "triangles " << c.image.file << " x" << c.triangles.size() / 3; break;
            case DrawCall::Kind::Fill: s << "fill"; break;
            case DrawCall::Kind::Text: s << "text " << c.text; break;
            case DrawCall::Kind::PushClip: s << "clip " << c.quad; break;
            case DrawCall::Kind::PopClip: s << "unclip"; break;
        }
        out.push_back(s.str());
    }
    return out;
}
