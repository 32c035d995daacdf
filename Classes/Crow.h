// Crow: a piece of bank scenery (mountains, beaches, trees, water flows...).
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: only the class, its factories and its one field for now; the
// scenery is placed and culled by the race layer.
#pragma once
#include "RKBasicSprite.h"

class Crow : public RKBasicSprite {
public:
    static constexpr int kWaterFlow = 5;

    static Crow* CrowWithSpriteFrameName(const char* frameName);
    static Crow* CrowWithSpriteFrame(engine::SpriteFrame* frame);
    ~Crow() override = default;

    int kind = 0;  // kWaterFlow marks a water-flow bank piece

private:
    friend class RKBasicSprite;
    Crow() = default;
};
