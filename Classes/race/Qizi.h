// Qizi: a flag pole; two poles across neighbouring lanes make a gate, whose
// state the left pole carries.
//
// Owns: a reference to its top sprite and to its partner pole, so neither
// pointer can outlive what it points at (the partner has no pointer back, so
// there is no cycle).
// Depends on RKBasicSprite.
// Decisions:
// - The gate check lives in the race layer (GameScene::qiziLogic); the pole
//   only knows its passage box. The right pole's lane stays kNoLane.
// - The passage box's width is taken from the partner's absolute x, so it
//   reaches well past the right pole; the lane test of the check keeps
//   passing to the gate's two lanes.
// - A left pole without a partner measures its box as if the partner stood
//   where the course generator puts it (one pole spacing, 160, to the right).
#pragma once
#include "race/RKBasicSprite.h"
#include "base/Geometry.h"

class Qizi : public RKBasicSprite {
public:
    static constexpr float kPoleSpacing = 160;  // left to right pole corner

    static Qizi* QiziWithSpriteFrameName(const char* frameName);
    static Qizi* QiziWithSpriteFrame(engine::SpriteFrame* frame);
    ~Qizi() override = default;

    // The gate's passage box, asked of its left pole (edges belong to it).
    engine::Rect getRect() const;

    engine::RefPtr<engine::Sprite> topSprite;
    bool isJudged = false;  // passed or missed; not judged again
    int isLeftPole = 0;
    int lane = kNoLane;     // the gate's first lane, on the left pole
    engine::RefPtr<Qizi> partner;  // on the left pole: the right pole

private:
    friend class RKBasicSprite;
    Qizi() = default;
};
