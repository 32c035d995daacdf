// RKBasicSprite: the root of the race sprite family (boat, enemy boats,
// bullets, flag poles, bank scenery, obstacles, coins and items), and the
// factory pattern every member shares.
//
// Owns: nothing beyond the engine sprite's frame.
// Depends on: the engine's sprite and sprite-frame cache, Log.
// Decisions:
// - The initialisations are ours (the engine sprite has none to override):
//   from a frame and from a picture file. There is no texture object in our
//   engine, so there is no texture form. Each reports success and sets
//   `inited` to 1; a null frame is the failure.
// - The factories never return null. A frame that cannot be found gives an
//   empty sprite of the asked class (content size 0, `inited` 0), after the
//   frame cache has reported the name missing, like the engine's own sprites:
//   the race's creators use what they make without testing it, so a broken
//   asset must not become a crash.
// - No member registers for touches, so the family is not a touch delegate.
// - A lane that nobody has set is kNoLane (-1), so a race object that was
//   never placed in a lane meets no lane test.
#pragma once
#include <string>

#include "scene/Sprite.h"

class RKBasicSprite : public engine::Sprite {
public:
    static constexpr int kNoLane = -1;

    // True and `inited` = 1 when the frame is there.
    virtual bool initWithSpriteFrame(engine::SpriteFrame* frame);
    virtual bool initWithFile(const std::string& pictureFile);

    int inited = 0;

protected:
    RKBasicSprite() = default;

    // The family's frame form: a new T (constructor first, then the frame).
    template <class T>
    static T* makeWithFrame(engine::SpriteFrame* frame, const char* className) {
        T* s = new T();
        if (!s->initWithSpriteFrame(frame)) reportEmpty(s, className, "(no frame)");
        s->autorelease();
        return s;
    }
    // The family's frame-name form: looks the name up in the frame cache
    // (which reports a missing name once) and hands over to the frame form.
    template <class T>
    static T* makeWithFrameName(const char* frameName, const char* className) {
        engine::SpriteFrame* f = lookUp(frameName);
        T* s = new T();
        if (!s->initWithSpriteFrame(f)) reportEmpty(s, className, frameName ? frameName : "(null name)");
        s->autorelease();
        return s;
    }

private:
    static engine::SpriteFrame* lookUp(const char* frameName);
    static void reportEmpty(RKBasicSprite* s, const char* className, const char* what);
};
