// Director: the scene stack, transitions and the fixed-step frame.
//
// Owns: the running scene, the scenes pushed under it, a pending next scene.
// Depends on: Scheduler, ActionManager, EventQueue, AutoreleasePool.
// One frame, tick(), in this order:
//   1. posted work (touch, tilt and Back-key events, native calls);
//   2. the action manager (end-of-action callbacks fire here, so what they
//      change is seen by this frame's updates);
//   3. scheduled updates (Scheduler's order);
//   4. a pending scene replacement, or one step of a running transition;
//   5. the key-value store writes its file when this frame changed it (also
//      while paused: menu presses still arrive then);
//   6. the autorelease pool is drained;
//   7. drawing, when a renderer is attached.
// Decisions:
// - Replacing a scene stops everything of the old one (exit and clean-up):
//   no callback of a replaced screen runs afterwards. With a transition the
//   old scene is stopped when the transition starts and the new one enters
//   (its actions start) at that moment; touches are off until it ends.
// - While the frame loop is stopped (stopAnimation), tick() does nothing.
//   While paused, tick() runs posted work and draws, but no actions,
//   updates or scene changes.
// - end() only asks: the platform's loop (the desktop launcher) ends the app
//   after the frame that asked, with a normal exit; ticks still run if called.
// - Design resolution with exact fit: the design area is stretched to the
//   whole window on both axes; window pixels (origin top left) map to
//   design points (origin bottom left).
// - The director outlives nothing it tears down: it makes the singletons a
//   scene's clean-up calls before itself, so they are destroyed after it,
//   and its destructor ends whatever still runs at process exit.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Node;
class Scene;
class TransitionScene;

enum class Language { Chinese, English, Other };

// What draws a frame (the SDL renderer; tests may attach their own).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Node* root) = 0;
};

class Director {
public:
    static Director& shared();

    // [SECTION] Screen
    void setDesignResolution(float width, float height) { design_ = Size(width, height); }
    Size getWinSize() const { return design_; }
    void setFrameSize(float width, float height) { frame_ = Size(width, height); }
    Size getFrameSize() const { return frame_; }
    Vec2 windowToDesign(Vec2 pixel) const;
    Language getLanguage() const { return language_; }
    void setLanguage(Language l) { language_ = l; }
    double getAnimationInterval() const { return interval_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }

    // [SECTION] Scenes
    void runWithScene(Scene* scene);
    // Takes effect in the scene step of the next tick (or this one's, when
    // called before it); a TransitionScene plays before the new scene runs.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const;
    size_t sceneStackSize() const { return stack_.size(); }

    // [SECTION] Frame loop
    void tick();
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    uint64_t getTotalFrames() const { return frames_; }
    // Asks the platform to end the app (the game's own exit).
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the current tree now, through the attached renderer.
    void drawScene();

    // Ends every scene and drops all actions, schedules and posted work
    // (process exit, and between tests).
    void reset();

private:
    Director();
    ~Director();
    void applyPendingScene();
    void enterScene(Scene* scene);
    void exitScene(Scene* scene, bool cleanup);

    Size design_{540, 960};
    Size frame_{540, 960};
    Language language_ = Language::Chinese;
    double interval_ = 1.0 / 60;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::vector<RefPtr<Scene>> stack_;  // pushed scenes below the running one
    bool animating_ = true;
    bool paused_ = false;
    bool endRequested_ = false;
    uint64_t frames_ = 0;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
