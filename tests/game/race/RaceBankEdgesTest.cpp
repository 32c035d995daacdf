// The bank scenery as the player sees it while racing: in mountain and beach
// races, run frame by frame while a held tilt steers the boat from edge lane
// to edge lane and back (the race layer shifting up to 50 points either
// way), land shows at both screen edges in every frame and the lanes stay
// the water they are without the banks.
//
// Each frame is drawn twice, with the bank pictures and without them, so
// what differs is what the banks show, whatever stands on or over them.
// Water flows come one band in fifteen on a side, so their cases first run
// the race on until one has just been laid above the screen.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "RaceFixture.h"
#include "Screenshot.h"
#include "race/Crow.h"

namespace {

constexpr int kScreenW = 540, kScreenH = 960;
constexpr int kLaneLeft = 69, kLaneRight = 471;  // the boat's reach, on the race layer
// Points in from each screen edge: a bank's stream and its shore may fill
// the first 30 or so where the layer's shift brings them to the edge.
constexpr int kEdgeStrip = 40;
constexpr int kCrossings = 6;                    // edge lane to edge lane
constexpr int kHoldFrames = 6;                   // at each edge lane, before turning
constexpr int kFlowSearchFrames = 20000;
// Half the screen's rows at the least: the HUD and the arrow buttons hide
// the banks at some heights.
constexpr int kMinLandRows = kScreenH / 2;

bool isBankPicture(const Crow* c) {
    const engine::SpriteFrame* f = c->displayFrame();
    if (!f) return false;
    const std::string& n = f->name();
    return n.rfind("mountain", 0) == 0 || n.rfind("beach", 0) == 0 || n.rfind("liushui", 0) == 0;
}

bool sameColour(engine::Color4 a, engine::Color4 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Land, as opposed to the water of the river or of a bank's stream.
bool landColour(engine::Color4 c) { return c.b < std::max(c.r, c.g); }

struct FrameFigures {
    int leftRows = 0, rightRows = 0;  // rows whose edge strip shows bank land
    int laneChanged = 0;              // lane pixels the banks change
};

enum class Flow { kNone, kRight, kLeft };

struct EdgesCase {
    const char* name;
    int theme;  // 0 mountains, 1 beaches
    Flow flow;  // a water flow to wait for
};

// The race of a case's theme, running.
class BankEdges : public OpenRaceFixture, public ::testing::WithParamInterface<EdgesCase> {
protected:
    void SetUp() override {
        OpenRaceFixture::SetUp();
        openRunningRace();
        if (HasFatalFailure()) return;
        Hero::maxBlood = 1e9f;  // nothing met on the way ends the run
        boat->blood = boat->showBlood = 1e9f;
    }
    void TearDown() override {
        EXPECT_EQ(engine::FileUtils::shared().missing(), std::set<std::string>{});
        GameScene::levelID = 0;
        RaceFixture::TearDown();
    }

    // Ends the stage as its distance does and runs until the next stage's
    // scenery is in and its overlay gone.
    void nextStage() {
        const int stage = GameScene::levelID;
        race->stageStartScore = GameScene::score - GameScene::kStageDistance - 1;
        race->stageEndCount = GameScene::kStageEndFrames;
        for (int f = 0; f < 3000 && (GameScene::levelID == stage || race->stageOverlay); ++f) tick();
    }

    // Runs on until a water flow has just been laid on that side, above
    // the screen (the flows stand at x 590 on the right, -50 on the left);
    // the stage is held open meanwhile, so the race stays in the mountains.
    bool runToFreshFlow(Flow side) {
        const float x = side == Flow::kRight ? 590 : -50;
        for (int f = 0; f < kFlowSearchFrames; ++f) {
            race->stageStartScore = GameScene::score;
            tick();
            for (const Crow* c : race->crowArray)
                if (c->kind == Crow::kWaterFlow && c->getPositionX() == x && c->getPositionY() > kScreenH) return true;
        }
        return false;
    }

    // The frame as drawn, and what the banks change in it.
    FrameFigures measure() {
        const Picture with = captureScreen();
        std::vector<Crow*> banks;
        for (Crow* c : race->crowArray)
            if (c->isVisible() && isBankPicture(c)) banks.push_back(c);
        for (Crow* c : banks) c->setVisible(false);
        const Picture without = captureScreen();
        for (Crow* c : banks) c->setVisible(true);  // hidden ones are culled next frame

        FrameFigures out;
        const float shift = race->getPositionX();
        const int laneFrom = static_cast<int>(std::ceil(kLaneLeft + shift));
        const int laneTo = static_cast<int>(std::floor(kLaneRight + shift));
        auto land = [&](int x, int y) {
            return !sameColour(with.at(x, y), without.at(x, y)) && landColour(with.at(x, y));
        };
        for (int y = 0; y < with.height; ++y) {
            bool left = false, right = false;
            for (int x = 0; x < kEdgeStrip; ++x) {
                left = left || land(x, y);
                right = right || land(kScreenW - 1 - x, y);
            }
            out.leftRows += left;
            out.rightRows += right;
            for (int x = std::max(laneFrom, 0); x < std::min(laneTo, kScreenW); ++x)
                out.laneChanged += !sameColour(with.at(x, y), without.at(x, y));
        }
        return out;
    }

    // Steers from edge lane to edge lane by a held tilt, checking every
    // frame; returns the farthest shifts seen.
    std::pair<float, float> crossAndCheck(const char* name) {
        float lowest = 0, highest = 0;
        int frame = 0;
        for (int crossing = 0; crossing < kCrossings; ++crossing) {
            const bool rightward = crossing % 2 == 0;
            const int target = rightward ? 4 : 0;
            for (int held = 0; held < kHoldFrames && !HasFailure();) {
                harness::tilt(rightward ? 0.5 : -0.5, 0);
                ++frame;
                if (boat->lane == target && !boat->isMoving) ++held;
                const float shift = race->getPositionX();
                lowest = std::min(lowest, shift);
                highest = std::max(highest, shift);
                const FrameFigures f = measure();
                EXPECT_GE(f.leftRows, kMinLandRows) << name << ": no left bank, frame " << frame << " shift " << shift;
                EXPECT_GE(f.rightRows, kMinLandRows) << name << ": no right bank, frame " << frame << " shift " << shift;
                EXPECT_EQ(f.laneChanged, 0) << name << ": land on the lanes, frame " << frame << " shift " << shift;
            }
        }
        return {lowest, highest};
    }
};

}  // namespace

TEST_P(BankEdges, LandShowsAtBothEdgesAndTheLanesStayWaterInEveryFrame) {
    const EdgesCase& c = GetParam();
    if (c.theme == 1) nextStage();
    if (c.flow != Flow::kNone) {
        ASSERT_TRUE(runToFreshFlow(c.flow)) << "no water flow came";
    }
    ASSERT_EQ(GameScene::levelID % 3, c.theme);
    const auto [lowest, highest] = crossAndCheck(c.name);
    EXPECT_EQ(lowest, -50.0f) << "the walk reached lane 4";
    EXPECT_EQ(highest, 50.0f) << "the walk reached lane 0";
}

INSTANTIATE_TEST_SUITE_P(Themes, BankEdges,
                         ::testing::Values(EdgesCase{"Mountains", 0, Flow::kNone},
                                           EdgesCase{"MountainsPastARightWaterFlow", 0, Flow::kRight},
                                           EdgesCase{"MountainsPastALeftWaterFlow", 0, Flow::kLeft},
                                           EdgesCase{"Beaches", 1, Flow::kNone}),
                         [](const auto& p) { return std::string(p.param.name); });
