// Animate: shows an animation's frames on a sprite, one per delay.
//
// Decisions: it lasts frames x delay (in whole frames of the engine step);
// frame i shows from i/n of the way on. Run it once, n times (Repeat) or
// forever (RepeatForever). The animation's flip flags, when set, flip the
// sprite at the start. With the animation's restore flag, the sprite gets
// its earlier frame back at the end. The target must be a Sprite; on another
// node it does nothing.
#pragma once
#include "action/Action.h"
#include "assets/Animation.h"

namespace engine {

class Sprite;

class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;
    FiniteTimeAction* reverse() const override;

private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine
