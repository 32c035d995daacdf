/*
 * Turns test steps into engine input: each helper posts an event and then ticks the director, so
 * the effect is visible when the helper returns. The node helpers work out a world point first and
 * then go through the same touch path, so a press depends on the item really being reachable at
 * that point.
 */
#include "Harness.h"

#include <gtest/gtest.h>

#include "base/Frames.h"
#include "core/Director.h"
#include "core/Input.h"
#include "scene/MenuItem.h"

using engine::Director;
using engine::Vec2;

namespace harness {

void tickFrames(int n) {
    for (int i = 0; i < n; ++i) Director::shared().tick();
}

void touchDown(Vec2 point) {
    engine::postTouchBegan(kFingerId, point);
    tickFrames(1);
}

void touchMove(Vec2 point) {
    engine::postTouchMoved(kFingerId, point);
    tickFrames(1);
}

void touchUp(Vec2 point) {
    engine::postTouchEnded(kFingerId, point);
    tickFrames(1);
}

// Takes two frames, one for the press and one for the release.
void tap(Vec2 point) {
    touchDown(point);
    touchUp(point);
}

Vec2 worldCentre(const engine::Node* node) {
    engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

void tapNode(const engine::Node* node) {
    if (!node) {
        ADD_FAILURE() << "tapNode: no node";
        return;
    }
    tap(worldCentre(node));
}

bool pressMenuItem(engine::MenuItem* item) {
    if (!item) {
        ADD_FAILURE() << "pressMenuItem: no menu item";
        return false;
    }
    // Held: the callback may remove the item.
    engine::RefPtr<engine::MenuItem> hold(item);
    // Compares the count before and after, so activations from earlier taps do not pass for this
    // one.
    unsigned before = item->activationCount();
    Vec2 at = worldCentre(item);
    tap(at);
    bool fired = item->activationCount() > before;
    if (!fired)
        ADD_FAILURE() << "menu item '" << item->getName() << "' tag " << item->getTag() << " did not fire when tapped at "
                      << at;
    return fired;
}

void tilt(double x, double y, double z) {
    // After 90 frames the stamp is 1.5 s; it follows ticked frames, not the wall clock.
    double t = static_cast<double>(Director::shared().getTotalFrames()) / engine::kFrameRate;
    engine::postAcceleration(engine::Acceleration{x, y, z, t});
    tickFrames(1);
}

void backKey() {
    engine::postBackKey();
    tickFrames(1);
}

// An empty tag list gives back root itself.
engine::Node* findByTags(engine::Node* root, std::initializer_list<int> tags) {
    engine::Node* n = root;
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

}  // namespace harness
