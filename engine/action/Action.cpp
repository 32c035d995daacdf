/*
 * Turns a length in seconds into whole frames and a count of steps into the 0..1 progress handed
 * to update. A 30-frame action gets 0.5 on its 15th step.
 */
#include "action/Action.h"

#include <algorithm>
#include <cmath>

#include "base/Frames.h"

namespace engine {

FiniteTimeAction::FiniteTimeAction(float seconds) : frames_(secondsToFrames(seconds)) {}

float FiniteTimeAction::getDuration() const { return static_cast<float>(frames_) / kFrameRate; }

void FiniteTimeAction::step() {
    started_ = true;
    ++elapsed_;
    update(frames_ == 0 ? 1.0 : std::min(1.0, static_cast<double>(elapsed_) / frames_));
}

// Progress multiplied back into frames can land just beside a whole number, such as 29.9999999,
// and a child ending at 30 would then finish a frame late.
double snapFrames(double position) {
    double r = std::round(position);
    return std::fabs(position - r) < 1e-6 ? r : position;
}

}  // namespace engine
