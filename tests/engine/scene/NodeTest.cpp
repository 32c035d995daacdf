// The scene tree: child order by z then insertion, tags and harmless
// removal, positions from the parent's lower-left corner, layers and
// rotation, bounding boxes, hidden subtrees, reference keeping, and trimmed
// frames drawn in place.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "action/Actions.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

// Builds small node trees by hand and compares the child order, world points and boxes they report
// with worked numbers, without a canvas. Nodes from create() belong to the autorelease pool until
// something else holds them, so a test that ticks must first retain what it still needs.
class NodeTest : public EngineFixture {};

TEST_F(NodeTest, ChildrenOrderByZThenInsertion) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    // b (-1) comes first, then d (0); a and c tie at 1 and keep the order in which they were
    // added.
    std::vector<Node*> expected{b, d, a, c};
    EXPECT_EQ(parent->getChildren(), expected);
    parent->reorderChild(b, 2);
    EXPECT_EQ(parent->getChildren().back(), b);
    EXPECT_EQ(Node::create()->getTag(), kNoTag);
}

TEST_F(NodeTest, TagsLookupAndRemovalOfNonChildIsHarmless) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(child->getParent(), parent);
    Node* stranger = Node::create();
    parent->removeChild(stranger);
    EXPECT_EQ(parent->getChildrenCount(), 1);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, ChildPositionIsFromParentsLowerLeftWhateverItsAnchor) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 50));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The anchor puts the lower-left corner at 200 - 0.5 x 100 = 150 and 300 - 0.5 x 50 = 275; the
    // child's (10, 20) is added to that.
    parent->setPosition(200, 300);
    Node* child = Node::create();
    child->setPosition(10, 20);
    parent->addChild(child);
    // Parent's lower-left is at (150, 275).
    EXPECT_EQ(child->convertToWorldSpace(Vec2(0, 0)), Vec2(160, 295));
}

TEST_F(NodeTest, LayerIgnoresItsAnchorAndRotationIsClockwise) {
    Layer* layer = Layer::create();
    layer->setPosition(0, -480);
    Node* n = Node::create();
    n->setPosition(5, 5);
    layer->addChild(n);
    EXPECT_EQ(n->convertToWorldSpace(Vec2()), Vec2(5, -475));

    Node* r = Node::create();
    r->setRotation(90);
    Vec2 p = r->convertToWorldSpace(Vec2(0, 10));  // straight up turns right
    // A tolerance is needed because the sine and cosine of 90 degrees are not exact in floating
    // point.
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
}

TEST_F(NodeTest, BoundingBoxUsesScaleAndAnchor) {
    Node* n = Node::create();
    n->setContentSize(Size(82, 133));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(270, 200);
    n->setScale(2);
    // The size doubles to 164 x 266 and half of it lies on each side of the position: 270 - 82 =
    // 188 and 200 - 133 = 67.
    EXPECT_EQ(n->boundingBox(), Rect(188, 67, 164, 266));
}

TEST_F(NodeTest, HiddenAncestorHidesTheSubtree) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_TRUE(b->isVisibleInTree());
    a->setVisible(false);
    EXPECT_FALSE(b->isVisibleInTree());
    // The child's own flag is untouched, so showing the ancestor again needs no change to the
    // child.
    EXPECT_TRUE(b->isVisible());
}

TEST_F(NodeTest, ParentsKeepChildrenAliveAndReleaseThem) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // Without this reference the drain would free the parent too; the release at the end balances
    // it.
    parent->retain();
    tick();  // drains the pool: the child lives on through its parent
    // The one reference left is the parent's, so the child must not be used after removeChild.
    EXPECT_EQ(child->referenceCount(), 1);
    parent->removeChild(child);
    parent->release();
}

TEST_F(NodeTest, TrimmedFrameDrawsWhereItLayInTheUntrimmedPicture) {
    SpriteFrame* trimmed = SpriteFrame::create("t.png", "atlas.png", Rect(0, 0, 20, 10), false, Vec2(5, -2), Size(40, 30));
    Sprite* s = Sprite::createWithSpriteFrame(trimmed);
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    // The offset runs from the centre of the full 40 x 30 picture: (20 + 5, 15 - 2) = (25, 13),
    // less half the 20 x 10 frame gives (15, 8).
    EXPECT_EQ(s->drawnQuad(), Rect(15, 8, 20, 10));
    // A new texture rectangle drops the trimming, so the quad starts at the origin again.
    s->setTextureRect(Rect(0, 0, 12, 10));
    EXPECT_EQ(s->drawnQuad(), Rect(0, 0, 12, 10));
}
