// The launcher's command line: arguments one a line, the first byte telling
// whether a display exists. Whatever they are, a run the parser allows must
// be one the launcher can make (it ends when headless, a stage only with
// runner-stage, a known scene, every-N shots with a file), and a refusal
// must say why.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "desktop/LaunchOptions.h"
#include "desktop/StartScenes.h"
#include "runner/RunnerState.h"

namespace {
std::vector<std::string> argumentsOf(const std::string& text) {
    std::vector<std::string> args;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

void checkRun(const desktop::LaunchOptions& o) {
    if (o.frames < 0 || o.screenshotEvery < 0) fuzz::fail("a negative count was kept");
    if (o.headless && o.frames == 0) fuzz::fail("a headless run without an end");
    if (o.noDraw && !o.headless) fuzz::fail("an undrawn run with a window");
    if (o.screenshotEvery > 0 && o.screenshot.empty()) fuzz::fail("shots every N frames without a file");
    if (o.stage < 0 || o.stage >= kRunnerStageCount) fuzz::fail("a stage out of range was kept");
    if (o.stage != 0 && o.scene != "runner-stage") fuzz::fail("a stage without runner-stage");
    if (!o.scene.empty() && !desktop::findStartScene(o.scene)) fuzz::fail("an unknown scene was kept");
    if (!o.screenshot.empty() && desktop::numberedPath(o.screenshot, 120).find("-000120") == std::string::npos)
        fuzz::fail("a numbered shot's name lost its number");
    desktop::startKindOf(o);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool hasDisplay = data[0] & 1;
    desktop::LaunchOptions options;
    std::string error;
    switch (desktop::parseOptions(argumentsOf(fuzz::text(data + 1, size - 1)), hasDisplay, options, error)) {
        case desktop::ParseResult::Run: checkRun(options); break;
        case desktop::ParseResult::Error:
            if (error.empty()) fuzz::fail("a refused command line without a reason");
            break;
        case desktop::ParseResult::Help: break;
    }
    return 0;
}
