// Animation sets: loading their frame lists and animations, a missing frame
// replaced by the fallback (or dropped) and reported once, named animations
// as actions, and damaged or missing sets refused.
#include "assets/AnimationSetLoader.h"

#include "AssetTestDir.h"
#include "action/Animate.h"

namespace engine::testing {
namespace {

// Frames "a1.png", "a2.png" and the fallback "texiao (1).png".
const std::string kFrames = plistDoc(
    "<key>frames</key><dict>\n"
    "  <key>a1.png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string></dict>\n"
    "  <key>a2.png</key><dict><key>frame</key><string>{{10,0},{10,10}}</string></dict>\n"
    "  <key>texiao (1).png</key><dict><key>frame</key><string>{{20,0},{8,8}}</string></dict>\n"
    "</dict>\n");

// One animation per case: "walk" repeats a frame, "holey" names a frame that no list holds, and
// "nodelay" leaves out its delay. The frame list stands after the animations that need it, so a
// loader that looked frames up in document order, before loading the list, would find none of
// them.
const char* kSet = R"(<?xml version="1.0"?>
<animationset>
  <animation name="walk" delay="0.25" flipX="1" restore="1">
    <frame name="a1.png"/><frame name="a2.png"/><frame name="a1.png"/>
  </animation>
  <animation name="holey" delay="0.1">
    <frame name="a1.png"/><frame name="gone.png"/>
  </animation>
  <animation name="nodelay"><frame name="a1.png"/></animation>
  <framelist file="frames.plist"/>
</animationset>
)";

// Every test gets both files written afresh. The base SetUp has to run first, because it makes the
// directory they go into and empties the caches. The loader is one shared object, and what it
// loads ends up in the shared frame and animation caches.
class AnimationSetTest : public AssetTestDir {
protected:
    void SetUp() override {
        AssetTestDir::SetUp();
        write("frames.plist", kFrames);
        write("set.xml", kSet);
    }
    AnimationSetLoader& loader = AnimationSetLoader::shared();
};

TEST_F(AnimationSetTest, LoadsItsFrameListsAndAnimations) {
    ASSERT_TRUE(loader.loadSet("set.xml")) << logText();
    EXPECT_TRUE(SpriteFrameCache::shared().isListLoaded("frames.plist"));
    Animation* walk = AnimationCache::shared().find("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->frames().size(), 3u);
    EXPECT_EQ(walk->frames()[1]->name(), "a2.png");
    EXPECT_FLOAT_EQ(walk->delay(), 0.25f);
    // Three frames of 0.25 s each; the repeated a1.png counts both times.
    EXPECT_FLOAT_EQ(walk->duration(), 0.75f);
    EXPECT_TRUE(walk->flipX());
    // The set gives no flipY for "walk", so this checks the default.
    EXPECT_FALSE(walk->flipY());
    EXPECT_TRUE(walk->restoreOriginalFrame());
    // Without a valid delay an animation is refused, with a line saying so.
    EXPECT_EQ(AnimationCache::shared().find("nodelay"), nullptr);
    EXPECT_EQ(logged("nodelay"), 1);
}

TEST_F(AnimationSetTest, MissingFrameIsReplacedByTheFallbackAndReportedOnce) {
    ASSERT_TRUE(loader.loadSet("set.xml"));
    ASSERT_TRUE(loader.loadSet("set.xml"));  // again: harmless, nothing logged twice
    Animation* holey = AnimationCache::shared().find("holey");
    ASSERT_NE(holey, nullptr);
    ASSERT_EQ(holey->frames().size(), 2u);
    EXPECT_EQ(holey->frames()[0]->name(), "a1.png");
    EXPECT_EQ(holey->frames()[1]->name(), "texiao (1).png");
    // The fallback was found, so only the frame that was asked for counts as missing.
    EXPECT_EQ(FileUtils::shared().missing(), std::set<std::string>{"gone.png"});
    // The frame was looked up in both loads, yet it is logged only in the first.
    EXPECT_EQ(logged("gone.png"), 1);
    ASSERT_NE(AnimationCache::shared().find("walk"), nullptr);
    // Loading the set again must not append to the cached animation: 3 frames, not 6.
    EXPECT_EQ(AnimationCache::shared().find("walk")->frames().size(), 3u);
}

TEST_F(AnimationSetTest, WithoutTheFallbackAMissingFrameIsDropped) {
    // This set names no frame list and the caches start empty, so neither the frame nor the
    // fallback can be found and both names are recorded. The animation is left with no frames and
    // is not cached, but the set as a whole still counts as loaded.
    write("only.xml", R"(<animationset><animation name="x" delay="0.1">
        <frame name="gone.png"/></animation></animationset>)");
    ASSERT_TRUE(loader.loadSet("only.xml"));
    EXPECT_EQ(AnimationCache::shared().find("x"), nullptr) << "no frames left";
    EXPECT_EQ(FileUtils::shared().missing(), (std::set<std::string>{"gone.png", "texiao (1).png"}));
}

TEST_F(AnimationSetTest, NamedAnimationBecomesAnActionAndAnUnknownNameIsNothing) {
    ASSERT_TRUE(loader.loadSet("set.xml"));
    Animate* walk = loader.animationNamed("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getAnimation(), AnimationCache::shared().find("walk"));
    // Both actions play the one cached animation, but each call makes its own. Comparing addresses
    // means something only while the first action is alive, since a freed object's address may be
    // used again.
    EXPECT_NE(loader.animationNamed("walk"), walk) << "a new action each time";

    EXPECT_EQ(loader.animationNamed("swim"), nullptr);
    EXPECT_EQ(loader.animationNamed("swim"), nullptr);
    // A missing animation is recorded with the prefix "animation ", which keeps it apart from a
    // file or frame of the same name. Asking twice still logs once.
    EXPECT_EQ(FileUtils::shared().missing().count("animation swim"), 1u);
    EXPECT_EQ(logged("swim"), 1);
}

TEST_F(AnimationSetTest, DamagedOrMissingSetIsRefused) {
    // The first file never closes its elements, the second is well formed but has the wrong root,
    // and the third name is never written. Each failure must log exactly one line that names its
    // file.
    write("broken.xml", "<animationset><animation name=\"a\" delay=\"0.1\">");
    write("wrongroot.xml", "<plist/>");
    for (const char* name : {"broken.xml", "wrongroot.xml", "absent.xml"}) {
        EXPECT_FALSE(loader.loadSet(name)) << name;
        EXPECT_EQ(logged(name), 1) << name << "\n" << logText();
    }
}

// There is no fixture here, so the test silences the log itself. It turns the echo back on before
// the first ASSERT, which would otherwise leave the function with the log still silent.
TEST(AnimationTest, HoldsItsFramesAndDropsNullOnes) {
    setLogEcho(false);
    SpriteFrame* f = SpriteFrame::create("f.png", "t.png", Rect(0, 0, 1, 1), false, {}, Size(1, 1));
    RefPtr<Animation> a = Animation::create({f, nullptr, f}, 0.5f);
    // Draining gives up the pool's references. The animation lives on through the RefPtr, and the
    // frame only through the animation, so the count of 2 below is exactly its two uses, the null
    // entry having been dropped. Two frames of 0.5 s make 1 s.
    AutoreleasePool::shared().drain();
    setLogEcho(true);
    ASSERT_EQ(a->frames().size(), 2u);
    EXPECT_EQ(f->referenceCount(), 2) << "one reference per use";
    EXPECT_FLOAT_EQ(a->duration(), 1.0f);
}

}  // namespace
}  // namespace engine::testing
