// Index: Move / Scale / Rotate / Fade and tint / Blink / Jump / Paths / Instant actions /
//        Sequence / Spawn / Repeat / Ease
#include "action/Actions.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace engine {
namespace {
// Hands the new object to the autorelease pool, so a caller that wants to keep it has to take its
// own reference.
template <class T>
T* autoreleased(T* p) {
    p->autorelease();
    return p;
}
float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }
}  // namespace

// [SECTION] Move

MoveBy* MoveBy::create(float seconds, Vec2 delta) { return autoreleased(new MoveBy(seconds, delta)); }

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    previous_ = 0;
}

// Adds only the share of delta_ gained since the last update. With delta_.x 30, going from 0.25 to
// 0.5 adds 7.5. If an ease lets progress fall back, dt is negative and the node moves back by the
// same rule.
void MoveBy::update(double t) {
    double dt = t - previous_;
    previous_ = t;
    target_->setPosition(target_->getPosition() + Vec2(static_cast<float>(delta_.x * dt), static_cast<float>(delta_.y * dt)));
}

FiniteTimeAction* MoveBy::reverse() const { return MoveBy::create(getDuration(), delta_ * -1.0f); }

MoveTo* MoveTo::create(float seconds, Vec2 end) { return autoreleased(new MoveTo(seconds, end)); }

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

// Writes a position worked out from start_ and end_ alone, so whatever else moved the node since
// the last update is overwritten.
void MoveTo::update(double t) { target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)); }

// [SECTION] Scale

ScaleTo* ScaleTo::create(float seconds, float sx, float sy) { return autoreleased(new ScaleTo(seconds, sx, sy)); }

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(double t) { target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t)); }

ScaleBy* ScaleBy::create(float seconds, float sx, float sy) { return autoreleased(new ScaleBy(seconds, sx, sy)); }

// The end scale is known only now, as the current scale times the factor: 2 with factor 1.5 ends
// at 3. The base call must come first because it reads startX_ and startY_; ScaleTo::update then
// does the rest.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// The reverse scales by the inverse factor, 2 becoming 0.5. A factor of 0 has no inverse and stays
// 0, which avoids the division.
FiniteTimeAction* ScaleBy::reverse() const {
    return ScaleBy::create(getDuration(), factorX_ == 0 ? 0 : 1 / factorX_, factorY_ == 0 ? 0 : 1 / factorY_);
}

// [SECTION] Rotate

RotateTo* RotateTo::create(float seconds, float degrees) { return autoreleased(new RotateTo(seconds, degrees)); }

// Picks the shorter way round. From 350 to 10 the difference of -340 becomes 20, so the node turns
// forward and ends at 370, the same heading as 10. At most one full turn is added or taken away.
void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(double t) { target_->setRotation(static_cast<float>(start_ + diff_ * t)); }

RotateBy* RotateBy::create(float seconds, float degrees) { return autoreleased(new RotateBy(seconds, degrees)); }

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    previous_ = 0;
}

void RotateBy::update(double t) {
    double dt = t - previous_;
    previous_ = t;
    target_->setRotation(static_cast<float>(target_->getRotation() + delta_ * dt));
}

FiniteTimeAction* RotateBy::reverse() const { return RotateBy::create(getDuration(), -delta_); }

// [SECTION] Fade and tint

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return autoreleased(new FadeTo(seconds, opacity)); }

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getOpacity();
}

// Rounds to the nearest step rather than cutting off: halfway from 255 to 40 is 147.5, which
// becomes 148.
void FadeTo::update(double t) {
    target_->setOpacity(static_cast<uint8_t>(std::lround(lerp(start_, end_, t))));
}

FadeIn* FadeIn::create(float seconds) { return autoreleased(new FadeIn(seconds)); }

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity the base call just read, so the fade begins at 0 whatever the node
    // showed before. FadeOut does the same with 255.
    start_ = 0;
}

FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float seconds) { return autoreleased(new FadeOut(seconds)); }

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    start_ = 255;
}

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

TintTo* TintTo::create(float seconds, uint8_t r, uint8_t g, uint8_t b) {
    return autoreleased(new TintTo(seconds, Color3{r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(double t) {
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(lerp(a, b, t))); };
    target_->setColor(Color3{mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

// [SECTION] Blink

Blink* Blink::create(float seconds, int times) { return autoreleased(new Blink(seconds, times)); }

void Blink::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    original_ = target->isVisible();
}

// Splits the run into times_ slices, each hidden in its first half and visible in its second. With
// two blinks a slice is 0.5, so the node is hidden at 0.1 and visible at 0.3. The end restores the
// visibility found at the start, and a count of 0 or less leaves the node alone before the
// division.
void Blink::update(double t) {
    if (times_ <= 0) return;
    if (t >= 1.0) {
        target_->setVisible(original_);
        return;
    }
    double slice = 1.0 / times_;
    double m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// A blink stopped in a hidden half would otherwise leave the node invisible. The null test covers
// a stop before any start.
void Blink::stop() {
    if (target_) target_->setVisible(original_);
}

// [SECTION] Jump

JumpBy* JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
    return autoreleased(new JumpBy(seconds, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    previous_ = {};
}

// Each hop is a parabola that reaches height_ at its middle, added to the straight path along
// delta_. With two jumps, t 0.25 gives frac 0.5: the top of the first hop, a quarter of the way.
Vec2 JumpBy::offsetAt(double t) const {
    double frac = std::fmod(t * jumps_, 1.0);
    // An ease can push t past 1; holding frac at 0 keeps a further hop from beginning there.
    if (t >= 1.0) frac = 0;
    double y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    return {static_cast<float>(delta_.x * t), static_cast<float>(y)};
}

void JumpBy::update(double t) {
    Vec2 now = offsetAt(t);
    target_->setPosition(target_->getPosition() + (now - previous_));
    previous_ = now;
}

// Only the path is turned round; the height keeps its sign, so the hops still go the same way up.
FiniteTimeAction* JumpBy::reverse() const { return JumpBy::create(getDuration(), delta_ * -1.0f, height_, jumps_); }

JumpTo* JumpTo::create(float seconds, Vec2 end, float height, int jumps) {
    return autoreleased(new JumpTo(seconds, end, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Turns the absolute end into an offset from where the node is at this moment, after which
    // JumpBy does all the moving.
    delta_ = end_ - target->getPosition();
}

// [SECTION] Paths

BezierBy* BezierBy::create(float seconds, const BezierConfig& config) {
    return autoreleased(new BezierBy(seconds, config));
}

void BezierBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    previous_ = {};
}

// The curve's first point is 0, so the result is an offset from the start, and only its change
// since the last update is applied.
void BezierBy::update(double t) {
    auto cubic = [t](float a, float b, float c, float d) {
        double u = 1 - t;
        return static_cast<float>(u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d);
    };
    Vec2 now(cubic(0, config_.control1.x, config_.control2.x, config_.end.x),
             cubic(0, config_.control1.y, config_.control2.y, config_.end.y));
    target_->setPosition(target_->getPosition() + (now - previous_));
    previous_ = now;
}

BezierTo* BezierTo::create(float seconds, const BezierConfig& config) {
    return autoreleased(new BezierTo(seconds, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p = target->getPosition();
    // config_ is worked out anew from absolute_ on every start, so a repeated action still aims at
    // the same points from wherever the node then is.
    config_ = {absolute_.control1 - p, absolute_.control2 - p, absolute_.end - p};
}

CatmullRomTo* CatmullRomTo::create(float seconds, const std::vector<Vec2>& points) {
    return autoreleased(new CatmullRomTo(seconds, points));
}

// Every segment between neighbouring points gets an equal share of the time, however long it is.
// With five points, t 0.6 gives pos 2.4: segment 2, 0.4 of the way from point 2 to point 3.
// Progress outside 0..1 is held at the first or last point.
Vec2 CatmullRomTo::pointAt(double t) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || t <= 0) return points_.front();
    if (t >= 1) return points_.back();
    size_t segments = points_.size() - 1;
    double pos = t * static_cast<double>(segments);
    // For t just below 1 the product may round up to the number of segments, which would select
    // one past the last.
    size_t i = std::min(segments - 1, static_cast<size_t>(pos));
    double lt = pos - static_cast<double>(i);
    // The first and last segments lack an outer neighbour, so the index is clamped and the end
    // point is used twice.
    auto at = [this](long k) {
        k = std::clamp(k, 0L, static_cast<long>(points_.size()) - 1);
        return points_[static_cast<size_t>(k)];
    };
    long k = static_cast<long>(i);
    Vec2 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    double t2 = lt * lt, t3 = t2 * lt;
    const double s = 0.5;  // Catmull-Rom tension
    // The four weights add up to 1. At lt 0 only b1 is left and at lt 1 only b2, so the curve
    // passes through the points and segments join without a gap.
    double b0 = -s * t3 + 2 * s * t2 - s * lt;
    double b1 = (2 - s) * t3 + (s - 3) * t2 + 1;
    double b2 = (s - 2) * t3 + (3 - 2 * s) * t2 + s * lt;
    double b3 = s * t3 - s * t2;
    return {static_cast<float>(p0.x * b0 + p1.x * b1 + p2.x * b2 + p3.x * b3),
            static_cast<float>(p0.y * b0 + p1.y * b1 + p2.y * b2 + p3.y * b3)};
}

void CatmullRomTo::update(double t) { target_->setPosition(pointAt(t)); }

CatmullRomBy* CatmullRomBy::create(float seconds, const std::vector<Vec2>& offsets) {
    return autoreleased(new CatmullRomBy(seconds, offsets));
}

void CatmullRomBy::startWithTarget(Node* target) {
    CatmullRomTo::startWithTarget(target);
    // The first point counts as the origin, not as a move: points at x 10 and 40 carry the node by
    // 30 and cause no jump at the start.
    previous_ = pointAt(0);
}

void CatmullRomBy::update(double t) {
    Vec2 now = pointAt(t);
    target_->setPosition(target_->getPosition() + (now - previous_));
    previous_ = now;
}

DelayTime* DelayTime::create(float seconds) { return autoreleased(new DelayTime(seconds)); }

// [SECTION] Instant actions

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(double) { target_->setVisible(true); }
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(double) { target_->setVisible(false); }
FiniteTimeAction* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
// Each call flips the state, so this depends on one update per run. Sequence, Spawn and Repeat see
// to that by finishing a zero-frame child right after its update.
void ToggleVisibility::update(double) { target_->setVisible(!target_->isVisible()); }

Place* Place::create(Vec2 position) { return autoreleased(new Place(position)); }
void Place::update(double) { target_->setPosition(position_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* c = autoreleased(new CallFunc());
    c->fn_ = std::move(fn);
    return c;
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    CallFunc* c = autoreleased(new CallFunc());
    c->nodeFn_ = std::move(fn);
    return c;
}

void CallFunc::startWithTarget(Node* target) {
    InstantAction::startWithTarget(target);
    // Lets the callback fire once more in each new round of a repeat.
    fired_ = false;
}

void CallFunc::update(double) {
    if (fired_ || isCancelled()) return;
    // Set before the call, so an update reached from inside the callback cannot fire it a second
    // time.
    fired_ = true;
    if (fn_) fn_();
    if (nodeFn_) nodeFn_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
void RemoveSelf::update(double) {
    if (!isCancelled()) target_->removeFromParentAndCleanup(cleanup_);
}

// [SECTION] Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    // Null entries are skipped, and the list holds references that keep the children alive beyond
    // the pool's next drain.
    std::vector<RefPtr<FiniteTimeAction>> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.emplace_back(a);
    return autoreleased(new Sequence(std::move(list)));
}

// starts_ holds the frame at which each child begins. Children of 30, 0 and 120 frames get 0, 30
// and 30, and the total is 150.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(0), actions_(std::move(actions)) {
    int total = 0;
    for (auto& a : actions_) {
        // This link lets a child see that the whole sequence was cancelled. There is one parent
        // per action, so a child must not be shared between composites.
        a->setParent(this);
        starts_.push_back(total);
        total += a->getFrames();
    }
    setFrames(total);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    childStarted_ = false;
}

// Goes on through the children until one is still unfinished, so a single frame can end one, run
// the instant ones after it and start the next. With 30, 0 and 120 frames, pos 30 finishes the
// first, fires the second and gives the third progress 0. Finished children are not revisited,
// even if progress falls back.
void Sequence::update(double t) {
    double pos = snapFrames(t * frames_);
    while (current_ < actions_.size()) {
        if (isCancelled()) return;
        FiniteTimeAction* child = actions_[current_].get();
        if (!childStarted_) {
            child->startWithTarget(target_);
            childStarted_ = true;
        }
        int start = starts_[current_], f = child->getFrames();
        if (f == 0 || pos >= start + f) {
            child->update(1.0);
            // The child's update may have run a callback that stopped this action or cleaned up
            // its node; nothing after it may run then.
            if (isCancelled()) return;
            child->stop();
            ++current_;
            childStarted_ = false;
            continue;
        }
        // An eased progress can come out a hair below zero; the child should not see that.
        child->update(std::max(0.0, (pos - start) / f));
        return;
    }
}

// Earlier children were stopped as they finished and later ones have not begun, so only the
// current one may need it.
void Sequence::stop() {
    if (current_ < actions_.size() && childStarted_) actions_[current_]->stop();
}

// Reverses each child and the order as well. One child without an opposite makes the whole result
// nullptr.
FiniteTimeAction* Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> list;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        list.emplace_back(r);
    }
    return autoreleased(new Sequence(std::move(list)));
}

// [SECTION] Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<RefPtr<FiniteTimeAction>> list;
    for (FiniteTimeAction* a : actions)
        if (a) list.emplace_back(a);
    return autoreleased(new Spawn(std::move(list)));
}

// Lasts as long as the longest child; shorter ones finish early.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions) : FiniteTimeAction(0), actions_(std::move(actions)) {
    int longest = 0;
    for (auto& a : actions_) {
        a->setParent(this);
        longest = std::max(longest, a->getFrames());
    }
    setFrames(longest);
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

// Each child gets progress measured against its own length: at frame 15, children of 30 and 60
// frames receive 0.5 and 0.25. finished_ keeps a child that has ended from being updated or
// stopped again.
void Spawn::update(double t) {
    double pos = snapFrames(t * frames_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (isCancelled()) return;
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        int f = a->getFrames();
        if (f == 0 || pos >= f) {
            a->update(1.0);
            if (isCancelled()) return;
            a->stop();
            finished_[i] = true;
        } else {
            a->update(pos / f);
        }
    }
}

void Spawn::stop() {
    // finished_ is filled in startWithTarget, so it is empty if the action is stopped before it
    // starts.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_.empty() && !finished_[i]) actions_[i]->stop();
}

// [SECTION] Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return autoreleased(new Repeat(action, times)); }

// action must not be null, as its length is read here. A count of 0 gives zero frames, and update
// then does nothing.
Repeat::Repeat(FiniteTimeAction* action, unsigned times) : FiniteTimeAction(0), inner_(action), times_(times) {
    inner_->setParent(this);
    setFrames(inner_->getFrames() * static_cast<int>(times));
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

// Finds the position within the current round. With 20 frames three times, frame 45 is frame 5 of
// the third round, progress 0.25. A new round starts the inner action afresh, so relative moves
// carry on from where the last one ended.
void Repeat::update(double t) {
    double pos = snapFrames(t * frames_);
    int f = inner_->getFrames();
    while (done_ < times_) {
        if (isCancelled()) return;
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double local = pos - static_cast<double>(done_) * f;
        // With a zero-frame inner action this branch is taken every time, so all rounds run within
        // one update.
        if (f == 0 || local >= f) {
            inner_->update(1.0);
            if (isCancelled()) return;
            inner_->stop();
            innerStarted_ = false;
            ++done_;
            continue;
        }
        inner_->update(std::max(0.0, local / f));
        return;
    }
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return autoreleased(new RepeatForever(action)); }

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) { inner_->setParent(this); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Steps the inner action by its own frame count, since there is no overall length to take progress
// from. It restarts in the step that ends it, so the next step is already its first frame and no
// frame is lost between rounds.
void RepeatForever::step() {
    inner_->step();
    // A callback may have cancelled the action during the step; restarting it would read the node
    // again.
    if (isCancelled()) return;
    if (inner_->isDone()) {
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() { inner_->stop(); }

// [SECTION] Ease

EaseAction::EaseAction(FiniteTimeAction* inner, float rate) : FiniteTimeAction(0), inner_(inner), rate_(rate) {
    // An ease keeps the inner action's length and changes only the progress passed on, so it can
    // wrap composites too.
    inner_->setParent(this);
    setFrames(inner_->getFrames());
}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() { inner_->stop(); }
void EaseAction::update(double t) { inner_->update(ease(t)); }

EaseIn* EaseIn::create(FiniteTimeAction* inner, float rate) { return autoreleased(new EaseIn(inner, rate)); }
// A rate above 1 starts slowly: with rate 2, half the time gives a quarter of the way. EaseOut
// uses the inverse power, so a quarter of the time gives half the way.
double EaseIn::ease(double t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(FiniteTimeAction* inner, float rate) { return autoreleased(new EaseOut(inner, rate)); }
double EaseOut::ease(double t) const { return std::pow(t, 1.0 / rate_); }

EaseBackOut* EaseBackOut::create(FiniteTimeAction* inner) { return autoreleased(new EaseBackOut(inner, 0)); }
// Runs past the end and settles back on 1: at t 0.5 the result is already about 1.088. The inner
// action therefore has to cope with progress above 1. The rate is not used, hence the 0 passed by
// create.
double EaseBackOut::ease(double t) const {
    constexpr double kOvershoot = 1.70158;
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

EaseInOut* EaseInOut::create(FiniteTimeAction* inner, float rate) {
    return autoreleased(new EaseInOut(inner, rate));
}
// Joins two mirrored power curves at the middle. With rate 2, t 0.25 gives 0.125 and t 0.75 gives
// 0.875; both halves meet at 0.5.
double EaseInOut::ease(double t) const {
    t *= 2;
    if (t < 1) return 0.5 * std::pow(t, rate_);
    return 1.0 - 0.5 * std::pow(2 - t, rate_);
}

}  // namespace engine
