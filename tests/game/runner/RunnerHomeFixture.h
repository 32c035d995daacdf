// RunnerHomeFixture: the runner's title scene as a player meets it: the
// runner's 800 x 480 layout, an empty key-value store, a scripted host
// class, the recording audio back end and a fixed local day of the year.
#pragma once
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "Harness.h"
#include "ScriptedHostSdk.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/KeyValueStore.h"
#include "runner/GameBigScene.h"
#include "runner/GameTimeSign.h"
#include "runner/HostSdk.h"

class RunnerHomeFixture : public EngineFixture {
protected:
    static constexpr const char* kClick = "menu.mp3";
    static constexpr int kToday = 100;

    ScriptedHostSdk* host = nullptr;
    engine::RecordingAudioBackend* audio = nullptr;
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    GameBigScene* home = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Director& director = engine::Director::shared();
        director.setDesignResolution(800, 480);
        director.setFrameSize(800, 480);
        auto scripted = std::make_unique<ScriptedHostSdk>();
        host = scripted.get();
        HostSdk::setCurrent(std::move(scripted));
        audio = engine::AudioEngine::shared().recording();
        setToday(kToday);
    }

    void TearDown() override {
        GameTimeSign::setDaySource(nullptr);
        HostSdk::setCurrent(nullptr);
        EngineFixture::TearDown();
    }

    static void setToday(int day) {
        GameTimeSign::setDaySource([day] { return day; });
    }

    // A new title scene, running, its first frame done.
    GameBigScene* openHome() {
        home = GameBigScene::create();
        EXPECT_NE(home, nullptr);
        engine::Director::shared().runWithScene(home);
        tick();
        return home;
    }

    int effectCount(const std::string& file) const {
        int n = 0;
        for (const std::string& played : audio->effectsPlayed()) n += played == file;
        return n;
    }
    int clicks() const { return effectCount(kClick); }

    // Lines logged since `from` (an index into logLines), but for reports of
    // missing assets (another test checks that none is missing).
    std::vector<std::string> linesSince(size_t from) const {
        std::vector<std::string> lines;
        for (size_t i = from; i < logLines.size(); ++i)
            if (logLines[i].rfind("missing asset:", 0) != 0) lines.push_back(logLines[i]);
        return lines;
    }
};
