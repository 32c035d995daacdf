// VaskPayer: the first-play guide. For now the guide shows nothing and stops
// no tap.
#include "runner/VaskPayer.h"

void VaskPayer::guideSteps() {}
bool VaskPayer::guideStopsJump() { return false; }
bool VaskPayer::guideAllowsAttack() { return true; }
