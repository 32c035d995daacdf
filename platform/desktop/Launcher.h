// Launcher: the whole desktop launcher as one call: parse the command line,
// set the engine up (asset paths, data directory, language, host answers,
// audio back end, renderer), start the app (StartApp) and run frames
// headless or in a window. main() is this call; benchmarks and tests run
// the launcher in-process through it.
//
// Owns: the renderer and the started app for one run.
// Depends on: LaunchOptions, InputScript, FrontEnd, StartApp,
// render/SdlRenderer, audio, assets/StandIns.
// Decisions: a window that cannot be opened (no display after all) falls
// back to a headless run, logged. The result is the exit status: 0 done,
// 1 a screenshot or the launch failed, 2 a bad command line or a script that
// cannot be read (a missing file, a directory). The engine is reset at the
// end, so the call can be made again.
#pragma once
#include <string>
#include <vector>

#include "FrontEnd.h"

namespace desktop {

struct LauncherPaths {
    std::string assetDir;    // real assets, searched first
    std::string standinDir;  // generated stand-ins
};

// args without the program name. beforeFrame: see FrontEnd.h (headless runs only).
int runLauncher(const std::vector<std::string>& args, const LauncherPaths& paths, const FrameHook& beforeFrame = {});

}  // namespace desktop
