// Bitmap fonts: metrics, glyphs, pages and kerning parsed; a damaged or
// missing font refused with one log line naming it.
#include "assets/BitmapFont.h"

#include "AssetTestDir.h"

namespace engine::testing {
namespace {

// Covers a quoted page name with a space and an unquoted one, columns padded with several spaces,
// negative offsets and kerning, and a space glyph without any area. The ids are character codes:
// 48 is '0', 49 is '1' and 32 is the space.
const char* kFont =
    "info face=\"Round Sans\" size=32 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=31 scaleW=256 scaleH=256 pages=2 packed=0\n"
    "page id=0 file=\"digits 0.png\"\n"
    "page id=1 file=digits1.png\n"
    "chars count=3\n"
    "char id=48   x=0   y=0   width=18  height=26  xoffset=1  yoffset=5  xadvance=20  page=0  chnl=15\n"
    "char id=49 x=20 y=0 width=10 height=26 xoffset=-2 yoffset=5 xadvance=12 page=1 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=48 second=49 amount=-3\n";

using BitmapFontTest = AssetTestDir;

TEST_F(BitmapFontTest, ParsesMetricsGlyphsPagesAndKerning) {
    write("fonts/digits.fnt", kFont);
    const BitmapFont* font = BitmapFont::load("fonts/digits.fnt");
    ASSERT_NE(font, nullptr) << logText();
    EXPECT_EQ(font->face(), "Round Sans");
    EXPECT_EQ(font->size(), 32);
    EXPECT_EQ(font->lineHeight(), 40);
    EXPECT_EQ(font->base(), 31);
    // Page names are taken relative to the font's own directory: "digits1.png" named in
    // fonts/digits.fnt becomes "fonts/digits1.png".
    EXPECT_EQ(font->pages(), (std::vector<std::string>{"fonts/digits 0.png", "fonts/digits1.png"}));
    EXPECT_EQ(font->glyphs().size(), 3u);
    const Glyph* one = font->glyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 20);
    EXPECT_EQ(one->width, 10);
    EXPECT_EQ(one->xoffset, -2);
    EXPECT_EQ(one->yoffset, 5);
    EXPECT_EQ(one->xadvance, 12);
    EXPECT_EQ(one->page, 1);
    // The space has zero width and height but still moves the pen by 9, so a glyph without area
    // must not be dropped.
    EXPECT_EQ(font->glyph(' ')->xadvance, 9);
    EXPECT_EQ(font->glyph('7'), nullptr);
    EXPECT_EQ(font->kerning('0', '1'), -3);
    // Kerning belongs to an ordered pair. Only '0' followed by '1' has an entry, and a pair
    // without one gives 0.
    EXPECT_EQ(font->kerning('1', '0'), 0);
    // A second load returns the same object, not an equal copy.
    EXPECT_EQ(BitmapFont::load("fonts/digits.fnt"), font) << "cached";
}

TEST_F(BitmapFontTest, DamagedFontIsRefusedWithALineNamingIt) {
    // In order: no common line, a line height of zero, no glyphs at all, a coordinate that is no
    // number, a glyph on page 3 when only page 0 exists, a kerning pair without its second
    // character, and binary data.
    const char* damaged[] = {
        "info size=10\npage id=0 file=a.png\nchar id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
        "common lineHeight=0 base=0\npage id=0 file=a.png\n"
        "char id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
        "common lineHeight=10 base=8\npage id=0 file=a.png\n",
        "common lineHeight=10 base=8\npage id=0 file=a.png\nchar id=48 x=0 y=zero width=1 height=1\n",
        "common lineHeight=10 base=8\npage id=0 file=a.png\n"
        "char id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=3\n",
        "common lineHeight=10 base=8\npage id=0 file=a.png\n"
        "char id=48 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\nkerning first=48 amount=2\n",
        "\x89PNG binary junk\n",
    };
    for (const char* text : damaged) {
        // The log is emptied for each text, so the count of 1 below belongs to that text alone.
        // The name passed to parse() need not be a file; here it serves to name the font in the
        // message.
        log_.clear();
        EXPECT_EQ(BitmapFont::parse(text, "bad.fnt"), nullptr) << text;
        EXPECT_EQ(logged("bad.fnt"), 1) << text;
    }
}

TEST_F(BitmapFontTest, MissingOrDamagedFileGivesNothingAndIsLoggedOnce) {
    write("bad.fnt", "garbage");
    // The second round must fail in the same way without logging again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(BitmapFont::load("bad.fnt"), nullptr);
        EXPECT_EQ(BitmapFont::load("absent.fnt"), nullptr);
    }
    EXPECT_EQ(logged("bad.fnt"), 1);
    EXPECT_EQ(logged("absent.fnt"), 1);
    // The damaged file was found, so only the absent one counts as missing.
    EXPECT_EQ(FileUtils::shared().missing(), std::set<std::string>{"absent.fnt"});
}

}  // namespace
}  // namespace engine::testing
