// Desktop launcher: parses the command line, sets the engine up (asset
// paths, data directory, language, host answers, audio back end, renderer),
// starts the app (StartApp) and runs frames headless or in a window.
//
// Depends on: everything the launcher glues: LaunchOptions, InputScript,
// FrontEnd, StartApp, render/SdlRenderer, audio, assets/StandIns.
// Decisions: a window that cannot be opened (no display after all) falls
// back to a headless run, logged. Exit status: 0 done, 1 a screenshot or the
// launch failed, 2 a bad command line or an unreadable script.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/Activity.h"
#include "FrontEnd.h"
#include "InputScript.h"
#include "LaunchOptions.h"
#include "StartApp.h"
#include "assets/StandIns.h"
#include "audio/AudioEngine.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/SdlRenderer.h"

#ifndef BOATRACE_ASSET_DIR
#define BOATRACE_ASSET_DIR "assets"
#endif
#ifndef BOATRACE_STANDIN_DIR
#define BOATRACE_STANDIN_DIR "standin-assets"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::LaunchOptions options;
    std::string error;
    switch (desktop::parseOptions(args, desktop::environmentHasDisplay(), options, error)) {
        case desktop::ParseResult::Help: std::fputs(desktop::usage().c_str(), stdout); return 0;
        case desktop::ParseResult::Error:
            std::fprintf(stderr, "boatrace: %s\n%s", error.c_str(), desktop::usage().c_str());
            return 2;
        case desktop::ParseResult::Run: break;
    }

    desktop::InputScript script;
    if (!options.script.empty() && !script.load(options.script)) return 2;

    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    if (!options.dataDir.empty()) engine::FileUtils::shared().setWritablePath(options.dataDir);
    engine::Director& director = engine::Director::shared();
    if (options.language) director.setLanguage(*options.language);
    Activity::setCurrent(std::make_unique<DesktopActivity>(options.sound));

    std::unique_ptr<engine::SdlRenderer> renderer;
    if (!options.headless) {
        renderer = engine::SdlRenderer::createWindow("boatrace");
        if (!renderer) {
            engine::logLine("launcher: no window; running headless");
            options.headless = true;
            if (options.frames == 0) options.frames = desktop::kDefaultHeadlessFrames;
        }
    }
    if (options.headless) {
        renderer = engine::SdlRenderer::createHeadless(540, 960);
        if (!renderer) return 1;
    } else {
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::SdlAudioBackend>());
    }

    desktop::StartedApp started = desktop::startApp(options);
    int status = 1;
    if (started.ok) {
        status = options.headless ? desktop::runHeadless(options, script, *renderer)
                                  : desktop::runWindow(options, script, *renderer, started.hooks);
    }

    director.setRenderer(nullptr);
    director.reset();
    started.app.reset();
    engine::AudioEngine::shared().end();
    engine::AudioEngine::shared().setBackend(nullptr);
    renderer.reset();
    SDL_Quit();
    return status;
}
