// Progress timers: the clamped percentage, the radial sweep and its drawn
// fan, the bar's growth along its axes, flipped sprites, and tint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EngineFixture.h"
#include "RecordingCanvas.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// Checks a progress timer's shape as plain numbers, through radialOutline and visibleBarRect, and
// then as the textured triangles that draw() sends to a canvas. Settings stay on the timer from
// one case to the next, so each table loop sets all the values its cases vary before reading a
// result. Points are measured from the picture's lower-left corner, while v in the texture
// coordinates runs down from its top.
class ProgressTimerTest : public EngineFixture {
protected:
    // The picture starts at (4, 8) in its texture instead of at the origin, so a mix-up between
    // positions in the texture and in the picture shows. The sprite is kept for tests that flip or
    // tint it afterwards.
    ProgressTimer* timerOn(float w, float h) {
        sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create("bar.png", "bar.png", Rect(4, 8, w, h), false, Vec2(), Size(w, h)));
        return ProgressTimer::create(sprite);
    }
    static void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
        // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " point " << i << " " << got[i];
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " point " << i << " " << got[i];
        }
    }
    Sprite* sprite = nullptr;
};

TEST_F(ProgressTimerTest, PercentageIsClampedAndKeptExactly) {
    ProgressTimer* t = timerOn(100, 100);
    EXPECT_EQ(t->getSprite(), sprite);
    EXPECT_EQ(t->getContentSize(), Size(100, 100));
    EXPECT_EQ(t->getType(), ProgressTimer::Type::Radial);
    EXPECT_EQ(t->getPercentage(), 0);
    // NaN fails every ordered comparison, so a plain pair of range checks would let it through; it
    // must read back as 0.
    struct Case {
        float in, out;
    } cases[] = {{42.1f, 42.1f}, {-5, 0}, {150, 100}, {100, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        t->setPercentage(c.in);
        EXPECT_EQ(t->getPercentage(), c.out) << c.in;
    }
    // A timer without a sprite is valid: it has no size and draws nothing at any percentage.
    ProgressTimer* empty = ProgressTimer::create(nullptr);
    empty->setPercentage(50);
    RecordingCanvas canvas;
    empty->draw(canvas, Affine());
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveAndBackWhenReversed) {
    ProgressTimer* t = timerOn(100, 100);
    // The sweep is 3.6 degrees per percent, negative when reversed. An outline lists the centre,
    // the twelve o'clock point, the corners passed and the tip of the hand. At 12.5 percent the
    // hand lands on the corner (100, 100), which is listed once. At 100 percent the start point
    // comes again at the end to close the shape, and at 0 the outline is empty.
    struct Case {
        float percent;
        bool reverse;
        float sweep;
        std::vector<Vec2> outline;
    } cases[] = {
        {0, false, 0, {}},
        {25, false, 90, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
        {25, true, -90, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
        {12.5f, false, 45, {{50, 50}, {50, 100}, {100, 100}}},
        {50, true, -180, {{50, 50}, {50, 100}, {0, 100}, {0, 0}, {50, 0}}},
        {100, false, 360, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
    };
    for (const Case& c : cases) {
        t->setPercentage(c.percent);
        t->setReverseDirection(c.reverse);
        std::string what = std::to_string(c.percent) + (c.reverse ? " reversed" : "");
        EXPECT_FLOAT_EQ(t->radialSweepDegrees(), c.sweep) << what;
        expectPoints(t->radialOutline(), c.outline, what.c_str());
    }
    // Off-centre midpoint: the hand at 90 degrees meets the right edge at its height.
    t->setReverseDirection(false);
    // On a 100 x 100 picture this puts the centre at (25, 75), so the sweep starts at (25, 100).
    t->setMidpoint(Vec2(0.25f, 0.75f));
    t->setPercentage(25);
    expectPoints(t->radialOutline(), {{25, 75}, {25, 100}, {100, 100}, {100, 75}}, "off centre");
    // Each coordinate is clamped to 0..1 by itself: -3 becomes 0 and 9 becomes 1.
    t->setMidpoint(Vec2(-3, 9));
    EXPECT_EQ(t->getMidpoint(), Vec2(0, 1));
}

TEST_F(ProgressTimerTest, RadialDrawsAFanOfThePictureWithMatchingUvs) {
    ProgressTimer* t = timerOn(100, 50);
    t->setPercentage(100);
    RecordingCanvas canvas;
    t->draw(canvas, Affine());
    // The full outline has seven points: the centre and six on the rim. Each neighbouring pair on
    // the rim makes a triangle with the centre, so there are five.
    ASSERT_EQ(canvas.summary(), std::vector<std::string>{"triangles bar.png x5"});
    EXPECT_EQ(canvas.calls[0].image.source, Rect(4, 8, 100, 50));
    for (const TexVertex& v : canvas.calls[0].triangles) {
        // Texture coordinates are fractions of the source rectangle, not of the whole texture, so
        // its (4, 8) origin does not enter here.
        EXPECT_NEAR(v.uv.x, v.pos.x / 100, 1e-6) << v.pos;
        EXPECT_NEAR(v.uv.y, 1 - v.pos.y / 50, 1e-6) << v.pos;  // v = 0 at the picture's top
    }
    canvas.clear();
    t->setPercentage(0);
    t->draw(canvas, Affine());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongTheChangingAxes) {
    ProgressTimer* t = timerOn(200, 20);
    t->setType(ProgressTimer::Type::Bar);
    // Along an axis with rate 1 the length is the percentage of the full side, centred on the
    // midpoint and then pushed back inside the picture. For midpoint 0.1 at 60 percent: 120 wide
    // around x = 20 would start at -40, so it starts at 0. With midpoint 1 at 30 percent, 60 wide
    // around 200 is pushed back to start at 140. An axis with rate 0 keeps its full length, even
    // at 0 percent.
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect visible;
    } cases[] = {
        {{0, 0}, {1, 0}, 30, Rect(0, 0, 60, 20)},       // from the left edge
        {{1, 0.5f}, {1, 0}, 30, Rect(140, 0, 60, 20)},  // from the right edge
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(50, 5, 100, 10)},
        {{0, 0}, {0, 1}, 25, Rect(0, 0, 200, 5)},       // height only
        {{0.1f, 0}, {1, 0}, 60, Rect(0, 0, 120, 20)},   // pushed back inside
        {{0, 0}, {1, 0}, 100, Rect(0, 0, 200, 20)},
        {{0, 0}, {1, 0}, 0, Rect(0, 0, 0, 20)},
    };
    for (const Case& c : cases) {
        t->setMidpoint(c.midpoint);
        t->setBarChangeRate(c.rate);
        t->setPercentage(c.percent);
        Rect r = t->visibleBarRect();
        EXPECT_NEAR(r.origin.x, c.visible.origin.x, 1e-3) << c.midpoint << " " << c.percent << " " << r;
        EXPECT_NEAR(r.origin.y, c.visible.origin.y, 1e-3) << c.midpoint << " " << c.percent << " " << r;
        EXPECT_NEAR(r.size.width, c.visible.size.width, 1e-3) << c.midpoint << " " << c.percent << " " << r;
        EXPECT_NEAR(r.size.height, c.visible.size.height, 1e-3) << c.midpoint << " " << c.percent << " " << r;
        // A visible rectangle is two triangles of three vertices; one without width gives none.
        EXPECT_EQ(t->triangles().size(), c.visible.size.width > 0 ? 6u : 0u);
    }
}

TEST_F(ProgressTimerTest, FlippedSpriteMirrorsThePictureInsideTheSameRegion) {
    ProgressTimer* t = timerOn(200, 20);
    t->setType(ProgressTimer::Type::Bar);
    t->setMidpoint(Vec2(0, 0));
    t->setBarChangeRate(Vec2(1, 0));
    t->setPercentage(30);
    // Finds a corner by its position, so the tests do not depend on the order of the triangles.
    // ADD_FAILURE is used because the fatal macros cannot stand in a function that returns a
    // value, and (-1, -1) lies outside any valid coordinate.
    auto uvAt = [&](float x, float y) {
        for (const TexVertex& v : t->triangles())
            if (std::fabs(v.pos.x - x) < 1e-3 && std::fabs(v.pos.y - y) < 1e-3) return v.uv;
        ADD_FAILURE() << "no vertex at " << Vec2(x, y);
        return Vec2(-1, -1);
    };
    auto expectUv = [&](float x, float y, Vec2 want) {
        Vec2 uv = uvAt(x, y);
        EXPECT_NEAR(uv.x, want.x, 1e-6) << Vec2(x, y) << " uv " << uv;
        EXPECT_NEAR(uv.y, want.y, 1e-6) << Vec2(x, y) << " uv " << uv;
    };
    expectUv(60, 20, Vec2(0.3f, 0));
    sprite->setFlipX(true);
    Rect before = t->visibleBarRect();
    // The corner at x = 60 is 60 / 200 = 0.3 across, and mirrored it shows 1 - 0.3 = 0.7. The
    // region keeps its place; only the picture inside it turns.
    expectUv(60, 20, Vec2(0.7f, 0));
    expectUv(0, 0, Vec2(1, 1));
    EXPECT_EQ(t->visibleBarRect(), before);
    sprite->setFlipY(true);
    // The horizontal flip is still on, so u stays 1 while v goes from 1 to 0.
    expectUv(0, 0, Vec2(1, 0));
}

TEST_F(ProgressTimerTest, TintCombinesTheSpritesAndTheTimersColourAndOpacity) {
    ProgressTimer* t = timerOn(10, 10);
    t->setPercentage(50);
    sprite->setColor(Color3{255, 128, 0});
    t->setColor(Color3{128, 255, 255});
    t->setOpacity(51);
    RecordingCanvas canvas;
    t->draw(canvas, Affine());
    ASSERT_EQ(canvas.calls.size(), 1u);
    // Channels multiply as fractions of 255: red 255 x 128 / 255 = 128, green 128 x 255 / 255 =
    // 128, blue 0. The sprite's opacity was not changed, so the timer's 51 comes through alone.
    EXPECT_EQ(canvas.calls[0].color.r, 128);
    EXPECT_EQ(canvas.calls[0].color.g, 128);
    EXPECT_EQ(canvas.calls[0].color.b, 0);
    EXPECT_EQ(canvas.calls[0].color.a, 51);
}

}  // namespace
