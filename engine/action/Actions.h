// Actions: the concrete actions the screens use.
//
// Index: interval actions (move, scale, rotate, fade, tint, blink, jump,
// paths, delay) / instant actions / composites (sequence, spawn, repeat,
// repeat forever) / ease wrappers.
// Decisions: move-by, rotate-by, jump-by and the "by" paths are relative and
// add their step each frame; move-to, scale-to, rotate-to, fade-to and the
// "to" paths interpolate from the value at their start. Fade-in runs 0 to 255
// and fade-out 255 to 0 whatever the current opacity. Rotate-to takes the
// shorter way round. Blink restores the visibility it found.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "action/Action.h"
#include "base/Geometry.h"

namespace engine {

// Used here only through pointers, so this forward declaration is enough and the header needs no
// scene include.
class Node;

// [SECTION] Interval actions

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FiniteTimeAction* reverse() const override;

protected:
    // Callers can't construct an action directly; create() is the way in. The constructor is
    // protected, not private, so a subclass can still build on it.
    MoveBy(float seconds, Vec2 delta) : FiniteTimeAction(seconds), delta_(delta) {}
    Vec2 delta_;
    // Progress at the last update, from which each step is taken. With a delta of 100, going from
    // t = 0.25 to t = 0.5 adds 25, so another action moving the same node at the same time is not
    // overwritten.
    double previous_ = 0;
};

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float seconds, Vec2 end);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // Sets only the end. start_ means nothing until startWithTarget has run, which is also why no
    // reverse could be built at creation time.
    MoveTo(float seconds, Vec2 end) : FiniteTimeAction(seconds), end_(end) {}
    Vec2 start_, end_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleTo* create(float seconds, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    ScaleTo(float seconds, float sx, float sy) : FiniteTimeAction(seconds), endX_(sx), endY_(sy) {}
    // The ends are protected because ScaleBy knows its real ends only once it has a target. The
    // starts hold 1 only until the action starts.
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Scales by a factor of the scale found at its start.
class ScaleBy : public ScaleTo {
public:
    // Hides both ScaleTo::create overloads, so the call yields a ScaleBy even though the
    // parameters are the same.
    static ScaleBy* create(float seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleBy* create(float seconds, float sx, float sy);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    // The base is given the factors as provisional ends. The factors are also kept apart, because
    // an end depends on the scale found at each start: factor 2 on a scale of 1.5 ends at 3, and a
    // second run from there ends at 6.
    ScaleBy(float seconds, float sx, float sy) : ScaleTo(seconds, sx, sy), factorX_(sx), factorY_(sy) {}
    float factorX_, factorY_;
};

class RotateTo : public FiniteTimeAction {
public:
    static RotateTo* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    RotateTo(float seconds, float degrees) : FiniteTimeAction(seconds), end_(degrees) {}
    // diff_ is the signed turn, known only once the start angle is: from 350 to 10 degrees the
    // shorter way is +20, not -340.
    float start_ = 0, end_, diff_ = 0;
};

class RotateBy : public FiniteTimeAction {
public:
    static RotateBy* create(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FiniteTimeAction* reverse() const override;

private:
    // The angle is kept as given and not reduced to the shorter way, so 720 stands for two full
    // turns, which RotateTo can't express.
    RotateBy(float seconds, float degrees) : FiniteTimeAction(seconds), delta_(degrees) {}
    float delta_;
    double previous_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    FadeTo(float seconds, uint8_t opacity) : FiniteTimeAction(seconds), end_(opacity) {}
    // A float, while the end is a byte. The 255 is only a placeholder until the action starts.
    float start_ = 255;
    uint8_t end_;
};

// Inherits FadeTo's update. The end is fixed at 255 by the constructor, so only the start value
// and the reverse need code of their own.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    explicit FadeIn(float seconds) : FadeTo(seconds, 255) {}
};

// The mirror of FadeIn: the end is fixed at 0 and the interpolation is again FadeTo's.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    explicit FadeOut(float seconds) : FadeTo(seconds, 0) {}
};

class TintTo : public FiniteTimeAction {
public:
    static TintTo* create(float seconds, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    TintTo(float seconds, Color3 to) : FiniteTimeAction(seconds), end_(to) {}
    Color3 start_, end_;
};

class Blink : public FiniteTimeAction {
public:
    static Blink* create(float seconds, int times);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    // Needed because a blink can be cut short while the node is hidden; original_ holds the
    // visibility to go back to.
    void stop() override;

private:
    Blink(float seconds, int times) : FiniteTimeAction(seconds), times_(times) {}
    int times_;
    bool original_ = true;
};

class JumpBy : public FiniteTimeAction {
public:
    static JumpBy* create(float seconds, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FiniteTimeAction* reverse() const override;

protected:
    JumpBy(float seconds, Vec2 delta, float height, int jumps)
        : FiniteTimeAction(seconds), delta_(delta), height_(height), jumps_(jumps) {}
    // Offset from the starting point at progress t, not an absolute position. It changes nothing,
    // so JumpTo can use the same path with another delta_.
    Vec2 offsetAt(double t) const;
    Vec2 delta_;
    float height_;
    int jumps_;
    // The last offset, not the last progress as in MoveBy: the path is curved, so a step is the
    // difference of two offsets and not a fixed share of delta_.
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, Vec2 end, float height, int jumps);
    void startWithTarget(Node* target) override;

private:
    // The base gets a zero delta because the distance depends on where the node stands at the
    // start. From (10, 0) to an end of (110, 0) it is (100, 0). end_ stays absolute so that a
    // later start can work it out again.
    JumpTo(float seconds, Vec2 end, float height, int jumps) : JumpBy(seconds, {}, height, jumps), end_(end) {}
    Vec2 end_;
};

// The three given points of a cubic; the fourth, its first, is the node's position at the start.
// The struct doesn't say whether the points are offsets or absolute: that depends on whether
// BezierBy or BezierTo receives it.
struct BezierConfig {
    Vec2 control1, control2, end;
};

// A cubic curve from the position at its start; the points are offsets.
class BezierBy : public FiniteTimeAction {
public:
    static BezierBy* create(float seconds, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    BezierBy(float seconds, const BezierConfig& c) : FiniteTimeAction(seconds), config_(c) {}
    BezierConfig config_;
    Vec2 previous_;
};

// The same curve through absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float seconds, const BezierConfig& config);
    void startWithTarget(Node* target) override;

private:
    // Both copies begin with the absolute points, but the inherited curve works on offsets in
    // config_, which need the start position. Starting at (150, 50), an absolute end of (200, 50)
    // is the offset (50, 0). absolute_ keeps the originals for the next start.
    BezierTo(float seconds, const BezierConfig& c) : BezierBy(seconds, c), absolute_(c) {}
    BezierConfig absolute_;
};

// A Catmull-Rom spline through the points, at equal time per segment.
class CatmullRomTo : public FiniteTimeAction {
public:
    static CatmullRomTo* create(float seconds, const std::vector<Vec2>& points);
    // There is no startWithTarget here, so the node's position at the start is not recorded and
    // the path comes from points_ alone.
    void update(double t) override;

protected:
    CatmullRomTo(float seconds, std::vector<Vec2> points) : FiniteTimeAction(seconds), points_(std::move(points)) {}
    // Three points make two segments, each taking half the time, so t = 0.75 is the middle of the
    // second however long either segment is.
    Vec2 pointAt(double t) const;
    std::vector<Vec2> points_;
};

// The same through offsets from the position at its start; relative.
class CatmullRomBy : public CatmullRomTo {
public:
    static CatmullRomBy* create(float seconds, const std::vector<Vec2>& offsets);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    CatmullRomBy(float seconds, std::vector<Vec2> offsets) : CatmullRomTo(seconds, std::move(offsets)) {}
    // The last spline offset. Inherited pointAt works on the offsets in points_, and the
    // difference from this value is the step to add.
    Vec2 previous_;
};

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float seconds);
    // A wait is the same in both directions, so the reverse is a new delay of equal length.
    FiniteTimeAction* reverse() const override { return create(getDuration()); }

private:
    explicit DelayTime(float seconds) : FiniteTimeAction(seconds) {}
};

// [SECTION] Instant actions

class InstantAction : public FiniteTimeAction {
protected:
    // With no duration, the work of an instant action lies in update. Whatever runs one must still
    // call update once, even though no time passes.
    InstantAction() : FiniteTimeAction(0) {}
};

class Show : public InstantAction {
public:
    static Show* create();
    void update(double t) override;
    FiniteTimeAction* reverse() const override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(double t) override;
    FiniteTimeAction* reverse() const override;
};

// Keeps no record of having run, unlike CallFunc, so the result depends on the visibility at that
// moment and on the number of updates.
class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
    void update(double t) override;
};

class Place : public InstantAction {
public:
    static Place* create(Vec2 position);
    void update(double t) override;

private:
    explicit Place(Vec2 p) : position_(p) {}
    Vec2 position_;
};

// Calls back once; the node form hands over the action's node.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    // Overloads are told apart by what the callable accepts: a lambda without parameters picks the
    // form above, one taking a Node* picks this one. A plain nullptr fits both and does not
    // compile.
    static CallFunc* create(std::function<void(Node*)> fn);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    CallFunc() = default;
    std::function<void()> fn_;
    std::function<void(Node*)> nodeFn_;
    // Holds a run to one call even if update arrives more than once.
    bool fired_ = false;
};
using CallFuncN = CallFunc;

class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(double t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

// [SECTION] Composites

class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Lets callers list actions without braces. Each later argument must be a pointer that
    // converts to FiniteTimeAction*; a bare nullptr can't be deduced as A*, so no closing null is
    // passed. The inner braces select the initializer-list overload, even for a single action.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    // A child interrupted midway needs its own stop: Blink and Animate do their restoring there.
    void stop() override;
    FiniteTimeAction* reverse() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    // These references keep the children alive for as long as the sequence exists, whatever the
    // caller does with its own pointers.
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<int> starts_;
    size_t current_ = 0;
    // Needed beside current_, because index 0 alone can't tell a first child that is running from
    // one not yet started.
    bool childStarted_ = false;
};

class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create({first, rest...});
    }
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag per child, in the order of actions_. Children of 1 and 2 seconds end at different
    // updates, and the shorter one must not be ended again while the other goes on.
    std::vector<bool> finished_;
};

class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    // One object serves each pass, so the inner action's startWithTarget has to reset whatever the
    // last pass left behind.
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    // Whole passes completed. With 3 times, t = 0.5 is 1.5 passes: one done and the second
    // halfway.
    unsigned done_ = 0;
    bool innerStarted_ = false;
};

// An Action and not a FiniteTimeAction, since it has no duration. The compiler therefore refuses
// it as a child of Sequence, Spawn, Repeat or an ease wrapper.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    // Overrides step and not update: without an end there is no overall progress t to hand out.
    void step() override;
    // It never finishes by itself, so it runs until something outside stops it.
    bool isDone() const override { return false; }
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(FiniteTimeAction* action);
    RefPtr<FiniteTimeAction> inner_;
};

// [SECTION] Ease wrappers

class EaseAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    EaseAction(FiniteTimeAction* inner, float rate);
    // Maps linear progress to eased progress. It should give 1 at t = 1, or the inner action would
    // not land on its end. In between, the result may pass 1, as in EaseBackOut, so an inner
    // action has to cope with a t above 1.
    virtual double ease(double t) const = 0;
    RefPtr<FiniteTimeAction> inner_;
    // EaseBackOut::create takes no rate, but the constructor it inherits requires one, so it has
    // to supply a value.
    float rate_;
};

class EaseIn : public EaseAction {
public:
    static EaseIn* create(FiniteTimeAction* inner, float rate);

protected:
    using EaseAction::EaseAction;
    double ease(double t) const override;
};

class EaseOut : public EaseAction {
public:
    static EaseOut* create(FiniteTimeAction* inner, float rate);

protected:
    using EaseAction::EaseAction;
    double ease(double t) const override;
};

// Overshoots its end by about a tenth and settles back on it (back-out).
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(FiniteTimeAction* inner);

protected:
    using EaseAction::EaseAction;
    // Around the peak a wrapped MoveBy of 100 stands near 110; the later steps are negative and
    // bring it back to 100.
    double ease(double t) const override;
};

class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(FiniteTimeAction* inner, float rate);

protected:
    using EaseAction::EaseAction;
    double ease(double t) const override;
};

}  // namespace engine
