// The headless front end: which frames are drawn, drawn or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "core/Director.h"
#include "desktop/FrontEnd.h"
#include "render/SdlRenderer.h"
#include "runner/HostSdk.h"
#include "scene/Scene.h"

namespace {

// Notes the frame of every draw.
class DrawCounter : public engine::Node {
public:
    // By drawing time the director has already counted the current frame, so the fourth frame is
    // noted as 4.
    void draw(engine::Canvas&, const engine::Affine&) override {
        drawnAt.push_back(engine::Director::shared().getTotalFrames());
    }
    std::vector<unsigned long long> drawnAt;
};

class FrontEndTest : public EngineFixture {
protected:
    // Runs ten headless frames and returns the frames on which the scene was drawn. The scene
    // holds the counter once it is added, so it can still be read after the run.
    std::vector<unsigned long long> drawsOfARun(bool noDraw, const std::filesystem::path& shot) {
        engine::Scene* scene = runEmptyScene();
        auto* counter = new DrawCounter();
        counter->autorelease();
        scene->addChild(counter);
        desktop::LaunchOptions o;
        o.headless = true;
        o.noDraw = noDraw;
        o.frames = 10;
        o.screenshot = shot.string();
        // With ten frames and a shot every four, numbered files fall on frames 4 and 8, and the
        // last frame goes to the plain path.
        o.screenshotEvery = 4;
        desktop::InputScript script;
        std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(54, 96);
        EXPECT_TRUE(renderer);
        if (!renderer) return {};
        EXPECT_EQ(desktop::runHeadless(o, script, *renderer), 0);
        // The renderer dies when this helper returns, so the director must not keep a pointer to
        // it.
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
    engine::Scene* scene = runEmptyScene();
    auto* ender = new EndsOnFrame(7);
    ender->autorelease();
    scene->addChild(ender);
    desktop::LaunchOptions o;
    o.headless = true;
    // Far above 7, so the run can stop at frame 7 only because the node asked for the end.
    o.frames = 100;
    o.screenshot = (dir / "last.png").string();
    desktop::InputScript script;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(54, 96);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(desktop::runHeadless(o, script, *renderer), 0);
    EXPECT_EQ(engine::Director::shared().getTotalFrames(), 7u);
    EXPECT_TRUE(std::filesystem::exists(dir / "last.png")) << "the last frame is still written";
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
