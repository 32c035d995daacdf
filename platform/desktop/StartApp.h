// StartApp: what the launcher starts once the engine is set up: the app
// itself (AppShell's launch: progress record, switches, start assets, the
// main menu) or, with --scene, a scene opened directly for development.
//
// Owns: nothing; the caller keeps the returned app alive for the run.
// Depends on: AppShell, StartScenes, core/Director, LaunchOptions.
// Decisions: a --scene demo run has no app object: the background and
// foreground hooks then only log. A boat scene (race) starts the app first;
// a runner scene is the first scene of the app's runner start. A launch
// the app refuses is reported as ok = false.
#pragma once
#include <memory>

#include "FrontEnd.h"
#include "LaunchOptions.h"
#include "core/Application.h"

namespace desktop {

struct StartedApp {
    bool ok = false;
    std::unique_ptr<engine::Application> app;  // null for a --scene run
    LifecycleHooks hooks;
};

StartedApp startApp(const LaunchOptions& options);

}  // namespace desktop
