// FrontEnd: the launcher's two ways of running frames, headless and in a
// window, over the same fixed step.
//
// Owns: nothing beyond one run. Depends on core/Director, core/Input,
// render/SdlRenderer, InputScript, LaunchOptions, SDL2 (window events).
// Decisions:
// - Fixed step: real time is accumulated and whole frames of the director's
//   animation interval are stepped; dt is never variable. After a stall
//   (e.g. the window dragged) at most kMaxCatchUpFrames are stepped at once
//   and the rest of the backlog is dropped, so the game slows down instead
//   of racing to catch up. Headless runs step as fast as they can.
// - Frame numbers count Director::tick calls from 1. The script's events of
//   frame N are posted before tick N; a numbered screenshot is written after
//   tick N when N is a multiple of --screenshot-every.
// - Headless the renderer is attached to the director, so every tick draws;
//   with --no-draw it is not, and a frame is drawn only to be written.
//   In a window the ticks run without it and the frame is drawn once after
//   the frames of that turn of the loop.
// - Window input: the left mouse button is finger 0 (window pixels through
//   the Input window posts, so windowToDesign applies); losing the focus
//   while pressed cancels the touch. Left/right arrows tilt x by -0.5/+0.5
//   while held (both: 0), 0 on release. Escape (and the Back key) is Back.
//   Minimising calls onBackground, restoring onForeground.
// - The app's own end (Director::end) stops either loop after that frame;
//   the final screenshot is still written.
// - A headless run may carry a frame hook, called before tick N with N,
//   after the script's events of frame N are posted: it may look at the
//   scene and post input of its own (the soak's input maker). It runs while
//   the director is paused too, as posted input does.
// - The result is 0, or 1 when a screenshot could not be written.
#pragma once
#include <cstdint>
#include <functional>

#include "InputScript.h"
#include "LaunchOptions.h"

namespace engine {
class SdlRenderer;
}

namespace desktop {

constexpr int kMaxCatchUpFrames = 5;

// Turns real time into whole frames.
class FixedStep {
public:
    explicit FixedStep(double interval) : interval_(interval > 0 ? interval : 1.0 / 60) {}
    // Adds elapsed seconds; returns how many frames to step now.
    int advance(double seconds);
    double interval() const { return interval_; }

private:
    double interval_;
    double backlog_ = 0;
};

struct LifecycleHooks {
    std::function<void()> onBackground;
    std::function<void()> onForeground;
};

using FrameHook = std::function<void(uint64_t frame)>;

int runHeadless(const LaunchOptions& options, InputScript& script, engine::SdlRenderer& renderer,
                const FrameHook& beforeFrame = {});
int runWindow(const LaunchOptions& options, InputScript& script, engine::SdlRenderer& renderer,
              const LifecycleHooks& hooks);

}  // namespace desktop
