// Texts rendered into pixels for either canvas: premultiplied in their
// colour, lines placed by their alignment, boxes without a font.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "render/TextRaster.h"

using namespace engine;

namespace {

class TextRasterTest : public EngineFixture {};

uint32_t alphaOf(uint32_t px) { return px >> 24; }

// The leftmost column with ink in rows [y0, y1), or -1.
int firstInk(const TextPixels& t, int y0, int y1) {
    for (int x = 0; x < t.width; ++x)
        for (int y = y0; y < y1; ++y)
            if (alphaOf(t.pixels[static_cast<size_t>(y) * t.width + x]) > 0) return x;
    return -1;
}

TEST_F(TextRasterTest, PixelsArePremultipliedInTheTextsColour) {
    TextRequest rq;
    rq.text = "Boat 赛艇";
    rq.pixelSize = 24;
    rq.color = Color4{200, 100, 0, 255};
    TextPixels t = TextRaster::render(rq);
    ASSERT_EQ(t.outcome, TextPixels::Outcome::Drawn);
    ASSERT_EQ(t.pixels.size(), static_cast<size_t>(t.width) * t.height);
    int inked = 0;
    for (uint32_t px : t.pixels) {
        uint32_t a = alphaOf(px), r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        if (a == 0) {
            EXPECT_EQ(px, 0u);
            continue;
        }
        ++inked;
        // Premultiplied: each channel is the colour's times the alpha.
        EXPECT_NEAR(int(r), int((200 * a + 127) / 255), 1);
        EXPECT_NEAR(int(g), int((100 * a + 127) / 255), 1);
        EXPECT_EQ(b, 0u);
    }
    EXPECT_GT(inked, 100);
}

TEST_F(TextRasterTest, OnABackgroundEveryPixelIsOpaque) {
    TextRequest rq;
    rq.text = "ok";
    rq.color = Color4{0, 0, 0, 255};
    rq.background = Color4{10, 200, 30, 255};
    TextPixels t = TextRaster::render(rq);
    ASSERT_EQ(t.outcome, TextPixels::Outcome::Drawn);
    EXPECT_TRUE(std::all_of(t.pixels.begin(), t.pixels.end(), [](uint32_t px) { return alphaOf(px) == 255; }));
    EXPECT_EQ(t.pixels[0], 0xFF0AC81Eu) << "the corner shows the background";
}

TEST_F(TextRasterTest, EachLineStartsWhereItsAlignmentSays) {
    // A long line over a short one: the short one starts at 0, in the
    // middle or at the end of the block.
    struct Case {
        HAlign align;
        float share;  // of the room left beside the short line
    };
    for (Case c : {Case{HAlign::Left, 0}, Case{HAlign::Center, 0.5f}, Case{HAlign::Right, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextRequest rq;
        rq.text = "WWWWWWWW\nW";
        rq.pixelSize = 20;
        rq.align = c.align;
        TextPixels t = TextRaster::render(rq);
        ASSERT_EQ(t.outcome, TextPixels::Outcome::Drawn);
        int longStart = firstInk(t, 0, t.height / 2), shortStart = firstInk(t, t.height / 2, t.height);
        ASSERT_GE(longStart, 0);
        ASSERT_GE(shortStart, 0);
        TextRequest one = rq;
        one.text = "W";
        int room = t.width - TextRaster::render(one).width;
        EXPECT_NEAR(shortStart - longStart, room * c.share, 2);
    }
}

TEST_F(TextRasterTest, WithoutAFontEachCharacterIsABoxAndASetFontIsPickedUp) {
    std::string saved = TextRaster::defaultFontPath(), savedFallback = TextRaster::fallbackFontPath();
    unsigned generation = TextRaster::fontGeneration();
    TextRaster::setDefaultFontPath("/no/such/font.ttf");
    TextRaster::setFallbackFontPath("");
    TextRequest rq;
    rq.text = "ab中";
    rq.pixelSize = 20;
    TextPixels boxes = TextRaster::render(rq);
    TextRaster::setDefaultFontPath(saved);
    TextRaster::setFallbackFontPath(savedFallback);
    EXPECT_GT(TextRaster::fontGeneration(), generation) << "canvases would keep texts of the old fonts";
    ASSERT_EQ(boxes.outcome, TextPixels::Outcome::Boxes);
    EXPECT_EQ(boxes.width, 40) << "two narrow boxes and a square one";
    EXPECT_EQ(boxes.height, 24);
    EXPECT_EQ(TextRaster::render(rq).outcome, TextPixels::Outcome::Drawn);
}

}  // namespace
