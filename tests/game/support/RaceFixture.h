// RaceFixture: a clean engine plus a fresh player (default progress in a
// temporary data directory), the recording audio back end, sound and music
// on, the tutorial over, boat 0; and helpers that build and run the race
// scene, stand in a scripted activity (the stand-in is back after each
// test) and read the record back.
// OpenRaceFixture: the same with the race layer and boat at hand.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordFile.h"
#include "ScriptedActivity.h"
#include "race/GameScene.h"
#include "race/Hero.h"
#include "garage/HeroType.h"
#include "race/MainScene.h"
#include "app/Activity.h"
#include "app/Shop.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "app/iTools.h"
#include "scene/Scene.h"

class RaceFixture : public EngineFixture {
protected:
    std::filesystem::path dataDir;

    void SetUp() override {
        EngineFixture::SetUp();
        dataDir = useTempDataDir("race");
        Shop::resetProgressToDefaults();
        iTools::isSound0 = 1;
        iTools::isMusic2 = 1;
        HeroType::heroType = 0;
        GameScene::teacheIsOver = 1;
        GameScene::isDIanhua = 0;
        MainScene::buildFaults = MainScene::BuildFaults();
        // What start-up loads and the race uses (boat frames, fallback frame).
        engine::SpriteFrameCache::shared().addFramesFromFile("zhujiao.plist");
        engine::AnimationSetLoader::shared().loadSet("gonggong.xml");
        // Another test may have emptied the caches after a race loaded them.
        if (!engine::SpriteFrameCache::shared().isListLoaded("level1.plist")) GameScene::yicijiazai = false;
    }
    void TearDown() override {
        MainScene::buildFaults = MainScene::BuildFaults();
        Activity::setCurrent(nullptr);  // a scripted one keeps counting otherwise
        EngineFixture::TearDown();
    }

    // Builds the race scene and makes it the running one.
    GameScene* startRace() {
        engine::Scene* scene = MainScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::shared().runWithScene(scene);
        return GameScene::gameLayer;
    }

    // Builds a race and runs it until its start countdown has ended.
    GameScene* startRunningRace() {
        GameScene* race = startRace();
        for (int f = 0; f < 400 && race && GameScene::isDIanhua == 0; ++f) tick();
        return race;
    }

    // Makes a scripted activity the current one; the pointer stays valid
    // until the current activity is replaced.
    static ScriptedActivity* useScriptedActivity() {
        auto scripted = std::make_unique<ScriptedActivity>();
        ScriptedActivity* activity = scripted.get();
        Activity::setCurrent(std::move(scripted));
        return activity;
    }

    // The record slot that holds a progress static, or -1.
    static int slotOf(const int& value) { return recordSlotOf(value); }

    engine::RecordingAudioBackend& audio() { return *engine::AudioEngine::shared().recording(); }

    // The record on disk as ints (empty when there is none).
    std::vector<int32_t> recordOnDisk() const { return readRecordFile(dataDir / "good_rms"); }

    // True when the record on disk holds value in slot.
    bool recordHolds(int slot, int value) const {
        const std::vector<int32_t> rec = recordOnDisk();
        return slot >= 0 && slot < static_cast<int>(rec.size()) && rec[static_cast<size_t>(slot)] == value;
    }

    // The running scene's first child as a Screen, or null.
    template <class Screen>
    static Screen* runningScreen() {
        engine::Scene* s = engine::Director::shared().getRunningScene();
        if (!s || s->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<Screen*>(s->getChildren()[0]);
    }
};

// A race whose layer and boat the suite keeps. The open calls fail fatally
// when the race does not come up; a caller with more to do checks
// HasFatalFailure() after them.
class OpenRaceFixture : public RaceFixture {
protected:
    GameScene* race = nullptr;
    Hero* boat = nullptr;

    // Builds the race and makes it the running scene.
    void openRace() {
        race = startRace();
        ASSERT_NE(race, nullptr);
        boat = GameScene::bird0;
    }
    // Builds the race and runs it until its start countdown has ended.
    void openRunningRace() {
        race = startRunningRace();
        ASSERT_NE(race, nullptr);
        boat = GameScene::bird0;
        ASSERT_EQ(GameScene::isDIanhua, 1) << "the countdown ended";
    }
};
