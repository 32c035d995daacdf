/*
 * Scrolls a column of row nodes by hand and pulls it back into range on release. A drag is applied
 * step by step: each move event shifts all children by the change since the last stored touch
 * point. Letting go hands over to glideBack, which measures the first row and gives each child the
 * same correcting move, so the spacing between rows never changes.
 */
#include "frontend/ChengjiuLayer.h"

#include "garage/ScreenFactory.h"

#include "frontend/Chengjiu.h"
#include "action/Actions.h"

ChengjiuLayer* ChengjiuLayer::create() { return createScreenLayer(new ChengjiuLayer()); }

engine::Scene* ChengjiuLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (ChengjiuLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool ChengjiuLayer::init() {
    setColor(engine::Color3{0, 0, 0});
    setOpacity(0);
    setTouchEnabled(true);
    return true;
}

void ChengjiuLayer::touchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    // Without this a glide still running would go on shifting the rows under the finger.
    stopGlide();
    touchPoint = touches.front()->location;
}

void ChengjiuLayer::touchesMoved(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    engine::Vec2 at = touches.front()->location;
    moveRows(at.y - touchPoint.y);
    // moveRows takes a difference, so the point must advance after each step; otherwise earlier
    // movement would be added again.
    touchPoint = at;
}

void ChengjiuLayer::touchesEnded(const std::vector<engine::Touch*>&) { glideBack(kDragRange); }

void ChengjiuLayer::touchesCancelled(const std::vector<engine::Touch*>&) { glideBack(kDragRange); }

void ChengjiuLayer::moveRows(float dy) {
    for (engine::Node* row : getChildren()) row->setPosition(row->getPositionX(), row->getPositionY() + dy);
}

void ChengjiuLayer::glideBack(float range) {
    engine::Node* top = getChildByTag(Chengjiu::kFirstRowTag);
    if (!top) return;
    stopGlide();
    float y = top->getPositionY();
    float by = 0;
    // With rowTopY 467 and range 2610 the resting span is 467 to 3077: a top row at 400 gets +67,
    // one at 3100 gets -23.
    if (y < rowTopY)
        by = rowTopY - y;
    else if (y > rowTopY + range)
        by = rowTopY + range - y;
    else
        return;
    for (engine::Node* row : getChildren()) {
        engine::Action* glide = engine::MoveBy::create(kGlideSeconds, engine::Vec2(0, by));
        glide->setTag(kGlideTag);
        row->runAction(glide);
    }
}

void ChengjiuLayer::stopGlide() {
    for (engine::Node* row : getChildren()) row->stopActionByTag(kGlideTag);
}
