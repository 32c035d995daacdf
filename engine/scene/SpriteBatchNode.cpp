/*
 * Builds a node named after its picture and checks the type of what is added to it.
 */
#include "scene/SpriteBatchNode.h"

#include "base/Log.h"
#include "scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& pictureFile, int capacity) {
    auto* node = new SpriteBatchNode();
    node->picture_ = pictureFile;
    // Zero or a negative capacity falls back to the default.
    node->capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    node->setName(pictureFile);
    node->autorelease();
    return node;
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    // A null child passes this test and is left to Node::addChild.
    if (child && !dynamic_cast<Sprite*>(child)) {
        logLine("sprite batch %s: only sprites may join; a child was refused", picture_.c_str());
        return;
    }
    Node::addChild(child, z, tag);
}

}  // namespace engine
