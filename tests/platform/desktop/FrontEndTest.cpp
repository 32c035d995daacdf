// The headless front end: which frames are drawn, drawn or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "core/Director.h"
#include "core/Input.h"
#include "desktop/FrontEnd.h"
#include "render/SdlRenderer.h"
#include "runner/HostSdk.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace {

// Notes each frame it is drawn in (once: a new scene's first frame is also
// visited by the renderer's preload pass).
class DrawCounter : public engine::Node {
public:
    void draw(engine::Canvas&, const engine::Affine&) override {
        unsigned long long frame = engine::Director::shared().getTotalFrames();
        if (drawnAt.empty() || drawnAt.back() != frame) drawnAt.push_back(frame);
    }
    std::vector<unsigned long long> drawnAt;
};

class FrontEndTest : public EngineFixture {
protected:
    // `node` (new, unowned) in a new running empty scene.
    template <typename T>
    T* inEmptyScene(T* node) {
        node->autorelease();
        runEmptyScene()->addChild(node);
        return node;
    }

    // A headless run of `o` on a small canvas, without a script: its status.
    int runFrames(desktop::LaunchOptions o, const desktop::FrameHook& hook = {}) {
        o.headless = true;
        desktop::InputScript script;
        std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(54, 96);
        if (!renderer) {
            ADD_FAILURE() << "no headless renderer";
            return -1;
        }
        return desktop::runHeadless(o, script, *renderer, hook);
    }

    std::vector<unsigned long long> drawsOfARun(bool noDraw, const std::filesystem::path& shot) {
        auto* counter = inEmptyScene(new DrawCounter());
        desktop::LaunchOptions o;
        o.noDraw = noDraw;
        o.frames = 10;
        o.screenshot = shot.string();
        o.screenshotEvery = 4;
        EXPECT_EQ(runFrames(o), 0);
        EXPECT_EQ(engine::Director::shared().getRenderer(), nullptr);
        return counter->drawnAt;
    }
};

TEST_F(FrontEndTest, AnUndrawnRunDrawsOnlyTheFramesItWrites) {
    const std::filesystem::path dir = useTempDataDir("nodraw");
    const std::vector<unsigned long long> undrawn = drawsOfARun(true, dir / "u.png");
    EXPECT_EQ(undrawn, (std::vector<unsigned long long>{4, 8, 10}));
    for (const char* file : {"u-000004.png", "u-000008.png", "u.png"})
        EXPECT_GT(std::filesystem::file_size(dir / file), 0u) << file;

    // The same run with drawing on: the screenshots add no extra draws to the ten.
    const std::vector<unsigned long long> drawn = drawsOfARun(false, dir / "d.png");
    EXPECT_EQ(drawn.size(), 10u) << "a drawn run draws every tick, and writes what it drew";
}

// Asks for the app's end on a given frame.
class EndsOnFrame : public engine::Node {
public:
    explicit EndsOnFrame(unsigned long long frame) : frame_(frame) {}
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override {
        // During update the count still holds the finished frames only. For frame 7 it reads 6,
        // hence the one added.
        if (engine::Director::shared().getTotalFrames() + 1 == frame_) engine::Director::shared().end();
    }

private:
    unsigned long long frame_;
};

TEST_F(FrontEndTest, TheAppsOwnEndStopsTheRunAfterThatFrameWithStatusZero) {
    const std::filesystem::path dir = useTempDataDir("app-end");
    inEmptyScene(new EndsOnFrame(7));
    desktop::LaunchOptions o;
    o.frames = 100;
    o.screenshot = (dir / "last.png").string();
    EXPECT_EQ(runFrames(o), 0);
    EXPECT_EQ(engine::Director::shared().getTotalFrames(), 7u);
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png")) << "the last frame is still written";
}

// Notes the director's frame of every Back key it takes.
class BackRecorder : public engine::Layer {
public:
    void onEnter() override {
        Layer::onEnter();
        setKeypadEnabled(true);
    }
    void keyBackClicked() override { takenAt.push_back(engine::Director::shared().getTotalFrames()); }
    std::vector<unsigned long long> takenAt;
};

// The soak's input maker rides on the hook: it must see every frame, the
// paused ones too (the runner's guide pauses the director and waits for a
// tap), and what it posts before frame N must reach tick N, as a script's
// events of frame N do.
TEST_F(FrontEndTest, TheFrameHookSeesEveryFrameAndItsInputReachesThatFrame) {
    auto* recorder = inEmptyScene(new BackRecorder());
    desktop::LaunchOptions o;
    o.noDraw = true;
    o.frames = 6;
    std::vector<uint64_t> hooked;
    const desktop::FrameHook hook = [&hooked](uint64_t frame) {
        hooked.push_back(frame);
        if (frame == 2) engine::Director::shared().pause();
        if (frame == 4) engine::Director::shared().resume();
        if (frame == 3 || frame == 5) engine::postBackKey();
    };
    EXPECT_EQ(runFrames(o, hook), 0);
    EXPECT_EQ(hooked, (std::vector<uint64_t>{1, 2, 3, 4, 5, 6}));
    // Frames 2 and 3 are paused: the director has counted one frame at the
    // first key, two (frames 1 and 4) at the second.
    EXPECT_EQ(recorder->takenAt, (std::vector<unsigned long long>{1, 2}));
}

TEST_F(FrontEndTest, TheHostsExitOnTheDesktopIsTheAppsEnd) {
    StandInHostSdk host;
    EXPECT_FALSE(engine::Director::shared().isEndRequested());
    EXPECT_TRUE(host.moreGame());
    // Both calls report success, so the flag is read between them to show that exitGame alone asks
    // for the end.
    EXPECT_FALSE(engine::Director::shared().isEndRequested());
    EXPECT_TRUE(host.exitGame());
    EXPECT_TRUE(engine::Director::shared().isEndRequested());
    EXPECT_TRUE(logged("HostSdk.exitGame"));
}

}  // namespace
