// The runner's string table read from small XML fixtures on disk.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "runner/Language.h"

namespace {

// Works on the one table the process shares. Each test writes its XML into a temporary directory
// and loads it with init(), and SetUp() empties the table so that entries from an earlier test
// cannot satisfy a lookup.
class LanguageTest : public EngineFixture {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        EngineFixture::SetUp();
        // The directory is set before anything else because write() builds its paths from it.
        dir = useTempDataDir("language");
        // The table is the process's; start every test from a known one.
        ASSERT_TRUE(table().initFromText("<texts/>", "empty"));
    }

    static Language& table() { return *Language::getInstance(); }

    std::string write(const std::string& name, const std::string& text) {
        std::filesystem::path path = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before init() opens it. Binary mode keeps line ends and UTF-8 bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    void fillWithSeven() {
        // A failed ASSERT leaves this helper but not the calling test, which would go on with an
        // empty table.
        ASSERT_TRUE(table().init(write("seven.xml", R"(<texts><lang name="7" value="seven"/></texts>)")));
    }
};

TEST_F(LanguageTest, EntriesStartAtTheFirstLangAndRunThroughEverySibling) {
    // The names cover the number parsing: 12abc gives 12, abc gives 0, and a value too large for
    // int gives INT_MAX. Id 2 appears twice and the later text wins.
    const std::string file = write("strings.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <other name="1" value="before the first lang: ignored"/>
  <lang name="2" value="two"/>
  <item name="3" value="a sibling of another name"/>
  <lang name="2" value="two again"/>
  <lang name="12abc" value="twelve"/>
  <lang name="abc" value="zero"/>
  <lang name="-4" value="minus four"/>
  <lang name="99999999999" value="clamped"/>
  <lang name="5"/>
  <lang value="no name"/>
  <lang name="6" value="  kept  as&#10;given &amp; "/>
  <lang name="8" value="中文"/>
</strings>)");

    ASSERT_TRUE(table().init(file));

    const struct {
        int id;
        const char* text;
    } expected[] = {
        {2, "two again"}, {3, "a sibling of another name"}, {12, "twelve"}, {0, "zero"}, {-4, "minus four"},
        {INT_MAX, "clamped"}, {6, "  kept  as\ngiven & "}, {8, "中文"},
    };
    for (const auto& e : expected) EXPECT_EQ(table().getString(e.id), e.text) << "id " << e.id;
    EXPECT_EQ(table().getString(1), "");
    // The entry with no name is covered as well: it comes after the abc entry, so had it been
    // stored under 0 it would have replaced "zero".
    EXPECT_EQ(table().getString(5), "") << "an entry without a value stores nothing";
    // Eight ids in all. The lookups of 1 and 5 just above have not added entries of their own.
    EXPECT_EQ(table().size(), std::size(expected));
}

TEST_F(LanguageTest, AnUnknownIdGivesEmptyTextAndAddsNothing) {
    fillWithSeven();
    EXPECT_EQ(table().getString(8), "");
    // Asked twice because a first lookup that inserted an empty entry would still look right; the
    // size check then rules that out.
    EXPECT_EQ(table().getString(8), "");
    EXPECT_EQ(table().size(), 1u);
    EXPECT_EQ(table().getString(7), "seven");
}

TEST_F(LanguageTest, ABadFileFailsAndLeavesTheTableAsItWas) {
    fillWithSeven();
    const struct {
        const char* what;
        std::string file;
    } bad[] = {
        {"not well-formed", write("broken.xml", R"(<texts><lang name="1" value="x"></texts>)")},
        {"empty", write("empty.xml", "")},
        {"blank", write("blank.xml", " \n\t ")},
        {"only a declaration", write("decl.xml", R"(<?xml version="1.0"?>)")},
        {"missing", (dir / "nothing-here.xml").string()},
        {"no name", ""},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(table().init(b.file)) << b.what;
        // The old entry must survive every failure, so init() may drop the table's contents only
        // after the new document has parsed.
        EXPECT_EQ(table().getString(7), "seven") << b.what;
        EXPECT_EQ(table().size(), 1u) << b.what;
    }
    EXPECT_TRUE(logged("AnimationManager::getXmlRootElement [" + bad[0].file + "] ERROR"));
}

// A well-formed file with no lang is a valid empty table, unlike a bad file. The item is not
// taken, since reading starts at the first lang and there is none.
TEST_F(LanguageTest, ARootWithoutLangClearsTheTableAndSucceeds) {
    fillWithSeven();
    EXPECT_TRUE(table().init(write("nolang.xml", R"(<texts><item name="1" value="x"/></texts>)")));
    EXPECT_EQ(table().size(), 0u);
    EXPECT_EQ(table().getString(1), "");
}

}  // namespace
