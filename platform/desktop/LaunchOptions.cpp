/*
 * Turns command-line words into a LaunchOptions value and answers Run, Help or Error. parseOptions
 * starts from defaults, reads the words from left to right, and checks combinations only after the
 * last one, so options may come in any order and a repeated one takes its last value. An Error
 * comes with a message in error, and out may then be partly filled. numberedPath serves the run
 * itself, naming the screenshots written along the way.
 */
#include "LaunchOptions.h"

#include "StartScenes.h"
#include "runner/RunnerState.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <climits>

namespace desktop {
namespace {
// The whole text must be a base 10 number from 1 to INT_MAX; "12x", "0" and "-3" are refused and
// leave out untouched. errno catches values too big for long, and the INT_MAX test is needed where
// long is wider than int.
bool positiveInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v <= 0 || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

bool environmentHasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

// The scene names and the highest stage come from the same sources that parseOptions checks
// against, so the help follows when scenes or stages are added.
std::string usage() {
    return "usage: boatrace [options]\n"
           "  --headless              no window: draw in memory (default without a display)\n"
           "  --no-draw               headless without drawing: only screenshot frames are drawn\n"
           "  --frames N              run N frames, then exit (headless default: 600)\n"
           "  --screenshot FILE       write the last frame as a PNG\n"
           "  --screenshot-every N    also write FILE-NNNNNN.png every N frames\n"
           "  --script FILE           timed input: 'FRAME touch-down|touch-move|touch-up X Y',\n"
           "                          'FRAME tilt X [Y [Z]]', 'FRAME back' (design points, y up)\n"
           "  --data-dir DIR          where the progress record is kept\n"
           "  --lang zh|en            the language\n"
           "  --sound on|off          what the host answers when asked whether sound is on\n"
           "  --scene NAME            open a scene directly (" + startSceneNames() + ")\n"
           "  --stage N               the stage runner-stage opens, 0.." + std::to_string(kRunnerStageCount - 1) + " (default 0)\n"
           "  --help                  this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args, bool hasDisplay, LaunchOptions& out,
                         std::string& error) {
    out = LaunchOptions();
    // Without a display the run is headless whatever the options say, since no option turns this
    // back off.
    out.headless = !hasDisplay;
    bool framesGiven = false;
    bool stageGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option. The next word is taken even if it starts with dashes: "--script
        // --headless" names a file called --headless.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help ends the parsing at once: words after it are not checked, but an error in a
            // word before it has already been returned.
            return ParseResult::Help;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--no-draw") {
            // Leaving out the drawing makes sense only without a window, so this implies
            // --headless.
            out.headless = true;
            out.noDraw = true;
        } else if (a == "--frames" || a == "--screenshot-every") {
            if (!value(v)) return ParseResult::Error;
            int n = 0;
            if (!positiveInt(v, n)) {
                error = a + " wants a positive whole number, not '" + v + "'";
                return ParseResult::Error;
            }
            if (a == "--frames") {
                out.frames = n;
                framesGiven = true;
            } else {
                out.screenshotEvery = n;
            }
        } else if (a == "--screenshot" || a == "--script" || a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = a + " wants a path";
                return ParseResult::Error;
            }
            (a == "--screenshot" ? out.screenshot : a == "--script" ? out.script : out.dataDir) = v;
        } else if (a == "--lang") {
            if (!value(v)) return ParseResult::Error;
            if (v == "zh") {
                out.language = engine::Language::Chinese;
            } else if (v == "en") {
                out.language = engine::Language::English;
            } else {
                error = "--lang is zh or en, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--sound") {
            if (!value(v)) return ParseResult::Error;
            if (v != "on" && v != "off") {
                error = "--sound is on or off, not '" + v + "'";
                return ParseResult::Error;
            }
            out.sound = v == "on";
        } else if (a == "--scene") {
            if (!value(v)) return ParseResult::Error;
            if (!findStartScene(v)) {
                error = "unknown scene '" + v + "' (known: " + startSceneNames() + ")";
                return ParseResult::Error;
            }
            out.scene = v;
        } else if (a == "--stage") {
            if (!value(v)) return ParseResult::Error;
            int n = 0;
            // positiveInt refuses zero, so "0" is matched as text first and n keeps its initial 0.
            // Other spellings of zero, such as "00", are refused.
            bool number = v == "0" || positiveInt(v, n);
            if (!number || n >= kRunnerStageCount) {
                error = "--stage wants a stage index 0.." + std::to_string(kRunnerStageCount - 1) + ", not '" + v + "'";
                return ParseResult::Error;
            }
            out.stage = n;
            stageGiven = true;
        } else {
            error = "unknown option '" + a + "'";
            return ParseResult::Error;
        }
    }
    // The numbered names are built from the --screenshot path, so without it there is nothing to
    // number.
    if (out.screenshotEvery > 0 && out.screenshot.empty()) {
        error = "--screenshot-every needs --screenshot FILE";
        return ParseResult::Error;
    }
    // stageGiven is needed because stage 0 is also the default: an explicit "--stage 0" with
    // another scene is still refused.
    if (stageGiven && out.scene != "runner-stage") {
        error = "--stage goes with --scene runner-stage";
        return ParseResult::Error;
    }
    // A headless run has no window to close, so it gets a limit unless --frames set one.
    if (out.headless && !framesGiven) out.frames = kDefaultHeadlessFrames;
    return ParseResult::Run;
}

std::string numberedPath(const std::string& path, unsigned long long frame) {
    char number[32];
    // Six digits is the least width, not a limit: 120 gives "-000120" and 1234567 gives
    // "-1234567". The buffer holds the longest 64-bit number with room to spare.
    std::snprintf(number, sizeof number, "-%06llu", frame);
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // The number goes before the extension, so "out/shot.png" at frame 120 becomes
    // "out/shot-000120.png". It goes at the end when there is no real extension: no dot, a dot in
    // a directory name as in "out.d/shot", or a name that starts with its only dot as in
    // "out/.png". Without a slash, npos + 1 wraps to 0, so the last test also covers a plain
    // ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

}  // namespace desktop
