// Frames: the engine steps in whole frames of 1/60 s; durations in seconds
// become frame counts once, so an action of d seconds ends on frame
// round(d * 60) with no drift from adding 1/60 in floating point.
#pragma once
#include <cmath>

namespace engine {

constexpr int kFrameRate = 60;
constexpr float kFrameSeconds = 1.0f / kFrameRate;

inline int secondsToFrames(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * kFrameRate));
}

}  // namespace engine
