// Property lists: every value kind read into the tree, damaged and missing
// files refused with one line naming them, the search path, and the point and
// rectangle strings of frame lists.
#include "assets/PropertyList.h"

#include "AssetTestDir.h"

namespace engine::testing {
namespace {

using PlistTest = AssetTestDir;

TEST_F(PlistTest, ReadsEveryValueKindIntoTheTree) {
    const std::string text = plistDoc(
        "<key>name</key><string>boat &amp; wave</string>\n"
        "<key>count</key><integer>-42</integer>\n"
        "<key>speed</key><real>2.5</real>\n"
        "<key>on</key><true/>\n"
        "<key>off</key><false/>\n"
        "<!-- a comment is not a value -->\n"
        "<key>list</key><array><integer>1</integer><dict><key>x</key><string>{1,2}</string></dict></array>\n");
    // The text goes straight to the parser, so the file name passed with it serves log lines and
    // no file has to exist.
    PlistValue root;
    ASSERT_TRUE(plist::parse(text, "kinds.plist", root)) << logText();
    ASSERT_TRUE(root.isDict());
    // The XML entity for the ampersand arrives decoded, so readers see plain text.
    EXPECT_EQ(root.get("name")->asString(), "boat & wave");
    EXPECT_EQ(root.get("count")->integer, -42);
    EXPECT_DOUBLE_EQ(root.get("speed")->asNumber(), 2.5);
    EXPECT_TRUE(root.get("on")->asBool());
    // The fallback given here is true, so a false answer shows that the stored value was read and
    // not the fallback.
    EXPECT_FALSE(root.get("off")->asBool(true));
    const PlistValue* list = root.get("list");
    // The size is asserted before indexing, because reading array[1] of a shorter list would run
    // past its end.
    ASSERT_EQ(list->array.size(), 2u);
    EXPECT_EQ(list->array[0].integer, 1);
    EXPECT_EQ(list->array[1].get("x")->asString(), "{1,2}");
    // An absent key gives a null pointer, so a caller must check the result before reading through
    // it.
    EXPECT_EQ(root.get("absent"), nullptr);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PlistTest, DamagedFileIsRefusedWithOneLineNamingIt) {
    const char* damaged[] = {
        "<plist><dict><key>a</key><string>x</string>",        // unclosed
        "<plist><dict><key>a</key><integer>12x</integer></dict></plist>",  // bad number
        "<plist><dict><key>a</key><real></real></dict></plist>",           // empty number
        "<plist><dict><key>a</key></dict></plist>",           // key without value
        "<plist><dict><string>a</string></dict></plist>",     // value without key
        "<plist><dict><key>a</key><colour/></dict></plist>",  // unknown element
        "<plist></plist>",                                    // no value
        "",
    };
    for (const char* text : damaged) {
        // Clearing the log for each text makes the count of one below belong to this text alone.
        log_.clear();
        PlistValue root;
        EXPECT_FALSE(plist::parse(text, "broken.plist", root)) << text;
        EXPECT_EQ(log_.size(), 1u) << text;
        EXPECT_EQ(logged("broken.plist"), 1) << text;
    }
}

TEST_F(PlistTest, DamageIsLoggedWithItsLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"<plist><dict>\n<key>a</key><integer>1</integer>\n<key>b</key><integer>2x</integer>\n</dict></plist>",
         "broken.plist line 3: bad integer '2x'"},
        {"<plist><dict>\n<key>a</key>\n<colour/></dict></plist>", "broken.plist line 3: unknown element <colour>"},
        {"<plist><dict>\n\n<key>a</key><string>x</strin></dict></plist>", "broken.plist line 3: XML_ERROR_"},
    };
    for (const Case& c : cases) {
        log_.clear();
        PlistValue root;
        EXPECT_FALSE(plist::parse(c.text, "broken.plist", root));
        EXPECT_EQ(logged(c.where), 1) << logText();
    }
    PlistValue root;
    ASSERT_TRUE(plist::parse("<plist><dict>\n<key>a</key>\n<string>x</string></dict></plist>", "ok.plist", root));
    EXPECT_EQ(root.get("a")->line, 3) << "a value keeps its line for its reader's own faults";
}

TEST_F(PlistTest, LoadReadsThroughTheSearchPathAndReportsAMissingFile) {
    write("sub/ok.plist", plistDoc("<key>a</key><integer>7</integer>"));
    PlistValue root;
    // The relative name resolves against the test's temporary directory, the one search path the
    // fixture sets.
    ASSERT_TRUE(plist::load("sub/ok.plist", root));
    EXPECT_EQ(root.get("a")->integer, 7);
    EXPECT_FALSE(plist::load("nowhere.plist", root));
    // A failed load also enters the name, as it was asked for, in the shared set of missing files.
    EXPECT_EQ(FileUtils::shared().missing().count("nowhere.plist"), 1u);
}

TEST(PlistGeometry, ParsesPointAndRectStringsAndRefusesMalformedOnes) {
    Vec2 v;
    // Blanks inside the braces are allowed around both numbers.
    ASSERT_TRUE(plist::parseVec2("{ 1.5 , -2 }", v));
    EXPECT_EQ(v, Vec2(1.5f, -2));
    Rect r;
    ASSERT_TRUE(plist::parseRect("{{2,4},{100, 50}}", r));
    EXPECT_EQ(r, Rect(2, 4, 100, 50));
    Size s;
    ASSERT_TRUE(plist::parseSize("{30,40}", s));
    EXPECT_EQ(s, Size(30, 40));

    // In order: empty, no closing brace, no braces, three numbers, one number, letters for
    // numbers, and text after the closing brace.
    for (const char* bad : {"", "{1,2", "1,2", "{1,2,3}", "{1}", "{a,b}", "{1,2}x"})
        EXPECT_FALSE(plist::parseVec2(bad, v)) << bad;
    // In order: a bare point, a size of one number, no outer closing brace, no comma between the
    // pairs, and a third pair.
    for (const char* bad : {"{1,2}", "{{1,2},{3}}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}"})
        EXPECT_FALSE(plist::parseRect(bad, r)) << bad;
}

}  // namespace
}  // namespace engine::testing
