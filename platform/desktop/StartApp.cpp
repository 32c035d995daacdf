/*
 * Turns the chosen scene name into a running first scene plus the hooks the window loop calls. A
 * demo goes straight to the director and returns early; the other kinds build an AppShell, whose
 * run() must succeed before the hooks and the app are handed back.
 */
#include "StartApp.h"

#include "common/AppShell.h"
#include "StartScenes.h"
#include "base/Log.h"
#include "core/Director.h"

namespace desktop {

StartedApp startApp(const LaunchOptions& options) {
    StartedApp started;
    const StartScene* scene = findStartScene(options.scene);
    if (scene && scene->kind == StartKind::Demo) {
        engine::Director::shared().runWithScene(scene->make(options));
        started.hooks.onBackground = [] { engine::logLine("app: to the background"); };
        started.hooks.onForeground = [] { engine::logLine("app: to the foreground"); };
        started.ok = true;
        return started;
    }
    std::unique_ptr<AppShell> app;
    // The lambda holds options by value, so it does not depend on the caller's object; scene
    // points into a static table.
    if (scene && scene->kind == StartKind::Runner)
        app = std::make_unique<AppShell>([scene, options] { return scene->make(options); });
    else
        app = std::make_unique<AppShell>();
    if (!app->run()) {
        engine::logLine("app: the launch was refused");
        return started;
    }
    // A boat scene straight after the start, as the game would open it.
    if (scene && scene->kind == StartKind::Boat) engine::Director::shared().replaceScene(scene->make(options));
    // The hooks keep a plain pointer, which stays good after the move below because moving a
    // unique_ptr does not move its object. They may be called only while started.app is alive.
    engine::Application* raw = app.get();
    started.hooks.onBackground = [raw] {
        engine::logLine("app: to the background");
        raw->enterBackground();
    };
    started.hooks.onForeground = [raw] {
        engine::logLine("app: to the foreground");
        raw->enterForeground();
    };
    started.app = std::move(app);
    started.ok = true;
    return started;
}

}  // namespace desktop
