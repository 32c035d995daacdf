// A fixture for the display-node tests: a clean engine (EngineFixture) plus a
// fresh temporary directory as the only asset search path, with the asset
// caches, the missing-name set, the glyph reports and the particle generator
// reset.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "assets/BitmapFont.h"
#include "assets/SpriteFrame.h"
#include "assets/StandIns.h"
#include "base/LogOnce.h"
#include "core/FileUtils.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelBMFont.h"
#include "scene/ParticleSystem.h"

class DisplayTestDir : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = engine::FileUtils::shared().searchPaths();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("display-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::shared().setSearchPaths({dir_.string()});
        resetCaches();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        resetCaches();
        engine::FileUtils::shared().setSearchPaths(saved_);
        std::filesystem::remove_all(dir_);
    }
    static void resetCaches() {
        engine::SpriteFrameCache::shared().clear();
        engine::BitmapFont::clearCache();
        engine::StandIns::clear();
        engine::FileUtils::shared().clearMissing();
        engine::forgetSaidOnce();
        engine::ParticleSystem::random().setState(engine::Random48::kDefaultState);
    }
    void write(const std::string& name, const std::string& bytes) const {
        auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The header of a PNG of the given size: enough for the frame cache.
    void writePng(const std::string& name, unsigned w, unsigned h) const {
        std::string b("\x89PNG\r\n\x1a\n", 8);
        b += std::string("\0\0\0\x0dIHDR", 8);
        for (unsigned v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
        b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
        write(name, b);
    }
    int loggedCount(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logLines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};
