// RunnerAnimations: frame animations of the runner built from frame names in
// the shared sprite-frame cache.
//
// Owns nothing. Depends on the frame cache and the Animate action.
// Decisions: a frame the cache does not hold is reported once by the cache
// and left out, so an animation with no frames at all still runs its time
// (zero) and ends; nothing crashes on a missing list.
#pragma once
#include <string>
#include <vector>

#include "action/Animate.h"

// An animation of frames PATTERN with %d = from..to, `delay` seconds a frame.
engine::Animation* runnerAnimation(const char* pattern, int from, int to, float delay);
// An animation of the listed frame names.
engine::Animation* runnerAnimation(const std::vector<std::string>& frames, float delay);
// The animation played once.
engine::Animate* runnerAnimate(const char* pattern, int from, int to, float delay);
