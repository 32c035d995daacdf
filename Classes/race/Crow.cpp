/*
 * Both creators pass the class name to the shared make templates.
 */
#include "race/Crow.h"

Crow* Crow::CrowWithSpriteFrameName(const char* frameName) { return makeWithFrameName<Crow>(frameName, "Crow"); }

Crow* Crow::CrowWithSpriteFrame(engine::SpriteFrame* frame) { return makeWithFrame<Crow>(frame, "Crow"); }
