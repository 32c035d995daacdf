// Layer: a full-screen node that screens derive from; it is placed by its
// lower-left corner whatever its anchor, and covers the design area.
// LayerColor fills its area with one colour.
#pragma once
#include "scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
};

class LayerColor : public Layer {
public:
    static LayerColor* create(Color4 color);
    static LayerColor* create(Color4 color, float width, float height);
    void draw(Canvas& canvas, const Affine& world) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
