// Node: the scene-graph element every screen object derives from.
//
// Owns: its children (one reference each). Depends on: the scheduler and the
// action manager (through the Director), which keep no reference to it.
// Decisions:
// - Children are ordered by z, then by insertion. A new node's tag is -1.
// - A child's position is in its parent's space, origin at the parent's
//   lower-left corner whatever the parent's anchor. A node that ignores its
//   anchor for position (layers, scenes) is placed by its lower-left corner.
// - Rotation is in degrees, clockwise on screen.
// - Visibility and opacity are independent; neither cascades. A hidden node
//   draws nothing below it, but its actions and updates keep running.
// - pause() is a flag on this node only (not its children): pausing twice and
//   resuming once resumes.
// - Actions and schedules set up before the node is in the running scene wait
//   and start when it enters; leaving the running scene suspends them.
// - Removing with clean-up stops the node's (and its subtree's) actions and
//   schedules; nothing of theirs runs afterwards. Removing a node that is not
//   a child does nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Action;
class Canvas;

constexpr unsigned kRepeatForever = 0xFFFFFFFFu;
constexpr int kNoTag = -1;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // [SECTION] Tree
    virtual void addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kNoTag); }
    virtual void addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kNoTag); }
    virtual void addChild(Node* child, int z, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    int getChildrenCount() const { return static_cast<int>(children_.size()); }
    Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void reorderChild(Node* child, int z);

    // [SECTION] Properties
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) { size_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3 getColor() const { return color_; }
    virtual void setColor(Color3 c) { color_ = c; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    int getZOrder() const { return zOrder_; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    // The debug name shown by tree dumps and tests.
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // [SECTION] Life in the running scene
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();
    // Called whenever a node stops being in the running scene, before cleanup:
    // the place to clear non-owning pointers to it.
    std::function<void(Node*)> onExitHook;

    // [SECTION] Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // [SECTION] Scheduling (see Scheduler for the order)
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllSelectors();
    bool isScheduled(const std::string& key) const;

    void pauseSchedulerAndActions() { paused_ = true; }
    void resumeSchedulerAndActions() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // True when this node's own actions and schedules may run now.
    bool isActive() const { return running_ && !paused_; }

    // [SECTION] Transforms
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // The box around the content in the parent's space (scaled and rotated).
    Rect boundingBox() const;
    // True when this node and every ancestor is visible.
    bool isVisibleInTree() const;

    // [SECTION] Drawing
    // Draws this node's own content in node space; children are drawn by visit.
    virtual void draw(Canvas& canvas, const Affine& world) {}
    // Walks this subtree: z < 0 children, self, then the others.
    virtual void visit(Canvas& canvas, const Affine& parentWorld);

protected:
    Node();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3 color_;
    int tag_ = kNoTag;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    bool paused_ = false;
    std::string name_;
};

}  // namespace engine
