/*
 * Keeps the node tree, passes enter, exit and cleanup down it, builds transforms and walks it to
 * draw. children_ stays sorted by zOrder_ and then arrival_, and holds one reference per child,
 * taken in addChild() and given back in detachChild() or the destructor. running_ decides whether
 * a child added or removed is told to enter or exit at once. Actions and schedules live in shared
 * managers under this node as target, so cleanup() and the destructor have to remove them there.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "action/ActionManager.h"
#include "core/Scheduler.h"
#include "scene/Canvas.h"

namespace engine {
namespace {
// One rising counter for all nodes, used to break ties between children of equal z.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
constexpr float kPi = 3.14159265358979f;
}  // namespace

Node* Node::create() {
    Node* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

// The managers are told first, while this pointer is still valid. A child that someone else also
// retains outlives its parent, so its parent_ is cleared before the release.
Node::~Node() {
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

// [SECTION] Tree

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    // The child is already in the tree here, so its onEnter() can use getParent(). If this node is
    // not running, the child waits for this node's own onEnter().
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    // Both sort keys must be set before the search, which reads them from child. The fresh arrival
    // number puts it after its equals: adding z 0 to children with z 0, 0, 5 inserts at index 2.
    child->arrival_ = nextArrival();
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->arrival_ < b->arrival_;
    });
    children_.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Exit and cleanup run while the child still has its parent and its reference. They can change
    // children_, which makes `it` invalid, so the position is looked up again for the erase. The
    // release comes last because it may delete the child.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

// Takes the current last child each round instead of iterating, since onExit() may change the
// list.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

// The child keeps its reference and gets no exit or enter calls. Even with an unchanged z it gets
// a new arrival number and moves behind its equals, so it is drawn after them.
void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, z);
}

// [SECTION] Life in the running scene

void Node::onEnter() {
    // Set before the children enter, so a child added during the loop is entered by addChild()
    // itself; the running_ test below keeps a child from entering twice.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        RefPtr<Node> hold(c);
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        RefPtr<Node> hold(c);
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so a child added from the hook or from a child's onExit() is not entered. The
    // hook runs before the children exit.
    running_ = false;
    if (onExitHook) onExitHook(this);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        RefPtr<Node> hold(c);
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> kids = children_;
    for (Node* c : kids) {
        RefPtr<Node> hold(c);
        if (c->parent_ == this) c->cleanup();
    }
}

// [SECTION] Actions

Action* Node::runAction(Action* action) {
    ActionManager::shared().addAction(action, this);
    return action;
}

void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::shared().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::shared().getActionByTag(tag, this); }
int Node::numberOfRunningActions() const { return ActionManager::shared().numberOfRunningActions(this); }

// [SECTION] Scheduling

void Node::scheduleUpdate(int priority) {
    // The callback captures a bare `this`, so it must be unscheduled before the node is gone; the
    // destructor sees to that.
    Scheduler::shared().scheduleUpdate(this, priority, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Scheduler::shared().unscheduleUpdate(this); }

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    Scheduler::shared().schedule(this, key, std::move(fn), interval, repeat, delay);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // An ordinary keyed schedule with interval 0 and repeat 0, so unschedule() and isScheduled()
    // work on it by the same key.
    Scheduler::shared().schedule(this, key, std::move(fn), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Scheduler::shared().unschedule(this, key); }
void Node::unscheduleAllSelectors() { Scheduler::shared().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::shared().isScheduled(this, key); }

// [SECTION] Transforms

Affine Node::nodeToParentTransform() const {
    Vec2 anchorPts = getAnchorPointInPoints();
    // Adding the anchor offset cancels the one subtracted below, so an unscaled, unrotated node
    // has its lower-left corner at position_. Scale and rotation still turn about the anchor: size
    // 100 x 50, anchor (0.5, 0.5), position (10, 10) and scale 2 give tx = 60 - 100 = -40.
    Vec2 pos = ignoreAnchor_ ? position_ + anchorPts : position_;
    float rad = rotation_ * kPi / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    // translate(pos) * rotate(clockwise) * scale * translate(-anchor)
    Affine t;
    // Clockwise with y up: at 90 degrees the x axis (1, 0) maps to (a, b) = (0, -1), pointing
    // down.
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor point, once scaled and rotated, lands exactly on pos.
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return transformRect(Rect(0, 0, size_.width, size_.height), nodeToParentTransform());
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// [SECTION] Drawing

void Node::visit(Canvas& canvas, const Affine& parentWorld) {
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    size_t i = 0;
    // Relies on children_ being sorted: the loop stops at the first z of 0 or more, and the second
    // loop goes on from the same index.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(canvas, world);
    // Called after the z < 0 children, because their visits announce their own nodes to the
    // canvas; draw() must directly follow this node's call.
    canvas.beginNode(*this);
    draw(canvas, world);
    for (; i < children_.size(); ++i) children_[i]->visit(canvas, world);
}

}  // namespace engine
