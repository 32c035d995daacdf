/*
 * Builds frame sequences and keeps them by name in one shared cache. The references taken in
 * create() are given back in the destructor.
 */
#include "assets/Animation.h"

#include "base/Log.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) {
        if (!f) {
            logLine("animation: a null frame was dropped");
            continue;
        }
        // The list holds raw pointers, so each entry needs its own retain; a frame listed twice is
        // retained and released twice.
        f->retain();
        a->frames_.push_back(f);
    }
    a->delay_ = delayPerFrame > 0 ? delayPerFrame : 0;
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::add(const std::string& name, Animation* animation) {
    // A null leaves an existing entry of that name as it was.
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::find(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

}  // namespace engine
