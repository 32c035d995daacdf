/*
 * Brackets the ordinary node walk between a clip push and its matching pop, so one rectangle
 * covers the node's own drawing and its whole subtree.
 */
#include "scene/ClipNode.h"

#include <cmath>

#include "scene/Canvas.h"

namespace engine {

ClipNode* ClipNode::create(const Rect& clipRectInDesignPoints) {
    auto* n = new ClipNode();
    n->autorelease();
    n->setClipRect(clipRectInDesignPoints);
    return n;
}

void ClipNode::setClipRect(const Rect& rect) {
    // NaN and infinity fail isfinite, so they also become 0.
    auto size = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    clip_ = Rect(rect.origin.x, rect.origin.y, size(rect.size.width), size(rect.size.height));
}

void ClipNode::visit(Canvas& canvas, const Affine& parentWorld) {
    if (!visible_) return;
    canvas.pushClip(clip_);
    Node::visit(canvas, parentWorld);
    canvas.popClip();
}

}  // namespace engine
