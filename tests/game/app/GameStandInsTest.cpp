// The game's stand-ins: the whole generated directory through the loaders,
// every file the app loads at start-up, and the generator itself (the game's
// manifests read against its vocabulary of looks).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "EngineFixture.h"
#include "assets/Animation.h"
#include "assets/AnimationSetLoader.h"
#include "assets/BitmapFont.h"
#include "assets/SpriteFrame.h"
#include "assets/StandIns.h"
#include "core/FileUtils.h"
#include "standins/Looks.h"

using namespace engine;

namespace {

// The generated stand-ins alone (no real art over them), empty asset
// caches, and a scratch directory.
class GameStandIns : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        clearCaches();
        dir_ = useTempDataDir("game-standins");
        ASSERT_TRUE(StandIns::installSearchPaths((dir_ / "no-real-art").string(), BOATRACE_STANDIN_DIR));
    }
    void TearDown() override {
        clearCaches();
        StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);
        EngineFixture::TearDown();
    }
    static void clearCaches() {
        SpriteFrameCache::shared().clear();
        AnimationCache::shared().clear();
        BitmapFont::clearCache();
    }
    // Replaces the file if it exists and creates its parent directories. The temporary stream
    // closes at the end of the statement, so the text is on disk before the generator is started.
    void write(const std::string& name, const std::string& text) const {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Joins the captured log lines for failure messages, so a failed check shows what the loaders
    // reported.
    std::string logText() const {
        std::string all;
        for (const auto& l : logLines) all += l + "\n";
        return all;
    }
    // Scratch directory set in SetUp; the generator test keeps its input under in and its output
    // under out.
    std::filesystem::path dir_;
};

// Runs the whole generated stand-in directory through the loaders; its joined
// manifest reads clean with the generator's looks too.
TEST_F(GameStandIns, GeneratedStandInsLoadWithNothingMissing) {
    StandInManifest m;
    std::string text;
    ASSERT_TRUE(FileUtils::shared().readAll("manifest.txt", text));
    // Passing the vocabulary makes the parser check the look names as well as the structure.
    ASSERT_TRUE(m.parse(text, "manifest.txt", &standins::vocabulary())) << logText();

    SpriteFrameCache& frames = SpriteFrameCache::shared();
    for (const auto& list : m.frameLists) {
        ASSERT_TRUE(frames.addFramesFromFile(list.file)) << list.file;
        for (const auto& f : list.frames) {
            // The manifest is the expected side throughout: each name, size, texture and delay it
            // declares is compared with what the loader produced.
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
            // The sizes must match before the loop below indexes both lists with the same i.
            ASSERT_EQ(anim->frames().size(), a.frames.size()) << a.name;
            for (size_t i = 0; i < a.frames.size(); ++i) EXPECT_EQ(anim->frames()[i]->name(), a.frames[i]);
            EXPECT_FLOAT_EQ(anim->delay(), a.delay) << a.name;
        }
    }
    for (const auto& f : m.fonts) {
        const BitmapFont* font = BitmapFont::load(f.file);
        ASSERT_NE(font, nullptr) << f.file;
        // A sample of digits, both letter cases, the space and the percent sign, not the full
        // character set.
        for (int c : {'0', '9', 'A', 'z', ' ', '%'}) EXPECT_NE(font->glyph(c), nullptr) << f.file << " " << char(c);
        EXPECT_GE(font->lineHeight(), f.size);
    }
    for (const auto& [name, size] : m.pictures) {
        SpriteFrame* pic = frames.frameForPicture(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->originalSize(), size);
    }
    // Sounds are checked by declaration only, as a declared sound need not have a generated file.
    for (const auto& s : m.sounds) EXPECT_TRUE(StandIns::declares(s)) << s;
    // Checked last, so it covers every load above, including a lookup that failed without changing
    // a return value.
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
    EXPECT_FALSE(logged("damaged")) << logText();
}

TEST_F(GameStandIns, EveryFileTheAppLoadsAtStartUpHasAStandIn) {
    const char* sets[] = {"fengmian0.xml", "bramvelzuzhuang0.xml", "renwudonghua0.xml",
                          "bramvelxuanze0.xml", "gonggong.xml", "chengjiutiao0.xml",
                          "loding0.xml", "shou.xml", "shangdian.xml"};
    const char* lists[] = {"fengmian.plist", "zhujiao.plist", "bramvelchengjiu.plist", "feng.plist",
                           "bramvelshop.plist"};
    for (const char* s : sets) EXPECT_TRUE(AnimationSetLoader::shared().loadSet(s)) << s;
    for (const char* l : lists) EXPECT_TRUE(SpriteFrameCache::shared().addFramesFromFile(l)) << l;
    // The fallback frame has to come from one of the sets or lists just loaded, since SetUp
    // emptied the cache.
    EXPECT_NE(SpriteFrameCache::shared().findFrame(AnimationSetLoader::kFallbackFrame), nullptr);
    EXPECT_TRUE(FileUtils::shared().missing().empty()) << logText();
}

// The generator itself: a manifest fault fails it; a rerun drops stale files;
// the other manifests beside manifest.txt are read too, each on its own.
TEST_F(GameStandIns, GeneratorRefusesFaultsAndRemovesStaleFiles) {
    const std::string tool = std::string(BOATRACE_BINARY_DIR) + "/make_standins";
    const std::string out = (dir_ / "out").string();
    // The input directory is rebuilt on each call, so a b-part.txt from one case cannot leak into
    // the next. The output directory is kept, which the stale-file check further down depends on.
    auto run = [&](const std::string& manifest, const std::string& other = "") {
        std::filesystem::remove_all(dir_ / "in");
        write("in/manifest.txt", manifest);
        if (!other.empty()) write("in/b-part.txt", other);
        // Leak detection is off so that a leak report cannot turn a good run into a failing exit
        // status. The quotes keep paths with spaces whole, and the expected complaints on stderr
        // are dropped.
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 '" + tool + "' '" + (dir_ / "in").string() + "' '" + out + "' 2>/dev/null";
        return std::system(command.c_str());
    };
    // The animation uses y.png, but only x.png is declared.
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\nanimset a.xml\n anim w 0.1 y.png\n"), 0);
    EXPECT_NE(run("framelist a.plist\nframelist a.plist\n"), 0) << "declared twice";
    EXPECT_NE(run("framelist a.plist\n", "framelist a.plist\n"), 0) << "declared in two files";
    EXPECT_NE(run("framelist a.plist\n", " frame y.png 1 1\n"), 0) << "a frame continuing the file before";
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1 glitter\n"), 0) << "an unknown look";
    // The list and the font share the stem a, so both claim the same image.
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\nfont a.fnt 12\n"), 0) << "a font page over an atlas";
    EXPECT_NE(run("picture ../x.png 1 1\n"), 0) << "outside the output directory";
    EXPECT_NE(run("framelist a.plist\n frame x.png 1 1\n", "look y.png coin\n"), 0) << "a look on an undeclared frame";
    // The sizes agree at 2 by 2 here; only the looks, coin and ring, differ.
    EXPECT_NE(run("framelist a.plist\n frame x.png 2 2 coin\nframelist b.plist\n frame x.png 2 2 ring\n"), 0)
        << "one frame drawn two ways in two lists";
    EXPECT_NE(run("framelist a.plist\n frame x.png 2 2 coin\n", "framelist b.plist\n frame x.png 3 2 coin\n"), 0)
        << "one frame of two sizes in two files' lists";
    // The accepted counterpart of the two cases above. Its 0 also shows that the tool can run, so
    // the refusals are not just a command that fails every time.
    EXPECT_EQ(run("framelist a.plist\n frame x.png 2 2 coin\nframelist b.plist\n frame x.png 2 2 coin\n"), 0)
        << "a frame shared by two lists, the same in both";

    // These runs are asserted, because the file checks after them mean nothing if the generator
    // failed.
    ASSERT_EQ(run("framelist old.plist\n frame x.png 1 1\nfont f.fnt 12\n"), 0);
    // Proves the file was there, so its absence after the next run is a removal.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/old.plist"));
    // The second manifest's animation takes x.png from new.plist, declared in the first, by way of
    // its uses line.
    ASSERT_EQ(run("framelist new.plist\n frame x.png 1 1\n", "animset b.xml\n uses new.plist\n anim w 0.1 x.png\n"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/old.plist"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out/f.fnt"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/new.plist"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out/b.xml")) << "the second manifest was read";

    // The joined copy is what the run-time reader sees: both files' names.
    ASSERT_TRUE(StandIns::load(out + "/manifest.txt")) << logText();
    // new.plist comes from manifest.txt and b.xml from b-part.txt, so the two checks together need
    // both in the joined copy.
    EXPECT_TRUE(StandIns::declares("new.plist"));
    EXPECT_TRUE(StandIns::declares("b.xml"));
}

}  // namespace
