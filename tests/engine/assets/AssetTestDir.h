// A fixture for asset tests: a fresh temporary directory as the only search
// path, empty caches, the missing-name set and the once-a-run lines
// cleared, and the log captured.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/Animation.h"
#include "assets/BitmapFont.h"
#include "assets/SpriteFrame.h"
#include "assets/StandIns.h"
#include "base/Log.h"
#include "base/LogOnce.h"
#include "base/Ref.h"
#include "core/FileUtils.h"

namespace engine::testing {

class AssetTestDir : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FileUtils::shared().searchPaths();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("asset-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FileUtils::shared().setSearchPaths({dir_.string()});
        resetAll();
        setLogEcho(false);
        setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        setLogEcho(true);
        resetAll();
        AutoreleasePool::shared().drain();
        FileUtils::shared().setSearchPaths(saved_);
        std::filesystem::remove_all(dir_);
    }
    static void resetAll() {
        SpriteFrameCache::shared().clear();
        AnimationCache::shared().clear();
        BitmapFont::clearCache();
        StandIns::clear();
        FileUtils::shared().clearMissing();
        forgetSaidOnce();
    }
    // Writes a file under the test directory (parents created).
    std::string write(const std::string& name, const std::string& text) const {
        auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Log lines containing `part`.
    int logged(const std::string& part) const {
        int n = 0;
        for (const auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }
    std::string logText() const {
        std::string all;
        for (const auto& l : log_) all += l + "\n";
        return all;
    }

    std::filesystem::path dir_;
    std::vector<std::string> log_;
    std::vector<std::string> saved_;
};

// A property list around a dict body.
inline std::string plistDoc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

}  // namespace engine::testing
