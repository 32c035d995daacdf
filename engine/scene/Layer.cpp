#include "scene/Layer.h"

#include "core/Director.h"
#include "scene/Canvas.h"

namespace engine {

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    size_ = Director::shared().getWinSize();
}

Layer* Layer::create() {
    Layer* l = new Layer();
    l->autorelease();
    return l;
}

LayerColor* LayerColor::create(Color4 color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4 color, float width, float height) {
    LayerColor* l = new LayerColor();
    l->autorelease();
    l->setColor(Color3{color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::draw(Canvas& canvas, const Affine& world) {
    canvas.fillRect(Rect(0, 0, size_.width, size_.height), world, Color4{color_.r, color_.g, color_.b, opacity_});
}

}  // namespace engine
