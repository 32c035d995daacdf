// Layer: a full-screen node that screens derive from, and the node that
// takes input: touches, tilt samples and the Back key. LayerColor fills its
// area with one colour.
//
// Owns: its input switches; the registrations live in TouchDispatcher and
// InputDispatcher. Depends on Node, Director, the two dispatchers.
// Decisions:
// - A layer is placed by its lower-left corner whatever its anchor, and
//   covers the design area.
// - Each switch (touch, accelerometer, keypad) registers only while the
//   layer is running: switched on before it enters, it registers on enter;
//   leaving unregisters; entering again registers again. The layer registers
//   before its children enter, so among equal priority its children (newer)
//   are served before it.
// - Touch mode AllAtOnce (the default) registers a standard delegate,
//   OneByOne a targeted one; touch priority 0 and swallowing by default.
//   registerWithTouchDispatcher() may be overridden to register otherwise.
//   Changing mode, priority or swallowing while registered registers again
//   (the layer becomes the most recent of its priority).
// - Pausing a layer does not stop its input; a hidden one takes none (see
//   TouchDispatcher and Input).
// - The default touchBegan claims nothing.
#pragma once
#include "core/Touch.h"
#include "scene/Node.h"

namespace engine {

enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node, public InputDelegate {
public:
    static Layer* create();

    // [SECTION] Touch
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    virtual void registerWithTouchDispatcher();

    bool touchBegan(Touch*) override { return false; }
    void touchMoved(Touch*) override {}
    void touchEnded(Touch*) override {}
    void touchCancelled(Touch*) override {}
    void touchesBegan(const std::vector<Touch*>&) override {}
    void touchesMoved(const std::vector<Touch*>&) override {}
    void touchesEnded(const std::vector<Touch*>&) override {}
    void touchesCancelled(const std::vector<Touch*>&) override {}

    // [SECTION] Tilt and Back key
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void didAccelerate(const Acceleration&) override {}
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void keyBackClicked() override {}

    Node* inputNode() override { return this; }
    void onEnter() override;
    void onExit() override;

protected:
    Layer();
    void reregisterTouch();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool accelerometerEnabled_ = false;
    bool keypadEnabled_ = false;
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
