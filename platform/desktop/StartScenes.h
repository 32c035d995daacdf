// StartScenes: the launcher's table of --scene names, what each opens, and
// which game's start it takes. Adding a scene to the launcher is one line of
// the table in StartScenes.cpp.
//
// Owns: the table (static data). Depends on: the game's scene factories.
// Decisions:
// - Three kinds of start: Demo (the engine demo, no app object), Boat (the
//   app's own start at 540 x 960, then the scene replaces the main menu) and
//   Runner (the app's runner start at 800 x 480 with the scene as the first
//   one; the boat game's record and assets are not touched).
// - --stage N is for runner-stage only: 0..kRunnerStageCount-1.
#pragma once
#include <string>

#include "LaunchOptions.h"

namespace engine {
class Scene;
}

namespace desktop {

enum class StartKind { Demo, Boat, Runner };

struct StartScene {
    const char* name;
    StartKind kind;
    engine::Scene* (*make)(const LaunchOptions& options);
};

// nullptr for a name not in the table.
const StartScene* findStartScene(const std::string& name);
// "demo, race, ...", for messages and the usage text.
std::string startSceneNames();
// The game a run starts: Boat without --scene.
StartKind startKindOf(const LaunchOptions& options);

}  // namespace desktop
