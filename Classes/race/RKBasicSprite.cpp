/*
 * Gives a race sprite its picture from a frame, a picture file or a cached frame name, and names
 * and logs sprites left without one.
 */
#include "race/RKBasicSprite.h"

#include <string>

#include "base/Log.h"
#include "base/LogOnce.h"

bool RKBasicSprite::initWithSpriteFrame(engine::SpriteFrame* frame) {
    // A null frame leaves both the picture and inited untouched.
    if (!frame) return false;
    setDisplayFrame(frame);
    inited = 1;
    return true;
}

bool RKBasicSprite::initWithFile(const std::string& pictureFile) {
    return initWithSpriteFrame(engine::SpriteFrameCache::shared().frameForPicture(pictureFile));
}

engine::SpriteFrame* RKBasicSprite::lookUp(const char* frameName) {
    if (!frameName) return nullptr;
    return engine::SpriteFrameCache::shared().frameNamed(frameName);
}

void RKBasicSprite::reportEmpty(RKBasicSprite* s, const char* className, const char* what) {
    // Once per class and name: a missing coin frame must not log every coin.
    if (engine::firstTimeSaid(std::string("race sprite\n") + className + "\n" + what))
        engine::logLine("%s: no frame %s, made an empty sprite", className, what);
    // Outside the if, so repeats that log nothing still get the name.
    s->setName(what);
}
