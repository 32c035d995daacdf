// DemoScene: the engine's show-piece, opened with --scene demo: a coloured
// background, stand-in sprites that move, turn, fade, flip and animate,
// labels in Chinese and English and a button that counts its presses; a
// screenshot of it shows at a glance that drawing, text and input work.
//
// Owns: its nodes (children). Depends on the engine's scene classes, the
// stand-in frame lists (gonggong, zhujiao, feng).
#pragma once
#include "scene/Scene.h"

namespace desktop {

engine::Scene* createDemoScene();

}  // namespace desktop
