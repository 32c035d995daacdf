// Stand-in assets: the manifest's good and faulty lines and looks, the
// generated files loading with nothing missing, every start-up file covered,
// real art winning over its stand-in, and the generator's refusals and
// clean-up.
#include "assets/StandIns.h"

#include <cstdlib>

#include "AssetTestDir.h"
#include "assets/AnimationSetLoader.h"

namespace engine::testing {
namespace {

using StandInsTest = AssetTestDir;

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
    EXPECT_FALSE(m.parse(text, "looks"));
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
    ASSERT_TRUE(m.parse("look nothing.png coin\n", "more"));
    EXPECT_FALSE(m.applyNamedLooks(unknown));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_NE(unknown[0].find("nothing.png (more line 1)"), std::string::npos) << unknown[0];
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
        EXPECT_FALSE(m.parse(c.line, "numbers"));
        EXPECT_EQ(log_.size(), 1u) << logText();
        EXPECT_TRUE(m.pictures.empty());
        EXPECT_TRUE(m.animSets.empty() || m.animSets[0].anims.empty());
    }
    StandInManifest m;
    EXPECT_TRUE(m.parse("picture a.png 0 100000 coin 007\n", "numbers"));
    EXPECT_EQ(m.pictures.at("a.png"), Size(0, 100000));
    EXPECT_EQ(m.pictureLooks.at("a.png"), (StandInLook{"coin", "", {"007"}}));
}

// Runs the whole generated stand-in directory through the loaders.
TEST_F(StandInsTest, GeneratedStandInsLoadWithNothingMissing) {
    ASSERT_TRUE(StandIns::installSearchPaths(dir_.string(), BOATRACE_STANDIN_DIR)) << logText();
    StandInManifest m;
    std::string text;
    ASSERT_TRUE(FileUtils::shared().readAll("manifest.txt", text));
    ASSERT_TRUE(m.parse(text, "manifest.txt"));

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (const auto& list : m.frameLists) {
        ASSERT_TRUE(frames.addFramesFromFile(list.file)) << list.file;
        for (const auto& f : list.frames) {
            SpriteFrame* frame = frames.findFrame(f.name);
            ASSERT_NE(frame, nullptr) << f.name;
            EXPECT_EQ(frame->originalSize(), Size(f.width, f.height)) << f.name;
            EXPECT_EQ(frame->textureFile(), list.texture);
        }
    }
    for (const auto& set : m.animSets) {
        ASSERT_TRUE(AnimationSetLoader::shared().loadSet(set.file)) << set.file;
        for (const auto& a : set.anims) {
            Animation* anim = AnimationCache::shared().find(a.name);
            ASSERT_NE(anim, nullptr) << a.name;
            ASSERT_EQ(anim->frames().size(), a.frames.size()) << a.name;
            for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_EQ(anim->frames()[i]->name(), a.frames[i]);
            EXPECT_FLOAT_EQ(anim->delay(), a.delay) << a.name;
        }
    }
    for (const auto& f : m.fonts) {
        const BitmapFont* font = BitmapFont::load(f.file);
        ASSERT_NE(font, nullptr) << f.file;
        for (int c : {'0', '9', 'A', 'z', ' ', '%'}) EXPECT_NE(font->glyph(c), nullptr) << f.file << " " << char(c);
        EXPECT_GE(font->lineHeight(), f.size);
    }
    for (const auto& [name, size] : m.pictures) {
        SpriteFrame* pic = frames.frameForPicture(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->originalSize(), size);
    }
    for (const auto& s : m.sounds) EXPECT_TRUE(StandIns::declares(s)) << s;
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
    EXPECT_EQ(logged("damaged"), 0) << logText();
}

TEST_F(StandInsTest, EveryFileTheAppLoadsAtStartUpHasAStandIn) {
    ASSERT_TRUE(StandIns::installSearchPaths(dir_.string(), BOATRACE_STANDIN_DIR));
    const char* sets[] = {"fengmian0.xml", "bramvelzuzhuang0.xml", "renwudonghua0.xml",
                          "bramvelxuanze0.xml", "gonggong.xml", "chengjiutiao0.xml",
                          "loding0.xml", "shou.xml", "shangdian.xml"};
    const char* lists[] = {"fengmian.plist", "zhujiao.plist", "bramvelchengjiu.plist", "feng.plist",
                           "bramvelshop.plist"};
    for (const char* s : sets) EXPECT_TRUE(AnimationSetLoader::shared().loadSet(s)) << s;
    for (const char* l : lists) EXPECT_TRUE(SpriteFrameCache::shared().addFramesFromFile(l)) << l;
    EXPECT_NE(SpriteFrameCache::shared().findFrame(AnimationSetLoader::kFallbackFrame), nullptr);
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
}

TEST_F(StandInsTest, RealFileBeatsTheStandInOfTheSameName) {
    const std::string frameList = plistDoc(
        "<key>frames</key><dict><key>standin test one.png</key><dict>"
        "<key>frame</key><string>{{0,0},{7,9}}</string></dict></dict>");
    write("real/standin_test.plist", frameList);
    // A real picture header: 33 x 44.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\0\x21\0\0\0\x2c", 16);
    write("real/standin_test_bg.png", png);
    ASSERT_TRUE(StandIns::installSearchPaths((dir_ / "real").string(), BOATRACE_STANDIN_DIR));

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addFramesFromFile("standin_test.plist"));
    ASSERT_NE(frames.findFrame("standin test one.png"), nullptr);
    EXPECT_EQ(frames.findFrame("standin test one.png")->originalSize(), Size(7, 9));
    EXPECT_EQ(frames.findFrame("standin_test_1.png"), nullptr) << "the stand-in list was not read";
    ASSERT_NE(frames.frameForPicture("standin_test_bg.png"), nullptr);
    EXPECT_EQ(frames.frameForPicture("standin_test_bg.png")->originalSize(), Size(33, 44));
    // Names without a real file still come from the stand-ins.
    EXPECT_TRUE(AnimationSetLoader::shared().loadSet("gonggong.xml"));
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
}

// The generator itself: a manifest fault fails it; a rerun drops stale files;
// the other manifests beside manifest.txt are read too, each on its own.
TEST_F(StandInsTest, GeneratorRefusesFaultsAndRemovesStaleFiles) {
    const std::string tool = std::string(BOATRACE_BINARY_DIR) + "/make_standins";
    const std::string out = (dir_ / "out").string();
    auto run = [&](const std::string& manifest, const std::string& other = "") {
        std::filesystem::remove_all(dir_ / "in");
        write("in/manifest.txt", manifest);
        if (!other.empty()) write("in/b-part.txt", other);
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 '" + tool + "' '" + (dir_ / "in").string() + "' '" + out + "' 2>/dev/null";
        return std::system(command.c_str());
    };
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\nanimset a.xml\n anim w 0.1 y.png\n"), 0);
    EXPECT_NE(run("framelist a.plist\nframelist a.plist\n"), 0) << "declared twice";
    EXPECT_NE(run("framelist a.plist\n", "framelist a.plist\n"), 0) << "declared in two files";
    EXPECT_NE(run("framelist a.plist\n", " frame y.png 1 1\n"), 0) << "a frame continuing the file before";
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1 glitter\n"), 0) << "an unknown look";
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\nfont a.fnt 12\n"), 0) << "a font page over an atlas";
    EXPECT_NE(run("picture ../x.png 1 1\n"), 0) << "outside the output directory";
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\n", "look y.png coin\n"), 0) << "a look on an undeclared frame";
    EXPECT_NE(run("framelist a.plist\n frame x.png 2 2 coin\nframelist b.plist\n frame x.png 2 2 ring\n"), 0)
        << "one frame drawn two ways in two lists";
    EXPECT_NE(run("framelist a.plist\n frame x.png 2 2 coin\n", "framelist b.plist\n frame x.png 3 2 coin\n"), 0)
        << "one frame of two sizes in two files' lists";
    EXPECT_EQ(run("framelist a.plist\n frame x.png 2 2 coin\nframelist b.plist\n frame x.png 2 2 coin\n"), 0)
        << "a frame shared by two lists, the same in both";

    ASSERT_EQ(run("framelist old.plist\n frame x.png 1 1\nfont f.fnt 12\n"), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/old.plist"));
    ASSERT_EQ(run("framelist new.plist\n frame x.png 1 1\n", "animset b.xml\n uses new.plist\n anim w 0.1 x.png\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/old.plist"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/f.fnt"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/new.plist"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/b.xml")) << "the second manifest was read";

    // The joined copy is what the run-time reader sees: both files' names.
    ASSERT_TRUE(StandIns::load(out + "/manifest.txt")) << logText();
    EXPECT_TRUE(StandIns::declares("new.plist"));
    EXPECT_TRUE(StandIns::declares("b.xml"));
}

}  // namespace
}  // namespace engine::testing
