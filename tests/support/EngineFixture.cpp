/*
 * Gives each test the shared engine in a known state and puts it back afterwards. SetUp resets the
 * director, input, random generator and store, sends log lines to the fixture's own list and
 * installs the asset paths; TearDown undoes what could reach the next test. The director,
 * dispatchers, file utilities and store are process-wide singletons, so state left in them would
 * otherwise carry over.
 */
#include "EngineFixture.h"

#include "FreshStore.h"

#include <cstdlib>
#include <unistd.h>

#include "assets/StandIns.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "base/Random.h"
#include "core/Director.h"
#include "core/Input.h"
#include "core/TouchDispatcher.h"
#include "scene/Scene.h"

namespace {
void resetInput() {
    engine::TouchDispatcher::shared().reset();
    engine::InputDispatcher::shared().reset();
}
}  // namespace

// Tests draw and play headless wherever they run, and leak reports are off:
// the font and video libraries keep their caches until exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
namespace {
// Runs during static initialisation, before main, so the variables are in place before a test can
// start SDL. The last argument 0 keeps a driver already chosen in the environment.
const bool headlessDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

void EngineFixture::SetUp() {
    engine::Director::shared().reset();
    resetInput();
    engine::gameRandom().setState(engine::Random48::kDefaultState);
    engine::setLogEcho(false);
    // The sink captures this fixture, so TearDown must clear it before the object dies.
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    engine::FileUtils::shared().clearMissing();
    freshStore();
}

void EngineFixture::TearDown() {
    engine::Director::shared().reset();
    // Detaches the store from its file before the directory holding that file is deleted.
    freshStore();
    if (!tempDataDir_.empty()) std::filesystem::remove_all(tempDataDir_);
    resetInput();
    engine::setLogSink(nullptr);
    engine::setLogEcho(true);
}

void EngineFixture::tick(int n) {
    for (int i = 0; i < n; ++i) engine::Director::shared().tick();
}

engine::Scene* EngineFixture::runEmptyScene() {
    engine::Scene* s = engine::Scene::create();
    engine::Director::shared().runWithScene(s);
    return s;
}

bool EngineFixture::logged(const std::string& fragment) const {
    for (const auto& l : logLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

std::filesystem::path EngineFixture::useTempDataDir(const std::string& prefix) {
    // The process id keeps test processes running in parallel apart.
    tempDataDir_ = std::filesystem::temp_directory_path() /
                   (prefix + "-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(tempDataDir_);
    std::filesystem::create_directories(tempDataDir_);
    engine::FileUtils::shared().setWritablePath(tempDataDir_.string());
    return tempDataDir_;
}
