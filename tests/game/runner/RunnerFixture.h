// RunnerFixture: a runner play scene in an 800 x 480 design, driven frame by
// frame; fixture chunk maps can be put first in the asset search path.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "Harness.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioBackend.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/KeyValueStore.h"
#include "runner/RunnerState.h"
#include "runner/VaskPayer.h"

class RunnerFixture : public EngineFixture {
protected:
    static constexpr int kCountdownFrames = 180;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Director::shared().setDesignResolution(800, 480);
        engine::Director::shared().setFrameSize(800, 480);
        engine::KeyValueStore::shared().setBool(kKeyIsGuide, false);
    }
    void TearDown() override {
        engine::Director::shared().reset();
        if (!mapDir_.empty()) std::filesystem::remove_all(mapDir_);
        EngineFixture::TearDown();
    }

    // Opens stage n and runs it; `pastCountdown` also runs the 3-s countdown.
    VaskPayer* openStage(int n, bool pastCountdown = true) {
        engine::Scene* scene = VaskPayer::GameScene(n);
        engine::Director::shared().runWithScene(scene);
        layer = static_cast<VaskPayer*>(scene->getChildByTag(VaskPayer::kTag));
        player = layer ? layer->player : nullptr;
        if (pastCountdown) tick(kCountdownFrames);
        return layer;
    }

    // Every chunk name of every list answers with this map text (put first in
    // the search path), or only `names` when given.
    void useChunkMap(const std::string& tmx, std::vector<std::string> names = {}) {
        if (mapDir_.empty()) {
            mapDir_ = std::filesystem::temp_directory_path() /
                      ("runner-maps-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(mapDir_);
            std::vector<std::string> paths = engine::FileUtils::shared().searchPaths();
            paths.insert(paths.begin(), mapDir_.string());
            engine::FileUtils::shared().setSearchPaths(paths);
        }
        if (names.empty()) names = allChunkNames();
        for (const std::string& name : names) std::ofstream(mapDir_ / name) << tmx;
    }

    static std::vector<std::string> allChunkNames() {
        std::vector<std::string> names;
        for (int i = 1; i <= 21; ++i) names.push_back("s_" + std::to_string(i) + ".tmx");
        for (int i = 1; i <= 22; ++i) names.push_back("a_" + std::to_string(i) + ".tmx");
        for (int i = 1; i <= 25; ++i) names.push_back(std::to_string(i) + ".tmx");
        return names;
    }

    // A chunk map from 15 rows of 25 cells (row 0 on top):
    //   G ground top   F fill (its depth below the ground picks its "rootY")
    //   L ledge "rootY" 20   R rock ("rootY" -1, "rootX" 0)   S spikes (no "rootX")
    //   r s rock or spikes over ground   1 2 3 jewels   x a jewel tile without
    //   properties   7 a jewel tile of "jewelType" 7   e enemy place over ground
    // `layers` are the tile layers written (others are absent).
    static std::string fixtureMap(const std::vector<std::string>& rows,
                                  const std::vector<std::string>& layers = {"root", "hinder", "jewel"},
                                  int columns = 25) {
        const char* tiles[] = {
            "rootY=0 rootX=-1", "rootY=32 rootX=-1", "rootY=64 rootX=-1", "rootY=96 rootX=-1", "rootY=128 rootX=-1",
            "rootY=20 rootX=-1", "rootY=-1 rootX=0", "rootY=-1", "jewelType=1", "jewelType=2", "jewelType=3", "",
            "jewelType=7",
        };
        std::string x = "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"" + std::to_string(columns) +
                        "\" height=\"" + std::to_string(rows.size()) +
                        "\" tilewidth=\"32\" tileheight=\"32\">\n<tileset firstgid=\"1\" tilewidth=\"32\" tileheight=\"32\">\n";
        for (int id = 0; id < 13; ++id) {
            x += "<tile id=\"" + std::to_string(id) + "\"><properties>";
            std::string props = tiles[id];
            size_t at = 0;
            while (at < props.size()) {
                size_t end = props.find(' ', at);
                if (end == std::string::npos) end = props.size();
                std::string kv = props.substr(at, end - at);
                size_t eq = kv.find('=');
                x += "<property name=\"" + kv.substr(0, eq) + "\" value=\"" + kv.substr(eq + 1) + "\"/>";
                at = end + 1;
            }
            x += "</properties><image width=\"32\" height=\"32\" source=\"runnerTileGround.png\"/></tile>\n";
        }
        x += "</tileset>\n";
        std::string objects;
        for (const std::string& layerName : layers) {
            std::string csv;
            for (size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < columns; ++c) {
                    char k = c < static_cast<int>(rows[r].size()) ? rows[r][c] : '.';
                    int id = 0;
                    bool top = k == 'G' || k == 'r' || k == 's' || k == 'e';
                    if (layerName == "root") {
                        if (top) id = 1;
                        if (k == 'F') {
                            int depth = 1;
                            while (depth <= static_cast<int>(r) && rows[r - depth][c] == 'F') ++depth;
                            id = 1 + (depth > 4 ? 4 : depth);
                        }
                    } else if (layerName == "hinder") {
                        if (k == 'L') id = 6;
                        if (k == 'R' || k == 'r') id = 7;
                        if (k == 'S' || k == 's') id = 8;
                    } else if (layerName == "jewel") {
                        if (k >= '1' && k <= '3') id = 9 + (k - '1');
                        if (k == 'x') id = 12;
                        if (k == '7') id = 13;
                    }
                    if (layerName == layers.front() && k == 'e')
                        objects += "<object x=\"" + std::to_string(c * 32) + "\" y=\"" + std::to_string((r + 1) * 32) + "\"/>\n";
                    csv += std::to_string(id);
                    if (r + 1 != rows.size() || c + 1 != columns) csv += ",";
                }
                csv += "\n";
            }
            x += "<layer name=\"" + layerName + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
                 std::to_string(rows.size()) + "\"><data encoding=\"csv\">\n" + csv + "</data></layer>\n";
        }
        x += "<objectgroup name=\"enemy\">\n" + objects + "</objectgroup>\n</map>\n";
        return x;
    }

    // Flat ground with its top in row 10 (surface y 128), and `extra` rows
    // 0..9 above it.
    static std::vector<std::string> groundRows(std::vector<std::string> above = {}) {
        std::vector<std::string> rows(10, std::string(25, '.'));
        for (size_t i = 0; i < above.size() && i < 10; ++i) rows[10 - above.size() + i] = above[i];
        rows.push_back(std::string(25, 'G'));
        for (int i = 0; i < 4; ++i) rows.push_back(std::string(25, 'F'));
        return rows;
    }

    // Ticks until `done` holds (checked after each frame); the frames run,
    // or -1 when it did not happen within `limit`.
    template <class F>
    int tickUntil(F done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (done()) return i;
        }
        return -1;
    }

    // The player has landed from its opening drop.
    void landPlayer() {
        ASSERT_GT(tickUntil([&] { return player->jumpCount == 0; }), 0);
        tick();
    }

    std::vector<std::string> effects() { return engine::AudioEngine::shared().recording()->effectsPlayed(); }
    void clearEffects() { engine::AudioEngine::shared().recording()->clear(); }

    VaskPayer* layer = nullptr;
    PlayerSprite* player = nullptr;

private:
    std::filesystem::path mapDir_;
};
