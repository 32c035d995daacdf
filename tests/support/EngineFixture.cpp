#include "EngineFixture.h"

#include "FreshStore.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "assets/StandIns.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "base/Log.h"
#include "base/LogOnce.h"
#include "base/Random.h"
#include "core/FileUtils.h"
#include "core/Director.h"
#include "core/Input.h"
#include "core/TouchDispatcher.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"

namespace {
// The boat game's screen, which the director starts with.
constexpr float kScreenWidth = 540, kScreenHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60;

void resetInput() {
    engine::TouchDispatcher::shared().reset();
    engine::InputDispatcher::shared().reset();
}

// A test that changed the screen and failed before changing it back must
// not hand its size or language to the next one.
void resetScreen() {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(kScreenWidth, kScreenHeight);
    director.setFrameSize(kScreenWidth, kScreenHeight);
    director.setLanguage(engine::Language::Chinese);
    director.setAnimationInterval(kFrameSeconds);
}

// A fresh recording back end at full volume, with nothing recorded: the
// sounds a test sees are its own.
void resetAudio() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.setBackend(nullptr);
    audio.setBackgroundMusicVolume(1.0f);
    audio.setEffectsVolume(1.0f);
    audio.recording()->clear();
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
    resetScreen();
    resetInput();
    resetAudio();
    engine::gameRandom().setState(engine::Random48::kDefaultState);
    engine::ParticleSystem::random().setState(engine::Random48::kDefaultState);
    engine::setLogEcho(false);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    engine::forgetSaidOnce();
    engine::StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
    engine::FileUtils::shared().clearMissing();
    freshStore();
}

void EngineFixture::TearDown() {
    engine::Director::shared().reset();
    freshStore();
    if (!tempDataDir_.empty()) std::filesystem::remove_all(tempDataDir_);
    resetInput();
    resetScreen();
    resetAudio();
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
    // A parameterised case's name holds '/': one directory, not a nested one
    // whose parent would stay behind.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    tempDataDir_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(tempDataDir_);
    std::filesystem::create_directories(tempDataDir_);
    engine::FileUtils::shared().setWritablePath(tempDataDir_.string());
    return tempDataDir_;
}
