/*
 * Runs the director frame by frame, either as fast as it will go or paced by the clock while SDL
 * window events are turned into engine input. Both loops drive one FrameRunner, which counts
 * frames, posts the script's due events, ticks the director and writes screenshots. FixedStep
 * serves the window loop alone and decides how many frames a turn of it is worth. The frame count
 * and the count of failed screenshots live in the runner, so finish has to come before result, or
 * a failed last picture would be missed.
 */
#include "FrontEnd.h"

#include <SDL.h>

#include "base/Log.h"
#include "core/Director.h"
#include "core/Input.h"
#include "render/SdlRenderer.h"
#include "scene/Scene.h"

namespace desktop {

// With an interval of 0.25, advance(0.6) returns 2 and keeps 0.1; a following advance(0.2) makes
// 0.3 and returns 1. Zero or negative time adds nothing.
int FixedStep::advance(double seconds) {
    if (seconds > 0) backlog_ += seconds;
    int frames = 0;
    while (backlog_ >= interval_ && frames < kMaxCatchUpFrames) {
        backlog_ -= interval_;
        ++frames;
    }
    // At 1/60 s a stall of one second returns 5 frames and leaves about 0.92 s, which goes; a
    // remainder shorter than one interval is kept for the next call.
    if (backlog_ >= interval_) backlog_ = 0;  // a stall: drop what is left
    return frames;
}

namespace {

// One frame of either front end: script, tick, numbered screenshot.
class FrameRunner {
public:
    FrameRunner(const LaunchOptions& o, InputScript& s, engine::SdlRenderer& r, const FrameHook& hook = {})
        : options_(o), script_(s), renderer_(r), beforeFrame_(hook) {}

    void step() {
        ++frame_;
        script_.postDue(frame_);
        if (beforeFrame_) beforeFrame_(frame_);
        engine::Director::shared().tick();
        // The positive test must come first: with 0 the remainder would divide by zero.
        if (options_.screenshotEvery > 0 && frame_ % static_cast<uint64_t>(options_.screenshotEvery) == 0)
            shoot(numberedPath(options_.screenshot, frame_));
    }
    // A frames value of 0 sets no limit, so then only the director's end request makes this true.
    bool done() const {
        return engine::Director::shared().isEndRequested() ||
               (options_.frames > 0 && frame_ >= static_cast<uint64_t>(options_.frames));
    }
    void finish() {
        if (!options_.screenshot.empty()) shoot(options_.screenshot);
    }
    int result() const { return failedShots_ ? 1 : 0; }
    uint64_t frame() const { return frame_; }

private:
    void shoot(const std::string& path) {
        // Undrawn runs draw only the frames that are written.
        if (options_.noDraw) renderer_.render(engine::Director::shared().getRunningScene());
        if (renderer_.saveScreenshot(path)) {
            engine::logLine("screenshot: %s (frame %llu)", path.c_str(), static_cast<unsigned long long>(frame_));
        } else {
            // A failed write does not stop the run; it only makes result() return 1.
            ++failedShots_;
        }
    }

    const LaunchOptions& options_;
    InputScript& script_;
    engine::SdlRenderer& renderer_;
    // A copy, unlike the references above: the constructor's default hook is a temporary that is
    // gone once the runner is built.
    FrameHook beforeFrame_;
    uint64_t frame_ = 0;
    int failedShots_ = 0;
};

void postTilt(bool left, bool right) {
    engine::Acceleration a;
    a.x = (right ? 0.5 : 0.0) - (left ? 0.5 : 0.0);
    a.timestamp = SDL_GetTicks64() / 1000.0;
    engine::postAcceleration(a);
}

}  // namespace

int runHeadless(const LaunchOptions& options, InputScript& script, engine::SdlRenderer& renderer,
                const FrameHook& beforeFrame) {
    engine::Director& director = engine::Director::shared();
    director.setRenderer(options.noDraw ? nullptr : &renderer);
    FrameRunner runner(options, script, renderer, beforeFrame);
    while (!runner.done()) runner.step();
    runner.finish();
    // The caller owns the renderer, so the director must not keep a pointer to it after the run.
    director.setRenderer(nullptr);
    return runner.result();
}

int runWindow(const LaunchOptions& options, InputScript& script, engine::SdlRenderer& renderer,
              const LifecycleHooks& hooks) {
    engine::Director& director = engine::Director::shared();
    director.setRenderer(nullptr);  // drawn once per turn, below
    FrameRunner runner(options, script, renderer);
    // The interval is read once here, so a later change of the director's interval does not alter
    // this loop's pace.
    FixedStep clock(director.getAnimationInterval());
    bool running = true, minimised = false, pressed = false, left = false, right = false;
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running && !runner.done()) {
        SDL_Event e;
        // While minimised the loop sleeps up to 100 ms for an event instead of spinning; otherwise
        // it takes what is queued and goes on.
        bool haveEvent = minimised ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (haveEvent) {
            switch (e.type) {
                // The rest of the queue and this turn's due frames are still handled; the loop
                // ends at its next check.
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        pressed = true;
                        engine::postWindowTouchBegan(0, engine::Vec2(float(e.button.x), float(e.button.y)));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (pressed) engine::postWindowTouchMoved(0, engine::Vec2(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    // A release counts only after a press that is still open, so none is posted
                    // once losing the focus has cancelled the touch.
                    if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                        pressed = false;
                        engine::postWindowTouchEnded(0, engine::Vec2(float(e.button.x), float(e.button.y)));
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    bool down = e.type == SDL_KEYDOWN;
                    // A held key sends repeated downs; dropping them gives one Back per press and
                    // one tilt per change.
                    if (e.key.repeat) break;
                    SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_LEFT || k == SDLK_RIGHT) {
                        (k == SDLK_LEFT ? left : right) = down;
                        postTilt(left, right);
                    } else if (down && (k == SDLK_ESCAPE || k == SDLK_AC_BACK)) {
                        engine::postBackKey();
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // Mouse positions are the resized window's: map them by its size.
                        director.setFrameSize(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
                    } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
                        minimised = true;
                        if (hooks.onBackground) hooks.onBackground();
                    } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised) {
                        minimised = false;
                        if (hooks.onForeground) hooks.onForeground();
                        // The clock also moves on in each minimised turn, so what this leaves out
                        // is the wait for this event and the time onForeground took.
                        last = SDL_GetPerformanceCounter();  // the time away is not played
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed) {
                        pressed = false;
                        engine::postTouchCancelled(0);
                    }
                    break;
                default: break;
            }
            haveEvent = SDL_PollEvent(&e) != 0;
        }
        uint64_t now = SDL_GetPerformanceCounter();
        int frames = clock.advance(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        // The end is checked between the frames of a batch too, so with 3 due and one left under
        // --frames only one is stepped.
        for (int i = 0; i < frames && !runner.done(); ++i) runner.step();
        if (frames > 0) {
            renderer.render(director.getRunningScene());
        } else {
            // No frame is due and the picture has not changed, so a short sleep spares the
            // processor.
            SDL_Delay(1);
        }
    }
    runner.finish();
    return runner.result();
}

}  // namespace desktop
