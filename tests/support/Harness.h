// Harness (input half): drives the engine the way the launcher does, one
// posted event and one frame at a time, and finds nodes by tag paths.
//
// Owns nothing. Depends on Director, Input, Menu items, GoogleTest.
// Decisions:
// - Every input is posted through the event queue and then one frame is
//   ticked, so it is handled at the start of that frame, as on a device.
// - One finger, id 0: touchDown, touchMove and touchUp post and tick once
//   each; tap is touchDown then touchUp.
// - Points are design points. tapNode and pressMenuItem tap the centre of
//   the node's content box in world space.
// - pressMenuItem fails the running test when the item did not fire.
// - Tilt samples carry the frame time (frames / 60 s) as their timestamp.
#pragma once
#include <initializer_list>

#include "base/Geometry.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

namespace harness {

constexpr int kFingerId = 0;

void tickFrames(int n = 1);
void touchDown(engine::Vec2 point);
void touchMove(engine::Vec2 point);
void touchUp(engine::Vec2 point);
void tap(engine::Vec2 point);
// The centre of the node's box in world space.
engine::Vec2 worldCentre(const engine::Node* node);
void tapNode(const engine::Node* node);
// Taps the item; true when it fired (the test fails otherwise).
bool pressMenuItem(engine::MenuItem* item);
void tilt(double x, double y, double z = 0);
void backKey();
// Follows child tags from root; nullptr when any step is absent.
engine::Node* findByTags(engine::Node* root, std::initializer_list<int> tags);

}  // namespace harness
