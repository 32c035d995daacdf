// Looks: draws one stand-in look (engine/assets/StandIns.h lists the kinds
// and modifiers) into a painter the size of its frame or picture.
//
// For: the stand-in generator. Depends on: Painter, assets/StandIns.
// Decisions:
// - Colour families carry meaning: the player's boats are cool (blue to
//   green), enemies warm (red, orange) with a cross on the cabin;
//   coins gold, diamonds green or purple; buttons green unless told.
// - What stands for see-through art stays see-through: dimmers and masks
//   are translucent black, rings and outlines leave their middle clear,
//   splashes and bubbles are faint.
// - Water and banks tile top to bottom: whatever crosses the bottom edge is
//   drawn again one height up, so a scrolling pair shows no seam.
#pragma once
#include <string>

#include "Painter.h"
#include "assets/StandIns.h"

namespace standins {

// Draws `look` (an outline with `name` when it has no kind).
void drawLook(Painter& p, const engine::StandInLook& look, const std::string& name);

// A named colour of the modifiers' palette; false when the name is none.
bool namedColour(const std::string& name, Rgba& out);

}  // namespace standins
