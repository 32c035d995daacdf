// Animation and AnimationCache: frame sequences with a per-frame delay.
//
// Owns: an Animation holds a reference to each of its frames; the cache holds
// one to each animation, by name. Depends on SpriteFrame.
// Decisions: an Animation is shared data, never changed by running it, so one
// can run on several sprites at once. It lasts frames x delay; a null frame
// given to create() is dropped with a log line, a negative delay counts as 0.
// A name added twice keeps the later one.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "assets/SpriteFrame.h"
#include "base/Ref.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);
    ~Animation() override;

    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delay() const { return delay_; }
    float duration() const { return static_cast<float>(frames_.size()) * delay_; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    // Whether the sprite shows its frame from before the animation when it ends.
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool r) { restoreOriginalFrame_ = r; }

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;  // each retained
    float delay_ = 0;
    bool flipX_ = false, flipY_ = false, restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    static AnimationCache& shared();
    void add(const std::string& name, Animation* animation);
    // The animation or nullptr, silently.
    Animation* find(const std::string& name) const;
    void clear() { animations_.clear(); }

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
