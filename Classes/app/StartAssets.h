// StartAssets: the frame lists and animation sets the menus, the garage and
// the loading screen use, loaded once at start-up.
//
// Owns: the list, in load order.
// Depends on: engine/assets (frame cache, animation sets).
// Decisions: a list already loaded is kept (the caches skip it), so screens
// that empty the frame cache before a race call this again to bring the
// menus' frames back.
#pragma once

void loadStartAssets();
