/*
 * Starts the app in one of two ways and handles its moves to and from the background. launch opens
 * the key-value store first, then either hands over to launchRunner or sets up the boat game. That
 * setup fills the iTools switches and loads the start assets before the main menu scene is made.
 * The stored scene factory selects the path: an empty one means the boat game.
 */
#include "common/AppShell.h"

#include "app/Activity.h"
#include "app/StartAssets.h"
#include "race/GameScene.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Frames.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/KeyValueStore.h"
#include "app/iTools.h"

namespace {
// The line number the missing-method message has always carried.
constexpr int kMethodInfoLine = 150;
}  // namespace

AppShell::~AppShell() {
    engine::KeyValueStore::shared().flush();
    engine::AudioEngine::shared().end();
}

bool AppShell::launchRunner() {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(kRunnerWidth, kRunnerHeight);
    director.setAnimationInterval(1.0 / engine::kFrameRate);
    // The factory is called after the design size is set, so a scene that reads the size while
    // being built sees 800 x 480.
    engine::Scene* first = runnerFirstScene_();
    if (!first) {
        engine::logLine("app: the runner's first scene could not be made");
        return false;
    }
    director.runWithScene(first);
    return true;
}

bool AppShell::launch() {
    engine::KeyValueStore::shared().open(engine::FileUtils::shared().writablePath());
    if (runnerFirstScene_) return launchRunner();
    engine::Director& director = engine::Director::shared();
    // The platform has already handed the director its window size.
    director.setDesignResolution(540, 960);
    Shop::readFromRMS_isBuy(0);
    // Language::Other leaves isEnglish at the value it already had.
    switch (director.getLanguage()) {
        case engine::Language::Chinese: iTools::isEnglish = 0; break;
        case engine::Language::English: iTools::isEnglish = 1; break;
        case engine::Language::Other: break;
    }
    loadStartAssets();
    // One answer from the host drives both the sound and the music switch; if the host gives none,
    // both start at 0.
    unsigned char sound = jGameStart() ? 1 : 0;
    iTools::isSound0 = sound;
    iTools::isMusic2 = sound;
    director.setAnimationInterval(1.0 / engine::kFrameRate);
    director.runWithScene(MainMenuScene::scene());
    return true;
}

void AppShell::enterBackground() {
    engine::Director::shared().stopAnimation();
    engine::KeyValueStore::shared().flush();
    engine::AudioEngine::shared().pauseBackgroundMusic();
}

void AppShell::enterForeground() {
    engine::Director::shared().startAnimation();
    GameScene::pauseOnReturn();
    engine::AudioEngine::shared().resumeBackgroundMusic();
}

bool AppShell::jGameStart() {
    std::optional<bool> answer = Activity::current().gameStart();
    if (!answer) {
        engine::logLine("%s %d: error to get methodInfo", __FILE__, kMethodInfoLine);
        return false;
    }
    return *answer;
}
