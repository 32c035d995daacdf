/*
 * Carries one launch from command line to exit status: it sets up the engine's shared objects,
 * makes a renderer, starts the app, runs one of the two frame loops and takes the setup down
 * again. The director, the audio engine and the file paths are shared by the whole process, so the
 * order of setup and of teardown matters.
 */
#include "Launcher.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/Activity.h"
#include "runner/HostSdk.h"
#include "FrontEnd.h"
#include "InputScript.h"
#include "LaunchOptions.h"
#include "StartApp.h"
#include "StartScenes.h"
#include "common/AppShell.h"
#include "assets/StandIns.h"
#include "audio/AudioEngine.h"
#include "audio/SdlAudioBackend.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/SdlRenderer.h"

namespace desktop {

int runLauncher(const std::vector<std::string>& args, const LauncherPaths& paths, const FrameHook& beforeFrame) {
    LaunchOptions options;
    std::string error;
    switch (parseOptions(args, environmentHasDisplay(), options, error)) {
        case ParseResult::Help: std::fputs(usage().c_str(), stdout); return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "boatrace: %s\n%s", error.c_str(), usage().c_str());
            return 2;
        case ParseResult::Run: break;
    }

    InputScript script;
    // Read before the engine is touched, so a bad script leaves nothing to undo.
    if (!options.script.empty() && !script.load(options.script)) return 2;

    engine::StandIns::installSearchPaths(paths.assetDir, paths.standinDir);
    if (!options.dataDir.empty()) engine::FileUtils::shared().setWritablePath(options.dataDir);
    engine::Director& director = engine::Director::shared();
    if (options.language) director.setLanguage(*options.language);
    Activity::setCurrent(std::make_unique<StandInActivity>(options.sound));
    HostSdk::setCurrent(std::make_unique<StandInHostSdk>(options.sound));

    // The window and the picture take the started game's design size.
    bool runner = startKindOf(options) == StartKind::Runner;
    // This has to come before getWinSize, whose answer sizes the headless picture.
    if (runner) director.setDesignResolution(AppShell::kRunnerWidth, AppShell::kRunnerHeight);
    engine::Size design = director.getWinSize();
    std::unique_ptr<engine::SdlRenderer> renderer;
    if (!options.headless) {
        renderer = engine::SdlRenderer::createWindow("boatrace");
        if (!renderer) {
            engine::logLine("launcher: no window; running headless");
            options.headless = true;
            // In a window 0 means no limit, which a headless run could not end by being closed; a
            // count given by the user is kept.
            if (options.frames == 0) options.frames = kDefaultHeadlessFrames;
        }
    }
    // Tested afresh and not as an else, because the failed window above may just have switched the
    // run to headless.
    if (options.headless) {
        renderer = engine::SdlRenderer::createHeadless(int(design.width), int(design.height));
        director.setFrameSize(design.width, design.height);
        if (!renderer) return 1;
    } else {
        engine::AudioEngine::shared().setBackend(std::make_unique<engine::SdlAudioBackend>());
    }

    StartedApp started = startApp(options);
    // Stays 1 when the app refuses to start; the teardown below runs all the same.
    int status = 1;
    if (started.ok) {
        status = options.headless ? runHeadless(options, script, *renderer, beforeFrame)
                                  : runWindow(options, script, *renderer, started.hooks);
    }

    // The director lets go of the renderer and is reset while the app still exists; the renderer
    // and the audio back end go before SDL_Quit, which shuts down the SDL systems they use.
    director.setRenderer(nullptr);
    director.reset();
    started.app.reset();
    director.setDesignResolution(540, 960);  // the next run starts from the boat game's size
    director.setFrameSize(540, 960);
    engine::AudioEngine::shared().end();
    engine::AudioEngine::shared().setBackend(nullptr);
    renderer.reset();
    SDL_Quit();
    return status;
}

}  // namespace desktop
