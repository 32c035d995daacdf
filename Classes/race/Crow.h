// Crow: a piece of bank scenery (mountains, beaches, trees, water flows,
// canal props, vines, bunting, a ladder).
//
// Owns: nothing. Depends on RKBasicSprite.
// Decisions: the class carries no behaviour; the race layer places the
// scenery of each theme, scrolls it and culls it below the screen. `kind`
// is kWaterFlow only on a water-flow bank piece, which bears no trees.
#pragma once
#include "race/RKBasicSprite.h"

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
