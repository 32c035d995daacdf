// Index: options / intended covers / shots / the fixture / main.
#include "GallerySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "Screenshot.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "scene/Scene.h"

namespace gallery {
namespace {

// [SECTION] Options

enum class LayoutMode { Count, Report, Enforce };

std::string outDir = "gallery";
LayoutMode layoutMode = LayoutMode::Count;
size_t findingsSeen = 0;

// [SECTION] Intended covers

constexpr float kHiddenByOverlay = 0.9f;

// Pictures that cover words on purpose, and why: each is an overlay over
// the screen behind it, so the words it covers are that screen's, not the
// overlay's own.
struct IntendedCover {
    const char* cover;
    const char* reason;
};
constexpr IntendedCover kIntendedCovers[] = {
    {"a fill rgba(0, 0, 0, 200)", "the pause, the revive offer and the game over dim the race behind their boards"},
    {"choose.tmx tile 1", "the runner's stage choice comes in over the cover and switches its buttons off"},
    {"signBackground1.png", "the runner's sign-in board comes in over the cover and switches its buttons off"},
    {"pauseBoard.png", "the runner's pause board lies over the stage's pads while the stage waits"},
    {"passBoard.png", "the runner's end board slides in over the stage's HUD, whose buttons no longer matter"},
    {"box.png", "the runner's treasure box opens over the shop's rows, which take no presses meanwhile"},
    {"boxBoard.png", "the runner's reward board lies over the shop's rows until it is confirmed"},
    // The pet flies behind the hero: every jewel its magnet draws crosses the hero on the way.
    {"coin1.png", "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
    {"coin2.png", "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
    {"coin3.png", "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
};

// A table's name matches a finding's node named bare or in quotes.
bool matches(const char* name, const std::string& node) {
    return *name && (node == name || node == "\"" + std::string(name) + "\"");
}

}  // namespace

bool intended(const LayoutFinding& f) {
    if (f.kind != LayoutFinding::Kind::Covered) return false;
    for (const IntendedCover& c : kIntendedCovers)
        if (matches(c.cover, f.other)) return true;
    return false;
}

// [SECTION] Shots

std::vector<LayoutFinding> layoutFindings(const std::string& moment) {
    std::vector<LayoutFinding> all = checkLayout(engine::Director::shared().getRunningScene(), moment), kept;
    // A word an intended overlay hides belongs to the screen behind it:
    // whatever else lies on it is not seen either.
    auto behindOverlay = [&](const LayoutFinding& f) {
        return f.kind == LayoutFinding::Kind::Covered &&
               std::any_of(all.begin(), all.end(), [&](const LayoutFinding& o) {
                   return o.word == f.word && o.wordBox == f.wordBox && intended(o) && o.share >= kHiddenByOverlay;
               });
    };
    for (auto& f : all)
        if (!intended(f) && !behindOverlay(f)) kept.push_back(f);
    return kept;
}

engine::Node* runningLayer() {
    engine::Scene* s = engine::Director::shared().getRunningScene();
    return s && s->getChildrenCount() ? s->getChildren()[0] : nullptr;
}

void shoot(const std::string& moment) {
    std::filesystem::create_directories(outDir);
    EXPECT_TRUE(saveScreenshot((std::filesystem::path(outDir) / (moment + ".png")).string())) << moment;
    for (const LayoutFinding& f : layoutFindings(moment)) {
        ++findingsSeen;
        if (layoutMode == LayoutMode::Report) std::printf("layout: %s\n", describe(f).c_str());
        if (layoutMode == LayoutMode::Enforce) ADD_FAILURE() << describe(f);
    }
}

}  // namespace gallery

// [SECTION] The fixture

void GalleryFixture::SetUp() {
    EngineFixture::SetUp();
    useTempDataDir("gallery");
    engine::AudioEngine::shared().setBackend(nullptr);
}

void GalleryFixture::TearDown() {
    EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{}) << "missing on the way";
    EngineFixture::TearDown();
}

void GalleryFixture::open(engine::Scene* scene, int frames) {
    ASSERT_NE(scene, nullptr);
    engine::Director::shared().runWithScene(scene);
    tick(frames);
}

// [SECTION] Main

int main(int argc, char** argv) {
    using gallery::LayoutMode;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) gallery::outDir = argv[++i];
        else if (std::strcmp(argv[i], "--layout-report") == 0) gallery::layoutMode = LayoutMode::Report;
        else if (std::strcmp(argv[i], "--layout") == 0) gallery::layoutMode = LayoutMode::Enforce;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::printf("layout: %zu finding(s) over the gallery's moments\n", gallery::findingsSeen);
    return result;
}
