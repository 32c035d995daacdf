// RaceKit: the small helpers the race layer's files share (GameScene is one
// class split over one file per concern, GameScene_<Concern>.cpp).
//
// Owns: nothing; every node made here is autoreleased and handed to the
// caller's tree.
// Depends on: the engine's Director, sprites, actions and animation sets;
// HeroType for the selected boat.
// Decisions:
// - Internal to the race: only GameScene*.cpp include it. The files bring
//   it in with `using namespace racekit;`.
// - Sounds and looped animations are the screen kit's (one place for the
//   "sound effects on" switch and for a missing animation, which the loader
//   reports and which leaves the node still); the kit names them here so
//   the race reads them as its own.
#pragma once
#include <cstdio>
#include <string>

#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "base/Log.h"
#include "core/Director.h"
#include "frontend/Chengjiu.h"
#include "garage/HeroType.h"
#include "garage/ScreenKit.h"
#include "scene/Sprite.h"

namespace racekit {
using engine::Node;
using engine::Sprite;
using engine::Vec2;

inline engine::Size winSize() { return engine::Director::shared().getWinSize(); }

inline std::string format(const char* pattern, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

using ScreenKit::loopAnimation;
using ScreenKit::playClick;
using ScreenKit::playSound;

// Marks an achievement done (1) unless it is already; the popup and the
// reward are the race's achievement check.
inline void markAchievement(int n) {
    if (Chengjiu::isChengjiu[n] == 0) Chengjiu::isChengjiu[n] = 1;
}

inline Sprite* frameSprite(const std::string& frameName) { return Sprite::createWithSpriteFrameName(frameName); }

// The selected boat, bounded: the record's value is not checked when read.
inline int selectedBoatType() {
    int type = HeroType::heroType;
    if (type < 0 || type > 5) {
        engine::logLine("race set-up: boat type %d is out of range, boat 0 is used", type);
        type = 0;
    }
    return type;
}

// A callback that calls a member of `self` with the action's node.
template <class T>
engine::CallFunc* callback(T* self, void (T::*fn)(Node*)) {
    return engine::CallFunc::create([self, fn](Node* n) { (self->*fn)(n); });
}

// The popup run the praise, miss and warning sprites share: scaled up
// from 1 to 1.8, placed at `at`, rising while it fades in and out.
inline void popUp(Sprite* s, Vec2 at) {
    if (!s) return;
    s->setScale(1);
    s->runAction(engine::ScaleTo::create(0.5f, 1.8f));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(at);
    s->runAction(engine::Spawn::create(
        engine::MoveBy::create(1.5f, Vec2(50, 100)),
        engine::Sequence::create(engine::FadeIn::create(0.2f), engine::DelayTime::create(1.1f),
                                 engine::FadeOut::create(0.2f))));
}
}  // namespace racekit
