/*
 * Turns touches into scrolling, boat selection and a settling move. touchesBegan stores the touch
 * point, touchesMoved shifts the content child by the change since last_ and moves the thumb, and
 * touchesEnded compares with start_ to tell a tap from a drag before starting the settle. The
 * content's y is the scroll offset: 0 at the top of the list, growing as the rows move up. The
 * thumb and the selected boat are shared through HeroType.
 */
#include "garage/Shezhe.h"

#include <cmath>

#include "race/GameScene.h"
#include "garage/HeroType.h"
#include "action/Actions.h"
#include "core/Director.h"
#include "core/Touch.h"
#include "scene/Canvas.h"

namespace {
constexpr float kThumbX = 18;
constexpr float kThumbTop = 350;
constexpr float kThumbBottom = 70;
constexpr float kThumbRange = 686;  // offsets the thumb tracks
constexpr float kSettleSeconds = 0.2f;
constexpr float kTapSlack = 5;
constexpr float kWindowBottom = 40;  // above the list's origin
constexpr float kWindowWidth = 480;
constexpr float kWindowHeight = 620;
constexpr int kSettleActionTag = 0x5E77;
}  // namespace

Shezhe* Shezhe::create() {
    auto* list = new Shezhe();
    list->autorelease();
    list->init();
    return list;
}

engine::Scene* Shezhe::scene() {
    engine::Scene* s = engine::Scene::create();
    s->addChild(Shezhe::create());
    return s;
}

bool Shezhe::init() {
    setContentSize(engine::Director::shared().getWinSize());
    setColor(engine::Color3{0, 0, 0});
    // Opacity 0 keeps the layer's black fill from showing.
    setOpacity(0);
    return true;
}

// The offset maps linearly onto the track: 0 gives y 350, 343 gives 210 and 686 gives 70. Larger
// offsets stay at 70; negative ones are not held here, so touchesMoved handles them itself.
engine::Vec2 Shezhe::thumbPositionFor(float s) {
    if (s * kThumbTop / kThumbRange > kThumbTop) return {kThumbX, kThumbBottom};
    return {kThumbX, kThumbTop - s * (kThumbTop - kThumbBottom) / kThumbRange};
}

void Shezhe::placeThumb(engine::Vec2 p) {
    if (HeroType::huakuais) HeroType::huakuais->setPosition(p);
}

engine::Rect Shezhe::windowRect() const {
    // In design points; the walk's transform may already carry the screen's
    // (the renderer's root), so the origin comes from the tree.
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2(0, 0));
    return engine::Rect(origin.x, origin.y + kWindowBottom, kWindowWidth, kWindowHeight);
}

void Shezhe::visit(engine::Canvas& canvas, const engine::Affine& parentWorld) {
    // Leaving before the push keeps pushClip and popClip paired.
    if (!isVisible()) return;
    canvas.pushClip(windowRect());
    LayerColor::visit(canvas, parentWorld);
    canvas.popClip();
}

// The children move, not the list, so the window taken from the list's origin stays still.
void Shezhe::moveChildrenBy(float dy) {
    for (engine::Node* child : getChildren()) child->setPositionY(child->getPositionY() + dy);
}

void Shezhe::settle(engine::Action* move) {
    engine::Node* c = content();
    if (!c) return;
    c->stopActionByTag(kSettleActionTag);
    move->setTag(kSettleActionTag);
    c->runAction(move);
}

void Shezhe::touchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty()) return;
    start_ = last_ = touches.front()->location;
}

void Shezhe::touchesMoved(const std::vector<engine::Touch*>& touches) {
    engine::Node* c = content();
    if (touches.empty() || !c) return;
    engine::Vec2 at = touches.front()->location;
    float dy = at.y - last_.y;
    float s = c->getPositionY();
    // `s` is the offset before this move, and the ends are tested with the move included: s = 100
    // with dy = -150 would reach -50, so the thumb goes to the top.
    if (dy < 0) {
        if (s < 0 || s + dy < 0)
            placeThumb({kThumbX, kThumbTop});
        else
            placeThumb(thumbPositionFor(s));
        moveChildrenBy(dy);
    } else if (dy > 0) {
        if (s > kThumbRange || s + dy > kThumbRange) {
            placeThumb({kThumbX, kThumbBottom});
        } else if (s > 0) {
            placeThumb(thumbPositionFor(s));
        }
        moveChildrenBy(dy);
    }
    last_ = at;
}

void Shezhe::touchesEnded(const std::vector<engine::Touch*>& touches) {
    engine::Node* c = content();
    if (touches.empty() || !c) return;
    engine::Vec2 at = touches.front()->location;
    float dy = at.y - start_.y;
    float s = c->getPositionY();

    if (dy > -kTapSlack && dy < kTapSlack && windowRect().containsPoint(at)) {
        // Taking off the content's and the list's positions gives content coordinates: touch y 500
        // with the content at 210 and the list at 0 gives 290.
        engine::Vec2 p(at.x - c->getPositionX() - getPositionX(), at.y - c->getPositionY() - getPositionY());
        for (int i = 0; i < 6; ++i) {
            if (HeroType::kuangRect[i].containsPoint(p) && HeroType::owned(i) && i != HeroType::heroType)
                HeroType::heroType = i;
        }
    }
    // Settling: whole rows; the remainder decides back or on.
    auto remainder = [s] { return static_cast<float>(static_cast<int>(s) % static_cast<int>(kRowHeight)); };
    if (dy < 0) {
        if (s < 0) {
            placeThumb({kThumbX, kThumbTop});
            settle(engine::MoveTo::create(kSettleSeconds, engine::Vec2(0, 0)));
        } else {
            // Dragging down from s = 300 leaves r = 90 and goes back to 210; s = 330 leaves 120
            // and goes on to 420. The limits 106 here and 105 below make an exact half row follow
            // the drag.
            float r = remainder();
            settle(engine::MoveBy::create(kSettleSeconds, engine::Vec2(0, r < 106 ? -r : kRowHeight - r)));
        }
    } else if (dy > 0) {
        if (s > kLastOffset) {
            placeThumb({kThumbX, kThumbBottom});
            settle(engine::MoveTo::create(kSettleSeconds, engine::Vec2(0, kLastOffset)));
        } else {
            // The remainder keeps the sign of s, so a small negative offset also returns: s = -50
            // gives r = -50 and a move of +50 to 0.
            float r = remainder();
            settle(engine::MoveBy::create(kSettleSeconds, engine::Vec2(0, r < 105 ? -r : kRowHeight - r)));
            if (s <= 105) placeThumb({kThumbX, kThumbTop});
        }
    }
}
