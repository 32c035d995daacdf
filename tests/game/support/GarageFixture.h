// GarageFixture: a clean engine plus a fresh player for the garage screens
// (default progress in a temporary data directory, the recording audio back
// end, sound effects on, boat 0, the tutorial over, the start-up assets
// loaded), and what the garage tests read back: the record on disk, the
// sounds played, the screen the director runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "EngineFixture.h"
#include "RecordFile.h"
#include "app/Shop.h"
#include "app/StartAssets.h"
#include "app/iTools.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "garage/HeroType.h"
#include "race/GameScene.h"
#include "scene/Scene.h"

class GarageFixture : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("garage");
        Shop::resetProgressToDefaults();
        iTools::isSound0 = 1;
        HeroType::heroType = 0;
        GameScene::teacheIsOver = 1;
        loadStartAssets();
    }
    void TearDown() override {
        HeroType::heroType = 0;
        EngineFixture::TearDown();
    }

    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::shared().recording(); }
    bool recordExists() const { return std::filesystem::exists(dataDir / "good_rms"); }
    // The record on disk as ints (empty when there is none).
    std::vector<int32_t> recordOnDisk() const { return readRecordFile(dataDir / "good_rms"); }
    // The layer the running scene holds once a transition is over.
    engine::Node* runningLayer() const {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        return s && s->getChildrenCount() ? s->getChildren()[0] : nullptr;
    }
};
