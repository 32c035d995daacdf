// Where text given a width breaks: at spaces, between CJK characters, inside
// a word too long for the line, never at all without a width. Widths are
// counted one unit a character so each case reads at a glance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "scene/TextWrap.h"
#include "scene/Utf8.h"

namespace {

float characters(const std::string& s) { return static_cast<float>(engine::utf8::decode(s).size()); }

struct WrapCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

class TextWrapCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapCases, BreaksWhereAReaderExpects) {
    EXPECT_EQ(engine::wrapLines(GetParam().text, GetParam().width, characters), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapCases,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "Full combo", 10, {"Full combo"}},
        WrapCase{"AtTheLastSpaceThatFits", "Beat five enemy boats", 10, {"Beat five", "enemy", "boats"}},
        WrapCase{"SpacesAtABreakAreDropped", "one   two", 4, {"one", "two"}},
        WrapCase{"BetweenChineseCharacters", "升级武器增加攻击力", 4, {"升级武器", "增加攻击", "力"}},
        WrapCase{"ChineseThenLatinWithoutASpace", "汽车0号", 2, {"汽车", "0号"}},
        WrapCase{"AWordLongerThanTheLineBreaksInside", "Supercalifragilistic", 8, {"Supercal", "ifragili", "stic"}},
        WrapCase{"NewlinesStayAndEachLineWraps", "ab cd\nef", 2, {"ab", "cd", "ef"}},
        WrapCase{"ABlankLineStays", "a\n\nb", 5, {"a", "", "b"}},
        WrapCase{"NoWidthBreaksOnlyAtNewlines", "a long line\nnext", 0, {"a long line", "next"}},
        WrapCase{"ALineNarrowerThanOneCharacterStillShowsEachOne", "赛艇", 0.5f, {"赛", "艇"}}),
    CaseName());

}  // namespace
