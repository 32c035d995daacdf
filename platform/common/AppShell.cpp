#include "AppShell.h"

#include "Activity.h"
#include "race/GameScene.h"
#include "frontend/MainMenuScene.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Frames.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/KeyValueStore.h"
#include "app/iTools.h"

namespace {

enum class AssetKind { AnimationSet, FrameList };
struct StartAsset {
    AssetKind kind;
    const char* file;
};

// The menus', the garage's and the loading screen's assets, in load order.
constexpr StartAsset kStartAssets[] = {
    {AssetKind::AnimationSet, "fengmian0.xml"},      {AssetKind::FrameList, "fengmian.plist"},
    {AssetKind::FrameList, "zhujiao.plist"},         {AssetKind::AnimationSet, "bramvelzuzhuang0.xml"},
    {AssetKind::AnimationSet, "renwudonghua0.xml"},  {AssetKind::AnimationSet, "bramvelxuanze0.xml"},
    {AssetKind::AnimationSet, "gonggong.xml"},       {AssetKind::AnimationSet, "chengjiutiao0.xml"},
    {AssetKind::FrameList, "bramvelchengjiu.plist"}, {AssetKind::FrameList, "feng.plist"},
    {AssetKind::AnimationSet, "loding0.xml"},        {AssetKind::AnimationSet, "shou.xml"},
    {AssetKind::FrameList, "bramvelshop.plist"},     {AssetKind::AnimationSet, "shangdian.xml"},
};

// The line number the missing-method message has always carried.
constexpr int kMethodInfoLine = 150;

}  // namespace

void AppShell::loadStartAssets() {
    for (const StartAsset& a : kStartAssets) {
        if (a.kind == AssetKind::AnimationSet)
            engine::AnimationSetLoader::shared().loadSet(a.file);
        else
            engine::SpriteFrameCache::shared().addFramesFromFile(a.file);
    }
}

AppShell::~AppShell() {
    engine::KeyValueStore::shared().flush();
    engine::AudioEngine::shared().end();
}

bool AppShell::launchRunner() {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(kRunnerWidth, kRunnerHeight);
    director.setAnimationInterval(1.0 / engine::kFrameRate);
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
    switch (director.getLanguage()) {
        case engine::Language::Chinese: iTools::isEnglish = 0; break;
        case engine::Language::English: iTools::isEnglish = 1; break;
        case engine::Language::Other: break;
    }
    loadStartAssets();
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
    if (GameScene::isDIanhua && GameScene::teacheIsOver && GameScene::gameLayer) GameScene::gameLayer->callbackPause();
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
