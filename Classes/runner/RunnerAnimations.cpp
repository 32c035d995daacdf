/*
 * Turns frame names into playable animations: the pattern form expands its number range into
 * names, the list form looks each name up in the shared cache, and runnerAnimate wraps the result
 * as an action.
 */
#include "runner/RunnerAnimations.h"

#include <cstdio>

#include "assets/SpriteFrame.h"

engine::Animation* runnerAnimation(const std::vector<std::string>& names, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : names)
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::shared().frameNamed(name)) frames.push_back(f);
    return engine::Animation::create(frames, delay);
}

engine::Animation* runnerAnimation(const char* pattern, int from, int to, float delay) {
    std::vector<std::string> names;
    char name[96];
    for (int i = from; i <= to; ++i) {
        // A name past 95 characters would be cut here and then not be found.
        std::snprintf(name, sizeof name, pattern, i);
        names.push_back(name);
    }
    return runnerAnimation(names, delay);
}

engine::Animate* runnerAnimate(const char* pattern, int from, int to, float delay) {
    return engine::Animate::create(runnerAnimation(pattern, from, to, delay));
}
