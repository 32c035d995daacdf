// Index: options / intended covers / shots / the fixture / main.
#include "GallerySupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "RecordingCanvas.h"
#include "Screenshot.h"
#include "assets/TiledMap.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "race/GameOverLayer.h"
#include "race/GameScene.h"
#include "race/PauseLayer.h"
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

// The race's dimmers: the pause board's, the revive offer's and the game
// over's two curtains (all of one colour, as other fills may be).
bool isRaceDimmer(const engine::Node& n) {
    const engine::Node* parent = n.getParent();
    if (auto* pause = dynamic_cast<const PauseLayer*>(parent)) return &n == pause->dim;
    if (auto* over = dynamic_cast<const GameOverLayer*>(parent)) return &n == over->topCurtain || &n == over->bottomCurtain;
    return GameScene::gameLayer && &n == GameScene::gameLayer->reviveDim;
}

// A tile of the runner's stage map, whatever its tiles are.
bool isStageMapTile(const engine::Node& n) {
    const engine::Node* layer = n.getParent();
    auto* map = layer ? dynamic_cast<const engine::TiledMap*>(layer->getParent()) : nullptr;
    if (!map) return false;
    const std::string& file = map->fileName();
    const std::string name = "choose.tmx";
    return file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0;
}

// What covers words on purpose, and why: each is an overlay over the screen
// behind it, so the words it covers are that screen's, not the overlay's
// own. A cover is a node: one the test tells by what it is, or any node
// drawing the named picture.
struct IntendedCover {
    const char* cover;                      // a picture, or what the node is
    bool (*isCover)(const engine::Node&);   // the node; nullptr: any drawing the picture `cover`
    const char* reason;
};
constexpr IntendedCover kIntendedCovers[] = {
    {"the race's dimmers", isRaceDimmer,
     "the pause, the revive offer and the game over dim the race behind their boards"},
    {"the runner's stage map", isStageMapTile,
     "the runner's stage choice comes in over the cover and switches its buttons off"},
    {"signBackground1.png", nullptr, "the runner's sign-in board comes in over the cover and switches its buttons off"},
    {"pauseBoard.png", nullptr, "the runner's pause board lies over the stage's pads while the stage waits"},
    {"passBoard.png", nullptr,
     "the runner's end board slides in over the stage's HUD to show the result; the HUD's buttons beneath still "
     "take taps (a Shield tap with none in stock still gives 5 shields, as the game means it to)"},
    {"box.png", nullptr, "the runner's treasure box opens over the shop's rows, which take no presses meanwhile"},
    {"boxBoard.png", nullptr, "the runner's reward board lies over the shop's rows until it is confirmed"},
    // The pet flies behind the hero: every jewel its magnet draws crosses the hero on the way.
    {"coin1.png", nullptr, "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
    {"coin2.png", nullptr, "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
    {"coin3.png", nullptr, "the runner's pet's magnet coins cross the hero in their 0.3 s flight to the pet"},
};

bool covers(const IntendedCover& c, const LayoutFinding& f) {
    if (c.isCover) return f.otherNode && c.isCover(*f.otherNode);
    return f.other == "\"" + std::string(c.cover) + "\"";
}

}  // namespace

const WordTable& standInWords() {
    static const WordTable table = readWordTable(std::string(BOATRACE_STANDIN_DIR) + "/wordboxes.txt");
    return table;
}

bool intended(const LayoutFinding& f) {
    if (f.kind != LayoutFinding::Kind::Covered) return false;
    return std::any_of(std::begin(kIntendedCovers), std::end(kIntendedCovers),
                       [&](const IntendedCover& c) { return covers(c, f); });
}

// [SECTION] Shots

std::vector<LayoutFinding> layoutFindings(const DrawnFrame& frame, const std::string& moment) {
    std::vector<LayoutFinding> all = checkLayout(frame, standInWords(), moment), kept;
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
    RecordingCanvas recording;
    FrameWatcher watcher{recording, {}, {}};
    EXPECT_TRUE(saveScreenshot((std::filesystem::path(outDir) / (moment + ".png")).string(), &watcher)) << moment;
    const DrawnFrame frame{recording.calls, watcher.designToOutput, watcher.clear,
                           engine::Director::shared().getWinSize()};
    for (const LayoutFinding& f : layoutFindings(frame, moment)) {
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
