// The race scene's build: its tree, the race assets loaded once per process,
// the music choice, the failure paths, and a whole build that misses no
// asset.
#include <set>

#include "race/GameOverLayer.h"
#include "race/PauseLayer.h"
#include "RaceFixture.h"

using Kind = engine::RecordingAudioBackend::Kind;

using RaceScene = RaceFixture;

TEST_F(RaceScene, TreeHoldsRaceLayerUnderHudAndHiddenOverlaysAboveIt) {
    engine::Scene* scene = MainScene::scene();
    ASSERT_NE(scene, nullptr);
    const auto& kids = scene->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    // Drawing order: z first, then insertion (HUD before the overlays).
    EXPECT_EQ(kids[0], GameScene::gameLayer);
    EXPECT_EQ(kids[0]->getZOrder(), 1);
    EXPECT_EQ(kids[0]->getTag(), 11);
    EXPECT_TRUE(kids[0]->isVisible());
    EXPECT_EQ(kids[1], GameScene::uiLayer);
    EXPECT_EQ(kids[1]->getZOrder(), 2);
    EXPECT_EQ(kids[1]->getTag(), -1);
    EXPECT_TRUE(kids[1]->isVisible());
    EXPECT_NE(dynamic_cast<PauseLayer*>(kids[2]), nullptr);
    EXPECT_EQ(kids[2]->getZOrder(), 2);
    EXPECT_EQ(kids[2]->getTag(), 10);
    EXPECT_FALSE(kids[2]->isVisible());
    EXPECT_NE(dynamic_cast<GameOverLayer*>(kids[3]), nullptr);
    EXPECT_EQ(kids[3]->getZOrder(), 2);
    EXPECT_EQ(kids[3]->getTag(), 12);
    EXPECT_FALSE(kids[3]->isVisible());

    // The race layer's water tiles, stacked up the screen behind everything.
    GameScene* race = GameScene::gameLayer;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tile = race->waterTiles[i];
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getParent(), race);
        EXPECT_EQ(tile->getZOrder(), -1);
        EXPECT_EQ(tile->frameName(), "water-wave_01.png");
        EXPECT_EQ(tile->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_EQ(tile->getPosition(), engine::Vec2(270, 960.0f * static_cast<float>(i)));
        // wide enough for the race layer's shift of up to 50 either way
        EXPECT_GE(tile->getContentSize().width, 640.0f);
        EXPECT_EQ(tile->getContentSize().height, 960.0f);
    }
    EXPECT_EQ(race->getChildByTag(1), GameScene::bird0);
}

TEST_F(RaceScene, RaceAssetsLoadOnTheFirstBuildOnly) {
    // With nothing to find, an attempted load shows up as a missing name.
    GameScene::yicijiazai = false;
    // The one search path is an empty directory, so a file looked up through it cannot be found
    // and its name is recorded.
    const auto dir = dataDir / "empty";
    std::filesystem::create_directories(dir);
    engine::FileUtils::shared().setSearchPaths({dir.string()});
    MainScene::scene();
    EXPECT_TRUE(GameScene::yicijiazai);
    // Held by reference and read again after clearMissing() below, so it has to be the live record
    // and not a snapshot.
    const auto& missing = engine::FileUtils::shared().missing();
    const std::vector<std::string> lists = {"level1.plist", "level22.plist", "xintu11.plist"};
    const std::vector<std::string> sets = {"chengjiutiao0.xml", "level00.xml", "tongfen0.xml", "xintua.xml",
                                           "xintu22.xml",       "texiao.xml",  "zidan0.xml",   "rentiao0.xml",
                                           "feiji0.xml",        "jiasu0.xml",  "shan0.xml"};
    // A frame list an earlier test loaded is not looked up again; sets are.
    for (const auto& name : lists)
        EXPECT_TRUE(missing.count(name) || engine::SpriteFrameCache::shared().isListLoaded(name)) << name;
    for (const auto& name : sets) EXPECT_EQ(missing.count(name), 1u) << name;

    engine::FileUtils::shared().clearMissing();
    // The flag is true by now although nothing was found: one attempt counts as loaded, and the
    // second build must not ask for any of these names.
    MainScene::scene();
    for (const auto& name : sets) EXPECT_EQ(missing.count(name), 0u) << name;
    for (const auto& name : lists) EXPECT_EQ(missing.count(name), 0u) << name;
    GameScene::yicijiazai = false;  // the sets never reached the caches
}

TEST_F(RaceScene, MusicOnPlaysTrackZeroOrOneLoopedNeverTwo) {
    std::set<int> seen;
    for (int build = 0; build < 16; ++build) {
        // Without this, calls from earlier builds would add up and the count of two below would
        // hold for the first pass alone.
        audio().clear();
        ASSERT_NE(MainScene::scene(), nullptr);
        const int id = GameScene::bgID;
        seen.insert(id);
        // Fatal because id is used as an index into kMusicTracks below.
        ASSERT_TRUE(id == 0 || id == 1) << id;
        const auto& calls = audio().calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].kind, Kind::PreloadMusic);
        EXPECT_EQ(calls[0].file, GameScene::kMusicTracks[id]);
        EXPECT_EQ(calls[1].kind, Kind::PlayMusic);
        EXPECT_EQ(calls[1].file, GameScene::kMusicTracks[id]);
        EXPECT_TRUE(calls[1].loop);
    }
    // Sixteen builds give both tracks room to turn up; a choice stuck on one track leaves a single
    // entry in the set and fails here.
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
    EXPECT_STREQ(GameScene::kMusicTracks[0], "Sound/bgmusic.mp3");
    EXPECT_STREQ(GameScene::kMusicTracks[1], "Sound/bgmusic1.mp3");
}

// A build with music off must leave bgID at the 1 set here and make no audio call, not even the
// preload.
TEST_F(RaceScene, MusicOffChoosesNoTrackAndKeepsTheLastChoice) {
    iTools::isMusic2 = 0;
    GameScene::bgID = 1;
    ASSERT_NE(MainScene::scene(), nullptr);
    EXPECT_EQ(GameScene::bgID, 1);
    EXPECT_TRUE(audio().calls().empty());
}

namespace {

// Each fault of the build, with what the caller gets back.
struct BuildFaultCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    MainScene::BuildFaults faults;
    // Whether the caller gets a scene at all; when false, the tags below are not looked at.
    bool scene;
    std::vector<int> tags;  // the scene's children, in drawing order
};

class RaceSceneFaults : public RaceFixture, public ::testing::WithParamInterface<BuildFaultCase> {};

}  // namespace

TEST_P(RaceSceneFaults, BuildStopsWhereTheEngineRefusesAndStartsNoMusic) {
    const BuildFaultCase& c = GetParam();
    MainScene::buildFaults = c.faults;
    engine::Scene* scene = MainScene::scene();
    ASSERT_EQ(scene != nullptr, c.scene);
    // This holds even when the fault strikes at the last overlay, so the music may start only
    // after the whole tree is built.
    EXPECT_TRUE(audio().calls().empty());
    if (!scene) return;
    std::vector<int> tags;
    for (engine::Node* n : scene->getChildren()) tags.push_back(n->getTag());
    EXPECT_EQ(tags, c.tags);
    // The race layer has z 1 and sorts before the HUD at z 2. The HUD therefore comes first
    // exactly when the race layer is absent, which is the case with the single tag -1.
    EXPECT_EQ(scene->getChildren()[0] == GameScene::uiLayer, c.tags.size() == 1);
    if (c.faults.noLayerInit) {
        EXPECT_EQ(GameScene::gameLayer, nullptr);
    }
    engine::Director::shared().runWithScene(scene);
    // At 60 ticks a second this is four seconds, enough to pass the countdown in a whole race.
    tick(240);  // a part-built scene runs without harm
}

// The three flags follow the build order: no scene, no race layer, no game-over overlay. In the
// last case tags 11, -1 and 10 are in place already and stay; just 12 is absent.
INSTANTIATE_TEST_SUITE_P(
    Faults, RaceSceneFaults,
    ::testing::Values(BuildFaultCase{"NoScene", {true, false, false}, false, {}},
                      BuildFaultCase{"NoRaceLayer", {false, true, false}, true, {-1}},
                      BuildFaultCase{"NoGameOverOverlay", {false, false, true}, true, {11, -1, 10}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RaceScene, BuildAndFirstSecondsOfARaceMissNoAsset) {
    ASSERT_NE(startRace(), nullptr);
    // Five seconds, so that pictures first needed during or after the countdown are asked for as
    // well.
    tick(300);
    EXPECT_TRUE(engine::FileUtils::shared().missing().empty())
        << ::testing::PrintToString(engine::FileUtils::shared().missing());
}
