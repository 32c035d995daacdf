/*
 * Creates items and derives their box: a 40 x 60 picture at (100, 200) gives the rectangle (80,
 * 170, 40, 60).
 */
#include "race/Daoju.h"

Daoju* Daoju::DaojuWithSpriteFrameName(const char* frameName) {
    return makeWithFrameName<Daoju>(frameName, "Daoju");
}

Daoju* Daoju::DaojuWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Daoju>(frame, "Daoju"); }

engine::Rect Daoju::getRect() const {
    const engine::Vec2 p = getPosition();
    const engine::Size s = getContentSize();
    return engine::Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}
