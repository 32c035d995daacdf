// LaunchOptions: the desktop launcher's command line.
//
// Owns nothing. Depends on core/Director (the language).
// Decisions:
// - Headless is the default when there is no display (neither DISPLAY nor
//   WAYLAND_DISPLAY); --headless forces it. A headless run without --frames
//   runs kDefaultHeadlessFrames frames, so it always ends.
// - --no-draw is a headless run (it implies --headless) whose frames are
//   not drawn: the director ticks without a renderer, and only the frames a
//   screenshot asks for (--screenshot, --screenshot-every) are drawn, just
//   before they are written. A long race becomes a cheap simulation.
// - --screenshot-every needs --screenshot; its files put "-NNNNNN" (the
//   frame number, six digits) before the extension: shot.png -> shot-000120.png.
// - --scene: "" is the app itself; the names are StartScenes' table (demo,
//   race, runner-stage, ...). Any other name is refused, so a typo does not
//   silently start something else. --stage N (0..23) goes with runner-stage
//   only; without it the stage is 0.
// - An unknown option, a missing or malformed value is an error with a
//   message; nothing is guessed.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Director.h"

namespace desktop {

constexpr int kDefaultHeadlessFrames = 600;

struct LaunchOptions {
    bool headless = false;
    bool noDraw = false;  // implies headless
    int frames = 0;  // 0: until the window is closed (window runs only)
    std::string screenshot;
    int screenshotEvery = 0;
    std::string script;
    std::string dataDir;
    std::optional<engine::Language> language;
    bool sound = true;
    std::string scene;
    int stage = 0;  // --scene runner-stage
};

enum class ParseResult { Run, Help, Error };

// args without the program name.
ParseResult parseOptions(const std::vector<std::string>& args, bool hasDisplay, LaunchOptions& out,
                         std::string& error);
std::string usage();
bool environmentHasDisplay();
// shot.png, 120 -> shot-000120.png (no extension: the number goes at the end).
std::string numberedPath(const std::string& path, unsigned long long frame);

}  // namespace desktop
