// Bounded fault logs: quoting file text into a log line, the first faults with their lines and then a
// count; and every engine reader that logs per fault, fed damaged files that
// would flood the log or drive a terminal, still keeping its good entries.
#include "base/FaultLog.h"

#include <functional>

#include "../assets/AssetTestDir.h"
#include "CaseName.h"
#include "assets/AnimationSetLoader.h"
#include "assets/PropertyList.h"
#include "assets/TiledMap.h"
#include "base/LogOnce.h"
#include "core/KeyValueStore.h"

namespace engine::testing {
namespace {

// A line that clears the terminal, turns it red and writes over itself.
const std::string kTerminalCodes = "\033[2J\033[31mFAKE\rstore ok x y";
// 10485760 bytes; the quoting test below spells this number out in its expected text, so the two
// change together.
const size_t kTenMiB = 10 * 1024 * 1024;

// The percent sign is escaped as well, so %25 in a log line stands for a real percent and can't be
// mistaken for the start of an escape. The case with control bytes passes its length, 6, because
// its first byte is NUL and would otherwise end the string at once.
TEST(QuoteForLog, EscapesAsTheStoreWritesKeysButKeepsTheSpace) {
    struct Case {
        std::string bytes, quoted;
    } cases[] = {
        {"moneyCount", "moneyCount"},
        {"a b%c", "a b%25c"},
        {std::string("\0\x1f\x7e\x7f\x80\xff", 6), "%00%1F~%7F%80%FF"},
        {kTerminalCodes, "%1B[2J%1B[31mFAKE%0Dstore ok x y"},
    };
    // No case is long enough to be cut, so both functions must agree here; they part only on long
    // text, as the next test shows.
    for (const Case& c : cases) {
        EXPECT_EQ(quoteForLog(c.bytes), c.quoted) << "short text is quoted whole";
        EXPECT_EQ(escapeForLog(c.bytes), c.quoted);
    }
}

TEST(QuoteForLog, LongTextIsCutWithoutSplittingAnEscapeAndSaysItsSize) {
    const std::string token(kTenMiB, 'A');
    EXPECT_EQ(quoteForLog(token), std::string(kQuotedChars, 'A') + "...(10485760 bytes)");
    // 21 escapes make 63 characters: the cut falls after whole ones only.
    std::string twentyEscapes;
    for (int i = 0; i < 20; ++i) twentyEscapes += "%FF";
    // 20 escapes are 60 characters and a 21st would pass the limit, so it is left out whole. The
    // size in brackets counts the 100 raw bytes, not the 300 escaped characters.
    EXPECT_EQ(quoteForLog(std::string(100, '\xff')), twentyEscapes + "...(100 bytes)");
    // The limit itself still fits: text of exactly kQuotedChars gets no dots and no size.
    EXPECT_EQ(quoteForLog(std::string(kQuotedChars, 'b')), std::string(kQuotedChars, 'b'));
    EXPECT_EQ(escapeForLog(std::string(100, '\xff')).size(), 300u) << "escapeForLog cuts nothing";
}

class FaultLogTest : public AssetTestDir {};

TEST_F(FaultLogTest, ShowsTheFirstFaultsWithTheirLinesThenCountsTheRest) {
    {
        // The inner block matters: finish() is not called here, so the closing count line appears
        // only because the log goes out of scope before the checks.
        FaultLog faults("data.txt");
        for (int line = 1; line <= 25; ++line) faults.fault(line, "bad %s", "entry");
        EXPECT_EQ(faults.count(), 25);
        EXPECT_FALSE(faults.clean());
    }
    ASSERT_EQ(log_.size(), 21u) << logText();
    EXPECT_EQ(log_.front(), "data.txt line 1: bad entry");
    EXPECT_EQ(log_[19], "data.txt line 20: bad entry");
    EXPECT_EQ(log_.back(), "data.txt: 5 more faults not logged (25 in all)");

    log_.clear();
    FaultLog exact("data.txt");
    for (int line = 1; line <= 20; ++line) exact.fault(line, "bad");
    exact.fault(0, "a fault of the whole file");
    exact.finish();
    exact.finish();
    ASSERT_EQ(log_.size(), 21u) << logText();
    EXPECT_EQ(log_[19], "data.txt line 20: bad");
    EXPECT_EQ(log_.back(), "data.txt: 1 more faults not logged (21 in all)") << "said once";

    log_.clear();
    FaultLog none("clean.txt");
    none.finish();
    EXPECT_TRUE(none.clean());
    EXPECT_TRUE(log_.empty());
}

// Every engine reader that logs per fault.

// A reader fed a file with good entries around `faults` faulty ones, each
// quoting `token`; true when the good entries were all read.
struct Reader {
    const char* name;
    bool countsFaults;  // false: the first fault ends the file, or each kind is said once
    std::function<std::string(const std::string& token, int faults)> file;
    // Readers that load by name first write the text into dir; those that parse text ignore it.
    // For the two whole-file readers, true means the file was refused.
    std::function<bool(const std::filesystem::path& dir, const std::string& text)> readKeepsGood;
};

// googletest finds this by argument-dependent lookup, so it must stay in Reader's namespace; a
// failing case then shows the name instead of raw bytes.
void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

// The item gets its index from 0 to n - 1, which lets a caller build distinct names; n = 0 gives
// an empty string.
std::string repeated(int n, const std::function<std::string(int)>& item) {
    std::string out;
    for (int i = 0; i < n; ++i) out += item(i);
    return out;
}

const std::string kFrameRect = "<key>frame</key><string>{{0,0},{8,8}}</string>";

// A new row goes through both TEST_P tests below, and with countsFaults set also through the
// 25-fault test.
const Reader kReaders[] = {
    {"KeyValueStore", true,
     [](const std::string& token, int faults) {
         // One good entry stands before the faults and one after, so a reader that gave up midway
         // would lose isGuide.
         return "keyvalues 1\nint moneyCount 900\n" + repeated(faults, [&](int) { return token + " k 5\n"; }) +
                "bool isGuide true\n";
     },
     [](const std::filesystem::path&, const std::string& text) {
         KeyValueStore::Entries entries;
         KeyValueStore::parse(text, "keyvalues.txt", entries);
         // Exactly two entries: a faulty line that slipped in would fail this too. The bool true
         // is stored as 1.
         return entries.size() == 2 && entries["moneyCount"].value == 900 && entries["isGuide"].value == 1;
     }},
    {"StandInManifest", true,
     [](const std::string& token, int faults) {
         return "framelist a.plist\n  frame good.png 10 20\n" +
                repeated(faults, [&](int) { return "  frame " + token + "\n"; }) + "  frame last.png 1 2\n";
     },
     [](const std::filesystem::path&, const std::string& text) {
         StandInManifest m;
         m.parse(text, "manifest.txt");
         return m.frameLists.size() == 1 && m.frameLists[0].frames.size() == 2;
     }},
    {"FrameList", true,
     [](const std::string& token, int faults) {
         // The index keeps the faulty keys apart (bad0, bad1 and so on); their {1} is no
         // rectangle, unlike kFrameRect.
         return plistDoc("<key>frames</key><dict>\n<key>good.png</key><dict>" + kFrameRect + "</dict>\n" +
                         repeated(faults,
                                  [&](int i) {
                                      return "<key>" + token + std::to_string(i) +
                                             "</key><dict><key>frame</key><string>{1}</string></dict>\n";
                                  }) +
                         "</dict>\n");
     },
     [](const std::filesystem::path& dir, const std::string& text) {
         // The temporary stream closes at the end of this statement, so the text is on disk before
         // the load; binary mode keeps its bytes unchanged.
         std::ofstream(dir / "list.plist", std::ios::binary) << text;
         return SpriteFrameCache::shared().addFramesFromFile("list.plist") &&
                SpriteFrameCache::shared().findFrame("good.png") != nullptr;
     }},
    {"AnimationSet", true,
     [](const std::string& token, int faults) {
         return "<animationset><framelist file=\"f.plist\"/>\n"
                "<animation name=\"walk\" delay=\"0.1\"><frame name=\"good.png\"/></animation>\n" +
                repeated(faults,
                         [&](int i) { return "<animation name=\"" + token + std::to_string(i) + "\"/>\n"; }) +
                "</animationset>\n";
     },
     [](const std::filesystem::path& dir, const std::string& text) {
         // The set names f.plist as its frame list, so that file must exist before loadSet for
         // walk to find good.png.
         std::ofstream(dir / "f.plist", std::ios::binary)
             << plistDoc("<key>frames</key><dict><key>good.png</key><dict>" + kFrameRect + "</dict></dict>");
         std::ofstream(dir / "set.xml", std::ios::binary) << text;
         return AnimationSetLoader::shared().loadSet("set.xml") && AnimationCache::shared().find("walk");
     }},
    // Both damage the whole file: nothing good is left to keep.
    {"PropertyList", false,
     [](const std::string& token, int) {
         return plistDoc("<key>n</key><integer>" + token + "</integer>");
     },
     [](const std::filesystem::path&, const std::string& text) {
         PlistValue v;
         return !plist::parse(text, "p.plist", v);
     }},
    {"TiledMap", false,
     [](const std::string& token, int) {
         return "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                "<layer name=\"l\"><data encoding=\"" + token + "\">1</data></layer></map>";
     },
     [](const std::filesystem::path&, const std::string& text) {
         // Some lines are said once a run; without this, a key said by an earlier test could leave
         // the log without the line that is looked for.
         engine::forgetSaidOnce();
         return TiledMap::createFromText(text, "m.tmx") == nullptr;
     }},
};

class ReaderFaults : public AssetTestDir {
protected:
    // Reads the file; every log line must be short and free of raw control
    // or high bytes.
    void readWithCleanLog(const Reader& reader, const std::string& text) {
        // One test runs several readers in turn, so each starts with an empty log and its lines
        // can be counted alone.
        log_.clear();
        EXPECT_TRUE(reader.readKeepsGood(dir_, text)) << logText();
        for (const std::string& line : log_) {
            EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
            // A failed ASSERT leaves only this helper, after the first bad byte; the calling test
            // carries on with its own checks.
            for (unsigned char c : line) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << line.substr(0, 300);
        }
    }
};

TEST_F(ReaderFaults, ManyFaultsLogTheFirst20WithLinesThenTheirCount) {
    for (const Reader& reader : kReaders) {
        if (!reader.countsFaults) continue;
        SCOPED_TRACE(reader.name);
        readWithCleanLog(reader, reader.file("bad", 25));
        // Must stop the test on a mismatch, since the loop below indexes the first 20 lines.
        ASSERT_EQ(log_.size(), 21u) << logText();
        for (size_t i = 0; i < 20; ++i) EXPECT_NE(log_[i].find(" line "), std::string::npos) << log_[i];
        EXPECT_NE(log_.back().find(": 5 more faults not logged (25 in all)"), std::string::npos) << log_.back();
    }
}

// ReaderFaults is already a googletest fixture, so only the parameter interface is added; the
// plain TEST_F above keeps using the base class.
class ReaderFaultsTest : public ReaderFaults, public ::testing::WithParamInterface<Reader> {};

TEST_P(ReaderFaultsTest, TerminalCodesInTheFileAreEscaped) {
    readWithCleanLog(GetParam(), GetParam().file(kTerminalCodes, 1));
    // The search ends at FAKE because readers differ in how much of the token they quote; the
    // store, for one, stops at the first space.
    EXPECT_NE(logText().find("%1B[2J%1B[31mFAKE"), std::string::npos) << logText();
}

TEST_P(ReaderFaultsTest, ATenMegabyteTokenIsCut) {
    readWithCleanLog(GetParam(), GetParam().file(std::string(kTenMiB, 'A'), 1));
    // The size is left out of the search: FrameList and AnimationSet put an index after the token,
    // which makes their names longer than kTenMiB.
    EXPECT_NE(logText().find(std::string(10, 'A') + "...("), std::string::npos) << logText();
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderFaultsTest, ::testing::ValuesIn(kReaders), CaseName());

TEST_F(FaultLogTest, TheStoreQuotesAnUnknownTypeEscaped) {
    KeyValueStore::Entries entries;
    EXPECT_FALSE(KeyValueStore::parse("keyvalues 1\n" + kTerminalCodes + "\n", "keyvalues.txt", entries));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "keyvalues.txt line 2: dropped: unknown type \"%1B[2J%1B[31mFAKE%0Dstore\"");
}

}  // namespace
}  // namespace engine::testing
