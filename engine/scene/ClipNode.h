// ClipNode: a node whose children are drawn only inside a fixed rectangle of
// the screen; the scrolling lists of the boat selection and achievements.
//
// Owns nothing beyond its rectangle. Depends on Canvas.
// Decisions: the rectangle is in design points (screen space, y up), not in
// the node's own space, so a list can scroll its content under a window
// that stays put; moving the clip node moves its children, not the window.
// Its visit pushes the rectangle, draws itself and its subtree, and pops it;
// nested clips intersect (the canvas's rule). A hidden clip node pushes
// nothing. A negative width or height is taken as 0 (nothing shows).
#pragma once
#include "scene/Node.h"

namespace engine {

class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& clipRectInDesignPoints);

    void setClipRect(const Rect& rect);
    const Rect& getClipRect() const { return clip_; }

    void visit(Canvas& canvas, const Affine& parentWorld) override;

protected:
    ClipNode() = default;
    Rect clip_;
};

}  // namespace engine
