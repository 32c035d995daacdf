// EngineFixture: a clean engine for each test: no scene, no actions, no
// schedules, no posted work, no input registrations or touches down, the
// boat game's screen (540 x 960, Chinese, 60 frames a second), the default
// random states (game and particles), a fresh recording audio back end at
// full volume with nothing recorded, an empty key-value store in memory
// (FreshStore.h), quiet logging with the lines kept for assertions and no
// once-a-run line said yet, and the asset search paths of the game (real
// assets first, generated stand-ins second) with no name missing yet.
// Tear-down puts the screen and the audio back the same way, for tests of
// other fixtures that run next in the same process.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs n frames of the director.
    void tick(int n = 1);
    // A new empty scene made the running one.
    engine::Scene* runEmptyScene();
    bool logged(const std::string& fragment) const;
    // A fresh data directory for this test, made the app's writable path;
    // removed at tear-down.
    std::filesystem::path useTempDataDir(const std::string& prefix);

    std::vector<std::string> logLines;

private:
    std::filesystem::path tempDataDir_;
};
