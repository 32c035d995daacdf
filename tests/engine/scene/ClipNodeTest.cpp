// Clipping nodes: the clip rectangle around their own subtree only, fixed on
// the window when the node moves, nothing pushed while hidden.
#include "scene/ClipNode.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RecordingCanvas.h"
#include "scene/Layer.h"

using namespace engine;

namespace {

using ClipNodeTest = EngineFixture;

TEST_F(ClipNodeTest, PushesItsRectAroundItsSubtreeOnly) {
    Node* root = Node::create();
    ClipNode* list = ClipNode::create(Rect(20, 100, 500, 600));
    // An order of -1 normally places a child behind its parent, yet this fill must still come
    // after the clip push, so the clip has to open before any child is visited.
    list->addChild(LayerColor::create(Color4{1, 0, 0, 255}, 10, 10), -1);
    ClipNode* inner = ClipNode::create(Rect(0, 0, 50, 50));
    inner->addChild(LayerColor::create(Color4{2, 0, 0, 255}, 10, 10));
    list->addChild(inner);
    root->addChild(list);
    root->addChild(LayerColor::create(Color4{3, 0, 0, 255}, 10, 10));

    RecordingCanvas canvas;
    canvas.drawTree(root);
    EXPECT_EQ(canvas.summary(), (std::vector<std::string>{"clip {(20, 100) [500 x 600]}", "fill",
                                                          "clip {(0, 0) [50 x 50]}", "fill", "unclip", "unclip",
                                                          "fill"}));
    // Calls 4 and 5 close the inner and the outer clip, so call 6 is the first one made outside
    // both.
    EXPECT_EQ(canvas.calls[6].color.r, 3) << "the sibling after the list is drawn unclipped";
}

TEST_F(ClipNodeTest, TheWindowStaysWhenTheNodeMovesAndAHiddenNodePushesNothing) {
    ClipNode* list = ClipNode::create(Rect(20, 100, 500, 600));
    list->addChild(LayerColor::create(Color4{}, 10, 10));
    list->setPosition(0, -300);
    RecordingCanvas canvas;
    canvas.drawTree(list);
    ASSERT_EQ(canvas.calls.size(), 3u);
    // Moving the node by -300 shifts the child's world origin but not the clip rectangle, which
    // keeps its window coordinates.
    EXPECT_EQ(canvas.calls[0].quad, Rect(20, 100, 500, 600));
    EXPECT_EQ(canvas.calls[1].worldQuad().origin, Vec2(0, -300));

    // A negative width is clamped to 0 while the origin and height stay as given.
    list->setClipRect(Rect(5, 5, -10, 40));
    EXPECT_EQ(list->getClipRect(), Rect(5, 5, 0, 40));
    list->setVisible(false);
    // Without this the three calls recorded above would still be there and the emptiness check
    // would fail.
    canvas.clear();
    canvas.drawTree(list);
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
