// SpriteBatchNode: a node for many sprites cut from one picture (coins that
// fly to a pet, fireworks), named after that picture.
//
// Owns: its children, like any node. Depends on Node, Sprite.
// Decisions: drawing goes through the same tree walk as any node (the
// renderer draws each child as it would without the batch), so children
// keep their own z, visibility, flips and actions. Only sprites may join: a
// child of another kind is logged and not added.
#pragma once
#include <string>

#include "scene/Node.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;
    static SpriteBatchNode* create(const std::string& pictureFile, int capacity = kDefaultCapacity);

    const std::string& pictureFile() const { return picture_; }
    int capacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

private:
    SpriteBatchNode() = default;
    std::string picture_;
    int capacity_ = kDefaultCapacity;
};

}  // namespace engine
