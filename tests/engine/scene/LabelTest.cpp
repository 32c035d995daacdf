// Labels: bitmap-font layout, missing characters (and many of them in one
// text), alignment and wrapping, a missing font; character-map labels and their safe failures; text labels'
// size estimate and box.
#include <gtest/gtest.h>

#include <functional>

#include "DisplayTestDir.h"
#include "RecordingCanvas.h"
#include "scene/LabelAtlas.h"
#include "scene/LabelBMFont.h"
#include "scene/LabelTTF.h"

using namespace engine;

namespace {

// '0' and '1' with a kerning pair, a blank space; line height 20.
const char* kDigitsFont =
    "info face=\"Digits\" size=16\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
    "page id=0 file=\"digits.png\"\n"
    "char id=48 x=0  y=0 width=10 height=14 xoffset=1 yoffset=3 xadvance=12 page=0\n"
    "char id=49 x=10 y=0 width=6  height=14 xoffset=0 yoffset=3 xadvance=8  page=0\n"
    "char id=32 x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0\n"
    "kerning first=48 second=49 amount=-2\n";

// Puts the small font text on disk before each test. The picture it names, digits.png, is not
// written, so these tests check layout and recorded draw calls, never pixels.
class LabelBMFontTest : public DisplayTestDir {
protected:
    // The base SetUp must run first: it sets dir_, which write() builds its path from, and empties
    // the font cache, so the file is read afresh in each test.
    void SetUp() override {
        DisplayTestDir::SetUp();
        write("fonts/digits.fnt", kDigitsFont);
    }
};

TEST_F(LabelBMFontTest, LaysGlyphsOutFromTheFontMetrics) {
    LabelBMFont* label = LabelBMFont::create("01", "fonts/digits.fnt");
    // 12 + kerning -2 + 8.
    EXPECT_EQ(label->getContentSize(), Size(18, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(label->glyphs().size(), 2u);
    // The quad's y is its bottom edge, measured upwards: line height 20 - yoffset 3 - glyph height
    // 14 = 3. Its x is the pen at 0 plus xoffset 1.
    EXPECT_EQ(label->glyphs()[0].quad, Rect(1, 3, 10, 14));   // top at 20 - yoffset 3
    EXPECT_EQ(label->glyphs()[1].quad, Rect(10, 3, 6, 14));   // pen at 12, kerned back 2

    RecordingCanvas canvas;
    label->setColor(Color3{10, 20, 30});
    label->setOpacity(128);
    label->draw(canvas, Affine());
    // The page name in the font text is just digits.png; the label looks for it beside the .fnt
    // file, hence the fonts/ prefix.
    ASSERT_EQ(canvas.summary(), (std::vector<std::string>{"image fonts/digits.png", "image fonts/digits.png"}));
    // The source rectangle is the glyph's place in the page picture, x=10 y=0 from its char line,
    // while the quad is its place in the label.
    EXPECT_EQ(canvas.calls[1].image.source, Rect(10, 0, 6, 14));
    EXPECT_EQ(canvas.calls[1].quad, Rect(10, 3, 6, 14));
    EXPECT_EQ(canvas.calls[1].color.g, 20);
    EXPECT_EQ(canvas.calls[1].color.a, 128);

    // The first line ends in '0' and the second starts with '1', which is the kerned pair. A width
    // of 29 rather than 27 shows that kerning does not reach across a newline.
    label->setString("0\n11 1");
    EXPECT_EQ(label->getString(), "0\n11 1");
    EXPECT_EQ(label->lineCount(), 2);
    EXPECT_EQ(label->getContentSize(), Size(29, 40));  // 8 + 8 + 5 + 8 on the wider line
    // The second line lifts the first by one line height: 20 + (20 - 3 - 14) = 23.
    EXPECT_EQ(label->glyphs()[0].quad.origin.y, 23);   // first line sits on top
    EXPECT_EQ(label->glyphs()[1].quad.origin.y, 3);
    EXPECT_EQ(label->glyphs().size(), 4u) << "the space has no picture";
}

TEST_F(LabelBMFontTest, MissingCharacterIsSkippedAndLoggedOncePerFontAndCharacter) {
    LabelBMFont* label = LabelBMFont::create("0?0", "fonts/digits.fnt");
    // Two zeros at 12 each: a character the font lacks adds no advance here, unlike a blank cell
    // in LabelAtlas.
    EXPECT_EQ(label->getContentSize().width, 24);
    label->setString("??1");
    LabelBMFont::create("?", "fonts/digits.fnt");
    // Four question marks in three texts and two labels leave one line, so the memory of what was
    // logged outlives a label. The fixture clears it between tests.
    EXPECT_EQ(loggedCount("U+003F"), 1);
    EXPECT_EQ(label->glyphs().size(), 1u);
    LabelBMFont::create("\xE5\xA5\x96", "fonts/digits.fnt");  // a Chinese character
    EXPECT_EQ(loggedCount("U+5956"), 1);
}

TEST_F(LabelBMFontTest, WidthAlignsAndWrapsLines) {
    LabelBMFont* centred = LabelBMFont::create("0", "fonts/digits.fnt", 30, HAlign::Center);
    EXPECT_EQ(centred->getContentSize(), Size(30, 20));
    // The line is 12 wide in a box of 30, so centring shifts it by (30 - 12) / 2 = 9, and xoffset
    // adds 1. Right alignment shifts by the whole 18.
    EXPECT_EQ(centred->glyphs()[0].quad.origin.x, 9 + 1);
    LabelBMFont* right = LabelBMFont::create("0", "fonts/digits.fnt", 30, HAlign::Right);
    EXPECT_EQ(right->glyphs()[0].quad.origin.x, 18 + 1);
    // "00 " fits 29 of 30; the next glyph wraps at the space.
    LabelBMFont* wrapped = LabelBMFont::create("00 00 00", "fonts/digits.fnt", 30);
    EXPECT_EQ(wrapped->lineCount(), 3);
    // The width is the 30 that was asked for, not the 24 or so the digits cover; the height is
    // three lines of 20.
    EXPECT_EQ(wrapped->getContentSize(), Size(30, 60));
    // No space to break at: the overflowing glyph starts the next line.
    EXPECT_EQ(LabelBMFont::create("000", "fonts/digits.fnt", 30)->lineCount(), 2);
}

TEST_F(LabelBMFontTest, MissingFontGivesAnEmptyLabel) {
    // Creation still returns a label that can be measured and drawn, so callers get an empty label
    // rather than null.
    LabelBMFont* label = LabelBMFont::create("12", "fonts/absent.fnt");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    RecordingCanvas canvas;
    label->draw(canvas, Affine());
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_TRUE(logged("fonts/absent.fnt"));
}

using LabelAtlasTest = DisplayTestDir;

TEST_F(LabelAtlasTest, CellsComeFromTheMapRowByRow) {
    writePng("num.png", 40, 40);  // cells 10 x 20: 4 columns, 2 rows, '0'..'7'
    // A cell's index is the character minus the first one, '0'. With 4 columns, '5' is index 5:
    // column 5 % 4 = 1, row 5 / 4 = 1, so its source starts at (10, 20).
    LabelAtlas* label = LabelAtlas::create("0157", "num.png", 10, 20, '0');
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    std::vector<Rect> sources;
    for (const auto& c : label->cells()) sources.push_back(c.source);
    EXPECT_EQ(sources, (std::vector<Rect>{Rect(0, 0, 10, 20), Rect(10, 0, 10, 20), Rect(10, 20, 10, 20),
                                          Rect(30, 20, 10, 20)}));
    EXPECT_EQ(label->cells()[3].quad, Rect(30, 0, 10, 20));

    label->setString("9/1");  // '9' is past the map, '/' before it
    EXPECT_EQ(label->getString(), "9/1");
    EXPECT_EQ(label->getContentSize(), Size(30, 20)) << "blank cells keep their room";
    RecordingCanvas canvas;
    label->draw(canvas, Affine());
    ASSERT_EQ(canvas.calls.size(), 1u);
    // The '1' is the third character, so it stands at x = 2 * 10 even though the two before it
    // draw nothing.
    EXPECT_EQ(canvas.calls[0].quad, Rect(20, 0, 10, 20));
    EXPECT_EQ(canvas.calls[0].image.file, "num.png");
    LabelAtlas::create("99", "num.png", 10, 20, '0');
    EXPECT_EQ(loggedCount("U+0039"), 1);
}

TEST_F(LabelAtlasTest, BadCellSizeOrMissingMapIsSafe) {
    LabelAtlas* bad = LabelAtlas::create("12", "num.png", 0, 20, '0');
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logged("cell size 0 x 20"));
    LabelAtlas* missing = LabelAtlas::create("12", "gone.png", 16, 20, '0');
    // The size comes from the text and the cell size alone, 2 * 16 by 20, so it holds without the
    // picture.
    EXPECT_EQ(missing->getContentSize(), Size(32, 20));
    EXPECT_EQ(FileUtils::shared().missing().count("gone.png"), 1u);
}

// A text of many characters the font or map lacks (a damaged translation,
// say) must not flood the log: the first ones, then their count.
class LabelLacksMany : public DisplayTestDir {
protected:
    // Yields U+4E00 to U+4E63. The first becomes E4 B8 80: the top 4 bits, then two groups of 6.
    // This three-byte form fits only code points from U+0800 to U+FFFF.
    static std::string hundredChineseCharacters() {
        std::string text;
        for (unsigned c = 0x4E00; c < 0x4E00 + 100; ++c) {  // three UTF-8 bytes each
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        return text;
    }
};

TEST_F(LabelLacksMany, OneTextLogsTheFirst20MissingCharactersThenTheirCount) {
    write("fonts/digits.fnt", kDigitsFont);
    writePng("num.png", 40, 40);
    struct Case {
        const char* label;
        std::function<void(const std::string&)> create;
        const char* source;
    } cases[] = {
        {"LabelBMFont", [](const std::string& t) { LabelBMFont::create(t, "fonts/digits.fnt"); }, "fonts/digits.fnt"},
        {"LabelAtlas", [](const std::string& t) { LabelAtlas::create(t, "num.png", 10, 20, '0'); }, "num.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Drops the previous case's lines, so the count of 21 below is this label's alone: 20
        // characters and one closing line.
        logLines.clear();
        c.create(hundredChineseCharacters());
        // The second case logs the same characters in full after the first has done so, which
        // shows that the memory does not go by character alone.
        ASSERT_EQ(logLines.size(), 21u);
        for (const std::string& line : logLines) EXPECT_NE(line.find(c.source), std::string::npos) << line;
        EXPECT_EQ(loggedCount("U+4E00"), 1);
        EXPECT_EQ(loggedCount("U+4E13"), 1) << "the 20th";
        EXPECT_EQ(loggedCount("U+4E14"), 0) << "the 21st is only counted";
        EXPECT_NE(logLines.back().find("80 more faults not logged (100 in all)"), std::string::npos)
            << logLines.back();
        logLines.clear();
        c.create(hundredChineseCharacters());
        EXPECT_TRUE(logLines.empty()) << "each character is told once a run, counted or shown";
    }
}

using LabelTTFTest = DisplayTestDir;

TEST_F(LabelTTFTest, SizeEstimateCountsCodePointsAndLines) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    } cases[] = {
        {"abc", 20, Size(33, 24)},
        {"\xE5\xA5\x96\xE5\x8A\xB1\xE5\x85\xB3\xE5\x8D\xA1", 30, Size(120, 36)},  // four Chinese characters
        {"ab\n\xE5\xA5\x96", 10, Size(11, 24)},
        {"", 10, Size(0, 12)},
        {"\xFF\xFE", 10, Size(11, 12)},  // broken bytes count one each
    };
    // The expected sizes follow 0.55 of the font size per Latin character, the full size per
    // Chinese one and 1.2 per line: "abc" at 20 is 3 * 11 = 33 by 24. The widest line sets the
    // width, and an empty text still counts as one line.
    for (const Case& c : cases) {
        Size s = LabelTTF::create(c.text, "Arial", c.size)->getContentSize();
        EXPECT_NEAR(s.width, c.expected.width, 1e-3) << c.text;
        EXPECT_NEAR(s.height, c.expected.height, 1e-3) << c.text;
    }
}

TEST_F(LabelTTFTest, DimensionsAreTheBoxAndTheTextIsDrawnInIt) {
    LabelTTF* label = LabelTTF::create("0", "Arial", 30, Size(500, 200), HAlign::Left, VAlign::Top);
    EXPECT_EQ(label->getContentSize(), Size(500, 200));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("\xE4\xBD\xBF\xE7\x94\xA8\xE6\x8A\x80\xE8\x83\xBD");
    label->setColor(Color3{255, 0, 0});
    RecordingCanvas canvas;
    label->draw(canvas, Affine());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].text, "\xE4\xBD\xBF\xE7\x94\xA8\xE6\x8A\x80\xE8\x83\xBD");
    // The canvas receives the whole box, not the text's own extent; placing the text inside it is
    // left to the alignment in the style.
    EXPECT_EQ(canvas.calls[0].quad, Rect(0, 0, 500, 200));
    EXPECT_EQ(canvas.calls[0].style.font, "Arial");
    EXPECT_EQ(canvas.calls[0].style.size, 30);
    EXPECT_EQ(canvas.calls[0].style.hAlign, HAlign::Left);
    EXPECT_EQ(canvas.calls[0].style.vAlign, VAlign::Top);
    EXPECT_EQ(canvas.calls[0].color.r, 255);
    EXPECT_EQ(canvas.calls[0].color.g, 0);

    // A zero height takes the estimate, counting the lines the width wraps to.
    LabelTTF* wrapped = LabelTTF::create(std::string(20, 'a'), "", 20, Size(100, 0), HAlign::Center);
    EXPECT_EQ(wrapped->getContentSize().width, 100);
    // Nine letters of 11 points fit in 100, so the 20 letters break as 9, 9 and 2.
    EXPECT_NEAR(wrapped->getContentSize().height, 3 * 24, 1e-3);  // 220 points over 100-point lines

    // The box's width is the canvas's wrap width, and the estimate counts
    // the lines that width breaks into at spaces: "Beat five" / "enemy boats".
    LabelTTF* words = LabelTTF::create("Beat five enemy boats", "", 20, Size(130, 0), HAlign::Left);
    // At 11 points a character, 11 fit in 130: "Beat five" is 9 and would be 15 with the next
    // word, while "enemy boats" is exactly 11.
    EXPECT_NEAR(words->getContentSize().height, 2 * 24, 1e-3);
    RecordingCanvas wrapCanvas;
    words->draw(wrapCanvas, Affine());
    ASSERT_EQ(wrapCanvas.calls.size(), 1u);
    EXPECT_EQ(wrapCanvas.calls[0].style.wrapWidth, 130);
    EXPECT_EQ(label->getStyle().wrapWidth, 500);
    EXPECT_EQ(LabelTTF::create("free", "", 20)->getStyle().wrapWidth, 0) << "no box, no wrapping";

    LabelTTF* badSize = LabelTTF::create("x", "", -4);
    // A negative size is replaced by 20 and logged, so the label stays usable.
    EXPECT_EQ(badSize->getFontSize(), 20);
    EXPECT_TRUE(logged("font size -4"));
}

}  // namespace
