#include "StartApp.h"

#include "common/AppShell.h"
#include "DemoScene.h"
#include "race/MainScene.h"
#include "base/Log.h"
#include "core/Director.h"

namespace desktop {

StartedApp startApp(const LaunchOptions& options) {
    StartedApp started;
    if (options.scene == "demo") {
        engine::Director::shared().runWithScene(createDemoScene());
        started.hooks.onBackground = [] { engine::logLine("app: to the background"); };
        started.hooks.onForeground = [] { engine::logLine("app: to the foreground"); };
        started.ok = true;
        return started;
    }
    auto app = std::make_unique<AppShell>();
    if (!app->run()) {
        engine::logLine("app: the launch was refused");
        return started;
    }
    // A race straight after the start, as the loading screen would open it.
    if (options.scene == "race") engine::Director::shared().replaceScene(MainScene::scene());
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
