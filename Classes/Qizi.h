// Qizi: a flag pole; two poles across neighbouring lanes make a gate, whose
// state the left pole carries.
//
// Owns: a reference to its top sprite and to its partner pole, so neither
// pointer can outlive what it points at (the partner has no pointer back, so
// there is no cycle).
// Depends on RKBasicSprite.
// Decisions: only the class, its factories and its fields for now; the gate
// check lives in the race layer. The right pole's lane stays kNoLane.
#pragma once
#include "RKBasicSprite.h"

class Qizi : public RKBasicSprite {
public:
    static Qizi* QiziWithSpriteFrameName(const char* frameName);
    static Qizi* QiziWithSpriteFrame(engine::SpriteFrame* frame);
    ~Qizi() override = default;

    engine::RefPtr<engine::Sprite> topSprite;
    bool isJudged = false;  // passed or missed; not judged again
    int isLeftPole = 0;
    int lane = kNoLane;     // the gate's first lane, on the left pole
    engine::RefPtr<Qizi> partner;  // on the left pole: the right pole

private:
    friend class RKBasicSprite;
    Qizi() = default;
};
