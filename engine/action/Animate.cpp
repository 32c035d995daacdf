/*
 * Turns progress into a frame index and shows that frame on the target sprite. Starting records
 * the sprite and its present frame and applies the flips; updates then touch the sprite only when
 * the index changes, and stopping puts the recorded frame back if the animation asks for it. On a
 * node that is not a Sprite, sprite_ is null and these steps do nothing.
 */
#include "action/Animate.h"

#include <algorithm>

#include "scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    Animate* a = new Animate(animation);
    a->autorelease();
    return a;
}

Animate::Animate(Animation* animation) : FiniteTimeAction(animation->duration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // No index equals -1, so the first update of each run sets a frame.
    shown_ = -1;
    if (!sprite_) return;
    original_ = sprite_->displayFrame();
    if (animation_->flipX()) sprite_->setFlipX(true);
    if (animation_->flipY()) sprite_->setFlipY(true);
}

void Animate::update(double t) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // The small addend keeps a t that rounding left just below a boundary from showing the earlier
    // frame. With 4 frames, t = 0.5 gives 2; t = 1 gives 4, which min cuts to 3.
    int index = std::min(n - 1, static_cast<int>(t * n + 1e-9));
    if (index != shown_) {
        shown_ = index;
        sprite_->setDisplayFrame(frames[static_cast<size_t>(index)]);
    }
}

void Animate::stop() {
    if (sprite_ && animation_->restoreOriginalFrame() && original_) sprite_->setDisplayFrame(original_.get());
}

FiniteTimeAction* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->frames().rbegin(), animation_->frames().rend());
    Animation* reversed = Animation::create(frames, animation_->delay());
    reversed->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
