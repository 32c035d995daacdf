// RaceKit: the small helpers the race layer's files share (GameScene is one
// class split over one file per concern, GameScene_<Concern>.cpp).
//
// Owns: nothing; every node made here is autoreleased and handed to the
// caller's tree.
// Depends on: the engine's Director, sprites, actions and animation sets;
// HeroType for the selected boat.
// Decisions:
// - Internal to the race: only GameScene*.cpp include it. The files bring
//   it in with `using namespace racekit;`, so the helpers read as before.
// - A looped animation no set holds is reported by the loader and leaves
//   the node still.
#pragma once
#include <cstdio>
#include <string>

#include "action/Actions.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "base/Log.h"
#include "core/Director.h"
#include "garage/HeroType.h"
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

// Runs a named animation forever; a name no set holds is reported by the loader.
inline void animateForever(Node* node, const char* name) {
    if (engine::Animate* a = engine::AnimationSetLoader::shared().animationNamed(name))
        node->runAction(engine::RepeatForever::create(a));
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

// The popup run the praise, miss and warning sprites share.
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
