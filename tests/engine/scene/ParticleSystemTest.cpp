// Particle systems: emission rate and duration, auto-removal, stop, reset and
// the particle cap, the default rate, their own random generator (the
// game's draws stay untouched), damaged descriptions, and drawing.
#include <gtest/gtest.h>

#include <map>

#include "DisplayTestDir.h"
#include "RecordingCanvas.h"
#include "assets/PropertyList.h"
#include "base/Random.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

// Writes particle descriptions as property-list text, loads them through ParticleSystem and counts
// the particles alive after a known number of frames. plistOf wraps a map from keys to finished
// value XML, and burst() is the base description that tests copy and alter. The fixture's
// running() adds a system to the running scene so that ticks advance it. A tick counts as a
// sixtieth of a second, which is what turns the rates and lifespans into the frame counts checked
// here.
std::string plistOf(const std::map<std::string, std::string>& keys) {
    std::string body;
    for (const auto& [k, v] : keys) body += "<key>" + k + "</key>" + v + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }

// 20 a second for 0.5 s: one every third frame, ten in all, each living 1 s.
std::map<std::string, std::string> burst() {
    // The burst totals 20 x 0.5 = 10 particles, just the cap, so the cap never cuts it short. No
    // variance is given, so paths can be worked out exactly; tests that need spread add their own
    // variance keys.
    return {{"maxParticles", real(10)},      {"duration", real(0.5)},          {"emissionRate", real(20)},
            {"particleLifespan", real(1)},   {"speed", real(60)},              {"angle", real(90)},
            {"startParticleSize", real(8)},  {"finishParticleSize", real(2)},  {"startColorRed", real(1)},
            {"startColorGreen", real(0.5)},  {"startColorBlue", real(0)},      {"startColorAlpha", real(1)},
            {"finishColorRed", real(1)},     {"finishColorGreen", real(0.5)},  {"finishColorBlue", real(0)},
            {"finishColorAlpha", real(0)}};
}

class ParticleSystemTest : public DisplayTestDir {
protected:
    // The first call starts the scene and later calls in the same test reuse it, so several
    // systems can run side by side.
    ParticleSystem* running(const std::string& file) {
        if (!scene) scene = runEmptyScene();
        ParticleSystem* p = ParticleSystem::create(file);
        scene->addChild(p);
        return p;
    }
    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateForItsDurationThenStops) {
    write("burst.plist", plistOf(burst()));
    ParticleSystem* p = running("burst.plist");
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getConfig().maxParticles, 10);
    // Two frames earn 2 x 20 / 60 = 0.67 of a particle, so none is born yet; the third frame
    // completes the first one.
    tick(2);
    EXPECT_EQ(p->getParticleCount(), 0);
    tick(1);
    EXPECT_EQ(p->getParticleCount(), 1);
    // Frame 29 has earned 29 / 3 = 9.67 particles, so nine are out. Frame 30 brings the tenth and
    // also ends the duration.
    tick(26);
    EXPECT_EQ(p->getParticleCount(), 9);
    EXPECT_TRUE(p->isActive());
    tick(1);
    EXPECT_EQ(p->getParticleCount(), 10);
    EXPECT_FALSE(p->isActive()) << "stops on frame round(0.5 x 60)";
    // Straight up at 60 points a second; no sideways drift without variance.
    const ParticleSystem::Particle& first = p->particles().front();
    // The first particle is born on frame 3 and moves on that frame too: frames 3 to 30 are 28
    // steps of one point each.
    EXPECT_NEAR(first.pos.y, 60 * 28 / 60.0f, 1e-2);
    EXPECT_NEAR(first.pos.x, 0, 1e-4);
    EXPECT_LT(first.size, 8);
    EXPECT_LT(first.color.a, 1);
    // The last particle was born on frame 30 and lives 60 frames, so all are gone well before
    // frame 120.
    tick(90);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene) << "stays without auto-remove";
}

TEST_F(ParticleSystemTest, AutoRemoveTakesAStoppedEmptySystemOut) {
    write("burst.plist", plistOf(burst()));
    ParticleSystem* p = running("burst.plist");
    p->setAutoRemoveOnFinish(true);
    // The scene drops its reference on auto-removal; this one keeps the system readable for the
    // checks that follow.
    RefPtr<ParticleSystem> hold(p);
    tick(30);
    p->stopSystem();
    // At frame 60 even the particle born on frame 3 is still within its 60 frames of life. Removal
    // waits until emission has stopped and no particle is left, which has happened by frame 100.
    tick(30);
    EXPECT_EQ(p->getParent(), scene) << "its particles still live";
    tick(40);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesResetStartsAgainAndMaxIsACap) {
    auto keys = burst();
    // A duration of -1 sets no end, so only stopSystem makes this system inactive.
    keys["duration"] = real(-1);
    keys["emissionRate"] = real(600);  // ten a frame, capped at 10 alive
    // Ten seconds is 600 frames, so no particle dies of age during the test and the counts change
    // only through emission and reset.
    keys["particleLifespan"] = real(10);
    write("forever.plist", plistOf(keys));
    ParticleSystem* p = running("forever.plist");
    tick(5);
    EXPECT_EQ(p->getParticleCount(), 10);
    EXPECT_TRUE(p->isActive());
    p->stopSystem();
    tick(3);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 10);
    // Reset discards the live particles at once, and the next frame's ten fill the cap again.
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    tick(1);
    EXPECT_EQ(p->getParticleCount(), 10);
}

TEST_F(ParticleSystemTest, EmissionRateDefaultsToMaxOverLifespan) {
    auto keys = burst();
    keys.erase("emissionRate");
    keys["maxParticles"] = real(30);
    keys["particleLifespan"] = real(2);
    write("derived.plist", plistOf(keys));
    // 30 particles over a 2 second lifespan give 15 a second. The rate is already worked out on
    // creation, so no scene or tick is needed.
    EXPECT_FLOAT_EQ(ParticleSystem::create("derived.plist")->getConfig().emissionRate, 15);
}

TEST_F(ParticleSystemTest, ParticlesDrawTheirOwnGeneratorNotTheGames) {
    auto keys = burst();
    // The variances make each birth need random numbers; without them an unchanged game generator
    // would prove nothing.
    keys["angleVariance"] = real(30);
    keys["speedVariance"] = real(20);
    keys["sourcePositionVariancex"] = real(5);
    write("spray.plist", plistOf(keys));
    ParticleSystem* p = running("spray.plist");
    uint64_t before = gameRandom().state();
    tick(30);
    EXPECT_EQ(gameRandom().state(), before);
    EXPECT_NE(ParticleSystem::random().state(), Random48::kDefaultState);
    // At an angle of 90 without variance every x would be 0, so a difference can only come from
    // the random spread.
    EXPECT_NE(p->particles()[0].pos.x, p->particles()[1].pos.x);
}

TEST_F(ParticleSystemTest, MissingOrDamagedDescriptionEmitsNothing) {
    write("damaged.plist", "<plist><dict><key>maxParticles</key></dict></plist>");
    write("frames.plist", plistOf({{"frames", "<dict/>"}}));
    // The endless duration matters: an inactive system here cannot be one that merely ran out of
    // time.
    write("noisy.plist", plistOf({{"maxParticles", "<string>lots</string>"}, {"duration", real(-1)}}));
    for (const char* file : {"absent.plist", "damaged.plist", "frames.plist", "noisy.plist"}) {
        // Cleared for each file, so that an earlier file's message cannot satisfy the check below.
        logLines.clear();
        ParticleSystem* p = running(file);
        ASSERT_NE(p, nullptr) << file;
        tick(10);
        EXPECT_FALSE(p->isActive()) << file;
        EXPECT_EQ(p->getParticleCount(), 0) << file;
        EXPECT_TRUE(logged(file)) << file;
    }
}

TEST_F(ParticleSystemTest, DrawsTintedPicturesOrSquaresWhereTheyWereBorn) {
    auto keys = burst();
    // The picture's name is taken relative to the description's own folder, hence fx/bubble.png in
    // the draw call.
    keys["textureFileName"] = "<string>bubble.png</string>";
    write("fx/bubble.plist", plistOf(keys));
    writePng("fx/bubble.png", 16, 16);
    ParticleSystem* p = running("fx/bubble.plist");
    p->setPosition(100, 100);
    tick(3);
    RecordingCanvas canvas;
    canvas.drawTree(scene);
    ASSERT_EQ(canvas.summary(), std::vector<std::string>{"image fx/bubble.png"});
    const DrawCall& c = canvas.calls[0];
    EXPECT_EQ(c.color.r, 255);
    // 0.5 x 255 = 127.5, rounded up to 128. Start and finish share the same red, green and blue,
    // so age changes only the alpha.
    EXPECT_EQ(c.color.g, 128);
    EXPECT_EQ(c.color.b, 0);
    Rect born = c.worldQuad();
    EXPECT_NEAR(born.midX(), 100, 1e-3);

    // Free particles stay where they were born; grouped ones follow the emitter.
    p->setPosition(300, 100);
    canvas.clear();
    canvas.drawTree(scene);
    EXPECT_NEAR(canvas.calls[0].worldQuad().midX(), 100, 1e-3);
    p->setPositionType(ParticleSystem::PositionType::Grouped);
    canvas.clear();
    canvas.drawTree(scene);
    EXPECT_NEAR(canvas.calls[0].worldQuad().midX(), 300, 1e-3);

    write("plain.plist", plistOf(burst()));
    ParticleSystem* plain = running("plain.plist");
    // Six frames at one particle every third frame give two, and without a texture each is drawn
    // as a filled square.
    tick(6);
    canvas.clear();
    // Drawn directly instead of through the scene, which still holds the bubble system and would
    // add its calls.
    plain->draw(canvas, Affine());
    EXPECT_EQ(canvas.summary(), (std::vector<std::string>{"fill", "fill"}));
}

}  // namespace

// The position type is a number in the file; any number, however large, picks
// one of the three types.
TEST_F(ParticleSystemTest, PositionTypeReadsAnyNumberFromTheFile) {
    const struct {
        const char* value;
        ParticleSystem::PositionType type;
    } cases[] = {{"<real>0</real>", ParticleSystem::PositionType::Free},
                 {"<real>1</real>", ParticleSystem::PositionType::Relative},
                 {"<real>2.5</real>", ParticleSystem::PositionType::Grouped},
                 {"<real>44444444444</real>", ParticleSystem::PositionType::Free},
                 {"<real>-1e30</real>", ParticleSystem::PositionType::Free}};
    // Parses and reads the description directly, with no file or scene. 2.5 is cut to 2, which is
    // Grouped. The last two values do not fit a 32-bit int, and C++ leaves such a conversion
    // undefined, so the range has to be checked before converting; both end up as Free.
    for (const auto& c : cases) {
        auto keys = burst();
        keys["positionType"] = c.value;
        PlistValue root;
        ASSERT_TRUE(plist::parse(plistOf(keys), "case", root)) << c.value;
        ParticleSystem::Config config;
        ASSERT_TRUE(ParticleSystem::readConfig(root, "case", config)) << c.value;
        EXPECT_EQ(config.positionType, c.type) << c.value;
    }
}
