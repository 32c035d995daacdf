// Action: the base of everything that changes a node over frames.
//
// Decisions:
// - Time is whole frames. A top-level action advances one frame per action-
//   manager pass, starting with the first pass after runAction, so an action
//   of d seconds is done on its round(d * 60)-th pass. A duration of 0 acts
//   on the first pass (inside a sequence: in the same pass as the action
//   before it ends).
// - An action starts (takes its start values) on its first pass, not when
//   it is handed to runAction, because the node may not be running yet.
// - update(t) takes the progress 0..1; composites hand their children a local
//   progress. Relative actions add the change since their previous update,
//   so several on one node (or a direct position change) add up.
// - Once an action is cancelled (stopped, or its node cleaned up) no part of
//   it runs again, even in the middle of a sequence.
// - One action object runs on one node at a time; make a new one per node.
#pragma once
#include "base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() {}
    // Advances one frame (top level and inside repeat-forever).
    virtual void step() = 0;
    virtual bool isDone() const = 0;
    virtual void update(double t) {}

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void cancel() { cancelled_ = true; }
    bool isCancelled() const {
        for (const Action* a = this; a; a = a->parent_)
            if (a->cancelled_) return true;
        return false;
    }
    // Composites set themselves as the parent of what they run.
    void setParent(Action* parent) { parent_ = parent; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;

private:
    Action* parent_ = nullptr;
    bool cancelled_ = false;
};

// An action with a known length in frames (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    int getFrames() const { return frames_; }
    float getDuration() const;
    // A new action doing the opposite, or nullptr where there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
    }
    void step() override;
    bool isDone() const override { return elapsed_ >= frames_ && started_; }

protected:
    explicit FiniteTimeAction(float seconds);
    void setFrames(int frames) { frames_ = frames; }
    int frames_ = 0;
    int elapsed_ = 0;
    bool started_ = false;
};

// Snaps a frame position that is within rounding error of a whole frame.
double snapFrames(double position);

}  // namespace engine
