// Frame lists and the frame cache: both key formats, a list loaded twice,
// missing or damaged lists refused, a missing frame reported once, and a
// picture frame's size from the file or the stand-in manifest.
#include "assets/SpriteFrame.h"

#include "AssetTestDir.h"

namespace engine::testing {
namespace {

using FrameListTest = AssetTestDir;

const std::string kFormat2 = plistDoc(
    "<key>frames</key><dict>\n"
    "  <key>boat.png</key><dict>\n"
    "    <key>frame</key><string>{{2,4},{100,50}}</string>\n"
    "    <key>offset</key><string>{3,-1}</string>\n"
    "    <key>rotated</key><true/>\n"
    "    <key>sourceColorRect</key><string>{{8,6},{100,50}}</string>\n"
    "    <key>sourceSize</key><string>{110,60}</string>\n"
    "  </dict>\n"
    "  <key>broken.png</key><dict><key>frame</key><string>{{2,4},{100}}</string></dict>\n"
    "</dict>\n"
    "<key>metadata</key><dict><key>format</key><integer>2</integer>"
    "<key>textureFileName</key><string>sheet.png</string></dict>\n");

// This list names no texture in its metadata, so the texture name has to come from the list's own
// path. It also gives its frame a second name through aliases.
const std::string kFormat3 = plistDoc(
    "<key>frames</key><dict>\n"
    "  <key>mine.png</key><dict>\n"
    "    <key>aliases</key><array><string>mine_alias.png</string></array>\n"
    "    <key>spriteOffset</key><string>{-2,5}</string>\n"
    "    <key>spriteSize</key><string>{40,30}</string>\n"
    "    <key>spriteSourceSize</key><string>{44,36}</string>\n"
    "    <key>textureRect</key><string>{{10,20},{40,30}}</string>\n"
    "    <key>textureRotated</key><false/>\n"
    "  </dict>\n"
    "</dict>\n"
    "<key>metadata</key><dict><key>format</key><integer>3</integer></dict>\n");

TEST_F(FrameListTest, ReadsBothKeyFormats) {
    write("f2.plist", kFormat2);
    write("ui/f3.plist", kFormat3);
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addFramesFromFile("f2.plist")) << logText();
    ASSERT_TRUE(cache.addFramesFromFile("ui/f3.plist")) << logText();

    SpriteFrame* boat = cache.findFrame("boat.png");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->textureFile(), "sheet.png");
    // A rotated frame keeps its rectangle as written, 100 by 50; the turn is told by the flag
    // alone and the sides are not swapped.
    EXPECT_EQ(boat->rect(), Rect(2, 4, 100, 50));
    EXPECT_TRUE(boat->rotated());
    EXPECT_EQ(boat->offset(), Vec2(3, -1));
    // The original size is sourceSize, 110 by 60, and not the 100 by 50 cut out of the sheet.
    EXPECT_EQ(boat->originalSize(), Size(110, 60));

    SpriteFrame* mine = cache.findFrame("mine.png");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->textureFile(), "ui/f3.png");  // no textureFileName: the list's own name
    EXPECT_EQ(mine->rect(), Rect(10, 20, 40, 30));
    EXPECT_FALSE(mine->rotated());
    EXPECT_EQ(mine->offset(), Vec2(-2, 5));
    EXPECT_EQ(mine->originalSize(), Size(44, 36));
    // The alias leads to the same object, not to a copy of it.
    EXPECT_EQ(cache.findFrame("mine_alias.png"), mine);

    // The damaged entry is skipped with a log line; its neighbours load.
    EXPECT_EQ(cache.findFrame("broken.png"), nullptr);
    EXPECT_EQ(logged("frame list f2.plist line 12: damaged frame \"broken.png\": skipped"), 1) << logText();
}

TEST_F(FrameListTest, LoadingAListTwiceKeepsItsFramesAndSaysNothing) {
    write("f2.plist", kFormat2);
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addFramesFromFile("f2.plist"));
    SpriteFrame* first = cache.findFrame("boat.png");
    // The first load already logs the damaged entry of this list, so the count is remembered here
    // instead of expecting an empty log.
    size_t lines = log_.size();
    EXPECT_TRUE(cache.addFramesFromFile("f2.plist"));
    EXPECT_TRUE(cache.isListLoaded("f2.plist"));
    // Comparing pointers shows that the second load did not replace the frame, so pointers handed
    // out earlier still match the cache.
    EXPECT_EQ(cache.findFrame("boat.png"), first);
    EXPECT_EQ(log_.size(), lines);
}

TEST_F(FrameListTest, MissingOrDamagedListIsRefused) {
    // This list is well-formed and lacks just the frames dictionary, while the next one is not XML
    // at all.
    write("noframes.plist", plistDoc("<key>metadata</key><dict/>"));
    write("garbage.plist", "not xml at all <");
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    for (const char* name : {"noframes.plist", "garbage.plist", "absent.plist"}) {
        EXPECT_FALSE(cache.addFramesFromFile(name)) << name;
        // A refused list must not be marked as loaded, or a later check would take its frames for
        // present.
        EXPECT_FALSE(cache.isListLoaded(name)) << name;
        EXPECT_EQ(logged(name), 1) << name << "\n" << logText();
    }
    EXPECT_EQ(FileUtils::shared().missing().count("absent.plist"), 1u);
}

TEST_F(FrameListTest, MissingFrameIsReportedOnceAndFindFrameStaysQuiet) {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    EXPECT_EQ(cache.findFrame("ghost.png"), nullptr);
    // This check has to come before the frameNamed calls, since those record the name as missing.
    EXPECT_TRUE(FileUtils::shared().missing().empty());
    EXPECT_EQ(cache.frameNamed("ghost.png"), nullptr);
    EXPECT_EQ(cache.frameNamed("ghost.png"), nullptr);
    EXPECT_EQ(FileUtils::shared().missing().count("ghost.png"), 1u);
    EXPECT_EQ(logged("ghost.png"), 1);

    // A frame added by hand is found and kept alive by the cache.
    SpriteFrame* f = SpriteFrame::create("hand.png", "hand.png", Rect(0, 0, 0, 5), false, {}, Size(0, 5));
    cache.addFrame(f);
    // Draining the pool drops the reference that create left there, so the frame lives on just
    // because the cache holds its own.
    AutoreleasePool::shared().drain();
    ASSERT_EQ(cache.frameNamed("hand.png"), f);
    // A width of zero is kept as given and not replaced by another size.
    EXPECT_EQ(f->originalSize(), Size(0, 5));
}

// Minimal headers: enough bytes for the size, no image data.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is passed because the literal starts with zero bytes, at which a plain C string
    // would end.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    // These five bytes complete the chunk's announced 13: four of width, four of height and five
    // more.
    return s + std::string("\x08\x06\0\0\0", 5);
}

std::string jpegHeader(uint16_t w, uint16_t h) {
    std::string s("\xFF\xD8", 2);
    s += std::string("\xFF\xE0\x00\x04JF", 6);  // an APP0 segment to skip
    s += std::string("\xFF\xC0\x00\x0B\x08", 5);
    // JPEG stores the height before the width, each with the high byte first, so 2000 becomes 07
    // D0.
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    return s + std::string("\x01\x01\x11\x00", 4);
}

TEST_F(FrameListTest, PictureFrameTakesItsSizeFromTheFileOrTheManifest) {
    write("bg.png", pngHeader(540, 960));
    write("photo.jpg", jpegHeader(300, 2000));
    write("bad.png", "this is no picture");
    // standin.png is never written to disk, so its 64 by 32 can come from this line alone.
    write("manifest.txt", "picture standin.png 64 32\n");
    ASSERT_TRUE(StandIns::load((dir_ / "manifest.txt").string()));

    SpriteFrameCache& cache = SpriteFrameCache::shared();
    struct Case { const char* file; bool found; Size size; };
    const Case cases[] = {
        {"bg.png", true, Size(540, 960)},
        {"photo.jpg", true, Size(300, 2000)},
        {"standin.png", true, Size(64, 32)},
        {"absent.png", false, {}},
        {"bad.png", false, {}},
    };
    for (const Case& c : cases) {
        SpriteFrame* f = cache.frameForPicture(c.file);
        ASSERT_EQ(f != nullptr, c.found) << c.file;
        // A null frame was expected here, since the assertion above has passed, and there is
        // nothing more to read.
        if (!f) continue;
        EXPECT_EQ(f->originalSize(), c.size) << c.file;
        EXPECT_EQ(f->rect(), Rect(0, 0, c.size.width, c.size.height)) << c.file;
        EXPECT_EQ(f->textureFile(), c.file);
        EXPECT_EQ(cache.frameForPicture(c.file), f) << "made once";
    }
    // The set must hold this one name: bad.png exists and is damaged rather than missing, and
    // standin.png is known from the manifest.
    EXPECT_EQ(FileUtils::shared().missing(), std::set<std::string>{"absent.png"});
    EXPECT_EQ(logged("damaged picture"), 1);
}

}  // namespace
}  // namespace engine::testing
