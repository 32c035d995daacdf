// The game's generated stand-ins as a player sees them: drawn headless
// through the real renderer and read back pixel by pixel (the dimmer over the
// water, an unlooked outline, a button's word, effects played once, the
// counters' digits, seamless water tiles).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

#include "EngineFixture.h"
#include "Screenshot.h"
#include "action/Animate.h"
#include "assets/AnimationSetLoader.h"
#include "assets/SpriteFrame.h"
#include "core/FileUtils.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

class StandInPixels : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    void TearDown() override {
        SpriteFrameCache::shared().clear();
        EngineFixture::TearDown();
    }
    // A sprite of a generated picture (file) or frame, centred on `at`.
    Sprite* add(const std::string& name, Vec2 at, bool frame = false) {
        if (frame) SpriteFrameCache::shared().addFramesFromFile(frameList_);
        Sprite* s = frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
        EXPECT_NE(s, nullptr) << name;
        if (!s) return nullptr;
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    Scene* scene = nullptr;
    std::string frameList_ = "fengmian.plist";
};

int brightness(Color4 c) { return c.r + c.g + c.b; }

TEST_F(StandInPixels, DimmerOverTheWaterDarkensItButLeavesItVisible) {
    add("water-wave_01.png", Vec2(270, 480));
    Picture bare = captureScreen();
    add("black02_bg.png", Vec2(270, 480));  // the garage's translucent shade
    Picture dimmed = captureScreen();
    for (Vec2 p : {Vec2(100, 100), Vec2(270, 480), Vec2(500, 900)}) {
        Color4 under = bare.atDesign(p.x, p.y), over = dimmed.atDesign(p.x, p.y);
        EXPECT_LT(brightness(over), brightness(under) * 9 / 10) << "not dimmed at " << p.x << "," << p.y;
        EXPECT_GT(over.b, 40) << "the water is hidden at " << p.x << "," << p.y;
        EXPECT_GT(over.b, over.r) << "no longer blue";
    }
}

TEST_F(StandInPixels, UnlookedStandInIsAnOutlineThatHidesNothing) {
    auto* red = LayerColor::create(Color4{200, 30, 30, 255});
    scene->addChild(red);
    frameList_ = "standin_test.plist";
    add("standin test one.png", Vec2(270, 480), true);  // 30 x 40, no look
    Picture p = captureScreen();
    // Inside, away from the name across its middle: what lies beneath.
    for (Vec2 at : {Vec2(270, 495), Vec2(270, 465), Vec2(262, 490)})
        EXPECT_TRUE(colorNear(p.atDesign(at.x, at.y), Color4{200, 30, 30, 255}, 6)) << at.x << "," << at.y;
    // Its edge is drawn, so it is there to be seen.
    EXPECT_FALSE(colorNear(p.atDesign(270, 499.5f), Color4{200, 30, 30, 255}, 30)) << "top " << ::testing::PrintToString(p.atDesign(270, 499.5f)) << " left " << ::testing::PrintToString(p.atDesign(255.5f, 480));
}

TEST_F(StandInPixels, ButtonShowsItsWord) {
    add("fengmian (17).png", Vec2(270, 480), true);  // the main menu's play button, 220 x 100
    Picture p = captureScreen();
    int light = 0, dark = 0;
    for (int y = 440; y < 520; ++y)
        for (int x = 170; x < 370; ++x) {
            Color4 c = p.atDesign(static_cast<float>(x), static_cast<float>(y));
            light += c.r > 225 && c.g > 225 && c.b > 225;
            dark += brightness(c) < 90;
        }
    // White letters with a dark edge: both in quantity, not a plain fill.
    EXPECT_GT(light, 800);
    EXPECT_GT(dark, 800);
    EXPECT_TRUE(colorNear(p.atDesign(270, 600), Color4{0, 0, 0, 255})) << "drawn outside its box";
}

// Screens play these effects once on a sprite that then keeps showing the
// last frame over what the player reads (the upgrade rows, an item's prize
// and price): once run, the effect must leave all of that in sight.
TEST_F(StandInPixels, EffectsPlayedOnceLeaveNothingBehind) {
    struct Case {
        const char* set;
        const char* animation;
    };
    for (const Case& c : {Case{"bramvelzuzhuang0.xml", "huanzhuang"}, Case{"shangdian.xml", "shandianshan"},
                          Case{"shangdian.xml", "suijidaoju"}}) {
        SCOPED_TRACE(c.animation);
        ASSERT_TRUE(AnimationSetLoader::shared().loadSet(c.set));
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(Color4{200, 30, 30, 255}));
        Sprite* carrier = Sprite::createWithSpriteFrameName("texiao (1).png");
        ASSERT_NE(carrier, nullptr);
        carrier->setPosition(270, 480);
        scene->addChild(carrier);
        Animate* effect = AnimationSetLoader::shared().animationNamed(c.animation);
        ASSERT_NE(effect, nullptr);
        carrier->runAction(effect);
        auto changed = [](const Picture& p) {
            int n = 0;
            for (int y = 420; y <= 540; y += 3)
                for (int x = 210; x <= 330; x += 3)
                    n += !colorNear(p.atDesign(static_cast<float>(x), static_cast<float>(y)), Color4{200, 30, 30, 255}, 6);
            return n;
        };
        tick(4);
        EXPECT_GT(changed(captureScreen()), 10) << "never shown";
        tick(120);
        EXPECT_EQ(changed(captureScreen()), 0) << "left over";
    }
}

TEST_F(StandInPixels, CountersDrawTheirDigits) {
    // The race's counters use the generated bitmap fonts; "0" and "8" differ.
    std::string page = FileUtils::shared().find("score_num.png");
    ASSERT_FALSE(page.empty());
    SDL_Surface* s = IMG_Load(page.c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    int lit = 0;
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) lit += px[y * rgba->pitch + x * 4 + 3] > 128;
    SDL_FreeSurface(rgba);
    EXPECT_GT(lit, 2000) << "the font page holds no drawn characters";
}

// Each water tile scrolls against a copy of itself: its last row must run
// into its first as smoothly as any two rows inside it.
TEST_F(StandInPixels, WaterTilesShowNoSeamWhereTheyMeet) {
    for (const char* name : {"water-wave_01.png", "ui_bg.png", "water-wave_guan.png", "qorvalinth.png"}) {
        std::string path = FileUtils::shared().find(name);
        ASSERT_FALSE(path.empty()) << name;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << name;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* px = static_cast<const Uint8*>(s->pixels);
        auto rowDifference = [&](int a, int b) {
            long sum = 0;
            for (int x = 0; x < s->w * 4; ++x) sum += std::abs(px[a * s->pitch + x] - px[b * s->pitch + x]);
            return sum;
        };
        long inside = 0;
        for (int y = 1; y < s->h; ++y) inside = std::max(inside, rowDifference(y - 1, y));
        EXPECT_LE(rowDifference(s->h - 1, 0), inside) << name;
        EXPECT_GT(inside, 0) << name << " has no waves";
        SDL_FreeSurface(s);
    }
}

}  // namespace
