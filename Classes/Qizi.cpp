/*
 * Makes single poles through RKBasicSprite's templates; pairing them is left to callers.
 */
#include "Qizi.h"

Qizi* Qizi::QiziWithSpriteFrameName(const char* frameName) { return makeWithFrameName<Qizi>(frameName, "Qizi"); }

Qizi* Qizi::QiziWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Qizi>(frame, "Qizi"); }
