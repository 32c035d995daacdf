// The sprite batch: children draw as they would without it (z, visibility,
// flips), and only sprites may join.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RecordingCanvas.h"
#include "assets/SpriteFrame.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"

using namespace engine;

// Fills a batch with sprites of several pictures and one plain node, then draws it into a
// recording canvas and compares the picture names in drawing order.
class SpriteBatchNodeTest : public EngineFixture {};

TEST_F(SpriteBatchNodeTest, ChildrenDrawByZAndOnlySpritesJoin) {
    SpriteBatchNode* batch = SpriteBatchNode::create("coins.png");
    EXPECT_EQ(batch->pictureFile(), "coins.png");
    auto coin = [](const char* file) {
        return Sprite::createWithSpriteFrame(
            SpriteFrame::create(file, file, Rect(0, 0, 10, 10), false, Vec2(), Size(10, 10)));
    };
    Sprite* a = coin("a.png");
    Sprite* b = coin("b.png");
    Sprite* c = coin("c.png");
    Sprite* hidden = coin("hidden.png");
    batch->addChild(a, 2);
    batch->addChild(b, -1);
    // Without a z the child gets 0, which places c between b (-1) and a (2).
    batch->addChild(c);
    batch->addChild(hidden, 0, 7);
    hidden->setVisible(false);
    c->setFlipX(true);
    batch->addChild(Node::create());
    // The plain node is refused with a log line and the four sprites stay as they were.
    EXPECT_EQ(batch->getChildrenCount(), 4);
    EXPECT_TRUE(logged("only sprites"));
    EXPECT_EQ(batch->getChildByTag(7), hidden);

    RecordingCanvas canvas;
    canvas.drawTree(batch);
    EXPECT_EQ(canvas.summary(), (std::vector<std::string>{"image b.png", "image c.png", "image a.png"}));
    // Call 1 is c, the flipped sprite; the hidden one leaves no call that would shift the index.
    EXPECT_TRUE(canvas.calls[1].flipX);
}
