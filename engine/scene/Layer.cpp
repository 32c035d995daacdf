/*
 * Keeps three input switches in step with the registrations held by the dispatchers. A setter
 * records the wanted state and calls a dispatcher only while the layer is running; onEnter applies
 * what was recorded and onExit withdraws it. LayerColor uses the same machinery and adds a filled
 * rectangle of its content size.
 */
#include "scene/Layer.h"

#include "core/Director.h"
#include "core/Input.h"
#include "core/TouchDispatcher.h"
#include "scene/Canvas.h"

namespace engine {

Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = {0.5f, 0.5f};
    // Copied once at construction; nothing in this class follows a later change of the Director's
    // size.
    size_ = Director::shared().getWinSize();
}

Layer* Layer::create() {
    Layer* l = new Layer();
    l->autorelease();
    return l;
}

// [SECTION] Touch

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne)
        TouchDispatcher::shared().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    else
        TouchDispatcher::shared().addStandardDelegate(this, touchPriority_);
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value must stop here, or switching on twice would register the layer twice.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Not running yet: onEnter reads the flag and registers then.
    if (!running_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        TouchDispatcher::shared().removeDelegate(this);
}

void Layer::reregisterTouch() {
    if (!running_ || !touchEnabled_) return;
    // The old entry goes first, because it was made with the previous mode, priority or
    // swallowing. The virtual call that follows keeps a derived class's own way of registering.
    TouchDispatcher::shared().removeDelegate(this);
    registerWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    reregisterTouch();
}

// [SECTION] Tilt and Back key

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled_) return;
    accelerometerEnabled_ = enabled;
    if (!running_) return;
    if (enabled)
        InputDispatcher::shared().addAccelerometerDelegate(this);
    else
        InputDispatcher::shared().removeAccelerometerDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled)
        InputDispatcher::shared().addKeypadDelegate(this);
    else
        InputDispatcher::shared().removeKeypadDelegate(this);
}

// [SECTION] Life in the running scene

void Layer::onEnter() {
    // Registered before the children enter, so they are the newer ones.
    running_ = true;
    // running_ is already true, so a switch flipped while the children enter reaches the
    // dispatcher at once.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (accelerometerEnabled_) InputDispatcher::shared().addAccelerometerDelegate(this);
    if (keypadEnabled_) InputDispatcher::shared().addKeypadDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // All three are withdrawn whatever the switches say. The switches keep their values, which
    // lets the next onEnter register again.
    TouchDispatcher::shared().removeDelegate(this);
    InputDispatcher::shared().removeAccelerometerDelegate(this);
    InputDispatcher::shared().removeKeypadDelegate(this);
    Node::onExit();
}

// [SECTION] LayerColor

LayerColor* LayerColor::create(Color4 color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4 color, float width, float height) {
    LayerColor* l = new LayerColor();
    l->autorelease();
    l->setColor(Color3{color.r, color.g, color.b});
    // The alpha lives on as the node's opacity, and draw puts the two back together, so a later
    // setOpacity fades the fill.
    l->setOpacity(color.a);
    // Replaces the full design size that the Layer constructor set.
    l->setContentSize(Size(width, height));
    return l;
}

void LayerColor::draw(Canvas& canvas, const Affine& world) {
    canvas.fillRect(Rect(0, 0, size_.width, size_.height), world, Color4{color_.r, color_.g, color_.b, opacity_});
}

}  // namespace engine
