// Stand-in manifests: good and faulty lines, looks read against a vocabulary
// of the test's own (the engine knows no look) or not read without one,
// numbers, and real files winning over stand-ins of the same name. The game's
// generated stand-ins and the generator are tested in game_tests.
#include "assets/StandIns.h"

#include <string>

#include "AssetTestDir.h"

namespace engine::testing {
namespace {

using StandInsTest = AssetTestDir;

// A few words of the test's own.
bool testKind(const std::string& kind, bool& hasText) {
    hasText = kind == "button";
    return hasText || kind == "boat" || kind == "coin" || kind == "dimmer";
}
bool testModifier(const std::string& m) { return m == "green" || m == "pressed" || m == "player" || m == "enemy"; }
bool testSound(const std::string& kind) { return kind == "thud" || kind == "silent"; }
const StandInVocabulary kTestWords{testKind, testModifier, testSound};

TEST_F(StandInsTest, ManifestKeepsGoodLinesAndNamesEachFaultyOne) {
    const char* text =
        "# comment\n"
        "framelist a.plist\n"
        "  frame \"one frame.png\" 10 20   # trailing comment\n"
        "  frames f%d.png 1 3 5 6\n"
        "  frame bad.png 10\n"            // line 5: too few numbers
        "animset a.xml\n"
        "  uses a.plist\n"
        "  anim walk 0.1 \"one frame.png\" f1.png\n"
        "  anim slow -1 f1.png\n"         // line 9: delay must be positive
        "  animseq run 0.2 f%d.png 1 3\n"
        "picture bg.png 540 960\n"
        "  frame late.png 1 1\n"          // line 12: a frame outside a frame list
        "  frames g%d%d.png 1 2 1 1\n"    // line 13: outside a list too
        "sound \"theme song.mp3\"\n"
        "font digits.fnt 24\n"
        "colour red\n";                   // line 16: unknown kind
    StandInManifest m;
    EXPECT_FALSE(m.parse(text, "test-manifest"));
    for (int line : {5, 9, 12, 13, 16}) EXPECT_EQ(logged("line " + std::to_string(line) + ":"), 1) << logText();
    EXPECT_EQ(log_.size(), 5u) << logText();

    ASSERT_EQ(m.frameLists.size(), 1u);
    EXPECT_EQ(m.frameLists[0].texture, "a.png");
    ASSERT_EQ(m.frameLists[0].frames.size(), 4u);
    EXPECT_EQ(m.frameLists[0].frames[0].name, "one frame.png");
    EXPECT_EQ(m.frameLists[0].frames[3].name, "f3.png");
    EXPECT_EQ(m.frameLists[0].frames[3].height, 6);
    ASSERT_EQ(m.animSets.size(), 1u);
    EXPECT_EQ(m.animSets[0].lists, std::vector<std::string>{"a.plist"});
    ASSERT_EQ(m.animSets[0].anims.size(), 2u);
    EXPECT_EQ(m.animSets[0].anims[1].frames, (std::vector<std::string>{"f1.png", "f2.png", "f3.png"}));
    EXPECT_EQ(m.pictures.at("bg.png"), Size(540, 960));
    EXPECT_EQ(m.fileNames(), (std::set<std::string>{"a.plist", "a.xml", "bg.png", "digits.fnt", "theme song.mp3"}));
}

TEST_F(StandInsTest, LooksAreReadFromEveryKindOfLineAndFaultyOnesAreNamed) {
    const char* text =
        "framelist a.plist\n"
        "  frame play.png 200 80 button \"Play now\" green pressed\n"
        "  frames boat%d.png 0 2 80 130 boat player %d\n"
        "  frame plain.png 10 10\n"
        "  frame x.png 10 10 glitter\n"             // line 5: unknown kind
        "  frame y.png 10 10 button\n"              // line 6: a button needs its word
        "  frame z.png 10 10 coin shiny\n"          // line 7: unknown modifier
        "picture dim.png 540 960 dimmer 40\n"
        "sound hit.ogg thud\n"
        "sound theme.mp3\n"
        "sound beep.ogg squeak\n"                   // line 11: unknown sound
        "look plain.png coin\n"
        "looks boat%d.png 1 2 boat enemy\n";
    StandInManifest m;
    EXPECT_FALSE(m.parse(text, "looks", &kTestWords));
    for (int line : {5, 6, 7, 11}) EXPECT_EQ(logged("line " + std::to_string(line) + ":"), 1) << logText();
    EXPECT_EQ(log_.size(), 4u) << logText();

    ASSERT_EQ(m.frameLists.size(), 1u);
    const auto& frames = m.frameLists[0].frames;
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].look, (StandInLook{"button", "Play now", {"green", "pressed"}}));
    EXPECT_EQ(frames[1].look, (StandInLook{"boat", "", {"player", "0"}}));
    EXPECT_EQ(frames[3].look, (StandInLook{"boat", "", {"player", "2"}})) << "%d is each frame's number";
    EXPECT_EQ(frames[4].look, StandInLook()) << "no look: an outline";
    EXPECT_EQ(m.pictureLooks.at("dim.png"), (StandInLook{"dimmer", "", {"40"}}));
    EXPECT_EQ(m.soundKinds.at("hit.ogg"), "thud");
    EXPECT_EQ(m.soundKinds.at("theme.mp3"), "silent");
    EXPECT_FALSE(m.sounds.count("beep.ogg"));

    // `look` lines apply across the manifest; one naming nothing is refused.
    std::vector<std::string> unknown;
    EXPECT_TRUE(m.applyNamedLooks(unknown));
    EXPECT_EQ(frames[4].look.kind, "coin");
    EXPECT_EQ(frames[2].look, (StandInLook{"boat", "", {"enemy"}}));
    EXPECT_EQ(frames[1].look.modifiers[0], "player") << "outside the looks range";
    ASSERT_TRUE(m.parse("look nothing.png coin\n", "more", &kTestWords));
    EXPECT_FALSE(m.applyNamedLooks(unknown));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(unknown[0].find("nothing.png (more line 1)"), std::string::npos) << unknown[0];
}

// The run-time load needs names and sizes only: without a vocabulary a look
// or a sound kind is never a fault, and looks stay empty.
TEST_F(StandInsTest, WithoutAVocabularyLooksAreNotRead) {
    StandInManifest m;
    EXPECT_TRUE(m.parse("framelist a.plist\n  frame x.png 10 10 glitter shiny\n"
                        "picture p.png 4 5 button\nsound beep.ogg squeak\nlook x.png coin\n",
                        "run time"))
        << logText();
    ASSERT_EQ(m.frameLists.at(0).frames.size(), 1u);
    EXPECT_EQ(m.frameLists[0].frames[0].look, StandInLook());
    EXPECT_EQ(m.pictures.at("p.png"), Size(4, 5));
    EXPECT_TRUE(m.pictureLooks.empty());
    EXPECT_EQ(m.soundKinds.at("beep.ogg"), "squeak");
    EXPECT_TRUE(log_.empty()) << logText();
}

// A number is digits and nothing else: a NUL inside a word once let the
// rest of it through as 0 (a size, or a look's variant).
TEST_F(StandInsTest, NumbersAreDigitsOnly) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"a NUL in a size", "picture a.png \0junk 5\n"s},
        {"a NUL before a word taken as a variant", "picture a.png 5 5 coin \0\xf7yellow\n"s},
        {"a NUL in a delay", "animset a.xml\n  anim walk 0.1\0x f1.png\n"s},
        {"a sign", "picture a.png +5 5\n"},
        {"a blank the words keep", "picture a.png \v5 5\n"},
        {"an exponent", "picture a.png 1e3 5\n"},
        {"hex", "picture a.png 0x10 5\n"},
        {"past the largest", "picture a.png 100001 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        StandInManifest m;
        EXPECT_FALSE(m.parse(c.line, "numbers", &kTestWords));
        EXPECT_EQ(log_.size(), 1u) << logText();
        EXPECT_TRUE(m.pictures.empty());
        EXPECT_TRUE(m.animSets.empty() || m.animSets[0].anims.empty());
    }
    StandInManifest m;
    EXPECT_TRUE(m.parse("picture a.png 0 100000 coin 007\n", "numbers", &kTestWords));
    EXPECT_EQ(m.pictures.at("a.png"), Size(0, 100000));
    EXPECT_EQ(m.pictureLooks.at("a.png"), (StandInLook{"coin", "", {"007"}}));
}

// Real files first, stand-ins second, file by file: a real frame list wins
// over the stand-in one, and what has no real file still comes from the
// stand-ins (both directories the test's own).
TEST_F(StandInsTest, RealFileBeatsTheStandInOfTheSameName) {
    auto list = [](const std::string& frame, int w, int h) {
        return plistDoc("<key>frames</key><dict><key>" + frame + "</key><dict><key>frame</key><string>{{0,0},{" +
                        std::to_string(w) + "," + std::to_string(h) + "}}</string></dict></dict>");
    };
    write("standins/manifest.txt", "framelist both.plist\n  frame stand-in.png 30 40\n"
                                   "framelist only.plist\n  frame only.png 5 6\npicture both.png 50 60\n");
    write("standins/both.plist", list("stand-in.png", 30, 40));
    write("standins/only.plist", list("only.png", 5, 6));
    write("real/both.plist", list("real.png", 7, 9));
    // A real picture header: 33 x 44.
    write("real/both.png", "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\0\x21\0\0\0\x2c", 16));
    ASSERT_TRUE(StandIns::installSearchPaths((dir_ / "real").string(), (dir_ / "standins").string())) << logText();

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addFramesFromFile("both.plist"));
    ASSERT_NE(frames.findFrame("real.png"), nullptr);
    EXPECT_EQ(frames.findFrame("real.png")->originalSize(), Size(7, 9));
    EXPECT_EQ(frames.findFrame("stand-in.png"), nullptr) << "the stand-in list was not read";
    ASSERT_NE(frames.frameForPicture("both.png"), nullptr);
    EXPECT_EQ(frames.frameForPicture("both.png")->originalSize(), Size(33, 44));
    ASSERT_TRUE(frames.addFramesFromFile("only.plist"));
    EXPECT_NE(frames.findFrame("only.png"), nullptr) << "no real file: the stand-in";
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
}

}  // namespace
}  // namespace engine::testing
