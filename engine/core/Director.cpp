/*
 * Keeps one running scene, a stack of pushed ones and at most one pending replacement, and
 * advances them a frame at a time. With a scene running, pushScene and popScene switch at once,
 * while replaceScene only fills next_, which applyPendingScene takes up inside tick. Scenes held
 * in running_, next_ or stack_ are retained by their RefPtr, so they outlive the pool drain near
 * the end of the frame.
 */
#include "core/Director.h"

#include "action/ActionManager.h"
#include "base/Frames.h"
#include "assets/SpriteFrame.h"
#include "core/EventQueue.h"
#include "core/Input.h"
#include "core/KeyValueStore.h"
#include "core/Scheduler.h"
#include "core/TouchDispatcher.h"
#include "core/Transitions.h"
#include "scene/Scene.h"

namespace engine {

Director& Director::shared() {
    static Director d;
    return d;
}

// Function-local statics die in the reverse order of their construction:
// made first, these are still alive when the destructor below clears scenes.
Director::Director() {
    ActionManager::shared();
    Scheduler::shared();
    EventQueue::shared();
    AutoreleasePool::shared();
    InputDispatcher::shared();
    TouchDispatcher::shared();
    SpriteFrameCache::shared();
    KeyValueStore::shared();
}

Director::~Director() { reset(); }

// Scales each axis on its own and flips y: with a 1080 x 1920 window and a 540 x 960 design, pixel
// (270, 480) becomes (135, 720). A window side of zero gives scale 1 instead of a division by
// zero.
Vec2 Director::windowToDesign(Vec2 pixel) const {
    float sx = frame_.width > 0 ? design_.width / frame_.width : 1;
    float sy = frame_.height > 0 ? design_.height / frame_.height : 1;
    return {pixel.x * sx, (frame_.height - pixel.y) * sy};
}

// [SECTION] Scenes

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::exitScene(Scene* scene, bool cleanup) {
    if (scene->isRunning()) scene->onExit();
    if (cleanup) scene->cleanup();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    enterScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A second call before the scene step overwrites the first, so only the last scene asked for
    // is entered.
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // No clean-up here: the covered scene is entered again when popScene uncovers it.
    exitScene(running_.get(), false);
    stack_.push_back(running_);
    running_ = scene;
    enterScene(scene);
}

void Director::popScene() {
    if (stack_.empty()) return;
    RefPtr<Scene> old = running_;
    exitScene(old.get(), true);
    running_ = stack_.back();
    stack_.pop_back();
    enterScene(running_.get());
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_.get()) != nullptr; }

void Director::applyPendingScene() {
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        if (transition->advance()) {
            // The incoming scene has been running since the transition began.
            RefPtr<TransitionScene> hold(transition);
            // This assignment drops the director's reference to the transition; hold keeps it
            // alive for finish().
            running_ = transition->inScene();
            transition->finish();
            running_->onEnterTransitionDidFinish();
        }
    }
    if (!next_) return;
    RefPtr<Scene> incoming = next_;
    // Emptied before the exit and enter callbacks below run, so a replaceScene made inside one
    // stays pending for the next scene step.
    next_ = RefPtr<Scene>();
    RefPtr<Scene> outgoing = running_;
    if (outgoing) exitScene(outgoing.get(), true);
    running_ = incoming;
    if (auto* transition = dynamic_cast<TransitionScene*>(incoming.get())) {
        transition->begin(outgoing.get());
        transition->onEnter();
    } else {
        enterScene(incoming.get());
    }
}

// [SECTION] Frame loop

void Director::tick() {
    if (!animating_) return;
    EventQueue::shared().runPending();
    if (!paused_) {
        ActionManager::shared().update();
        Scheduler::shared().update(kFrameSeconds);
        applyPendingScene();
        ++frames_;
    }
    KeyValueStore::shared().endFrame();
    AutoreleasePool::shared().drain();
    drawScene();
}

void Director::drawScene() {
    if (renderer_ && running_) renderer_->render(running_.get());
}

void Director::reset() {
    next_ = RefPtr<Scene>();
    if (running_) exitScene(running_.get(), true);
    // Pushed scenes were already exited when they were covered, so only the clean-up is left.
    for (auto& s : stack_) s->cleanup();
    running_ = RefPtr<Scene>();
    stack_.clear();
    EventQueue::shared().clear();
    AutoreleasePool::shared().drain();
    ActionManager::shared().clear();
    Scheduler::shared().clear();
    animating_ = true;
    paused_ = false;
    endRequested_ = false;
    frames_ = 0;
}

}  // namespace engine
