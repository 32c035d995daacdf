// Real art over stand-ins, in pixels: a picture file dropped into the real
// asset directory is what the renderer draws under its name, and a name with
// no real file still draws its stand-in. Both directories are the test's own
// (the game's generated stand-ins are tested in game_tests).
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "Screenshot.h"
#include "assets/StandIns.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The two colours differ by at least 200 in red, green and blue, so a near match to one cannot
// pass for the other.
const Color4 kRealColour{255, 0, 255, 255};
const Color4 kStandInColour{20, 200, 40, 255};

class RealArtOverStandIns : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test runs going on at the same time apart, and the remove_all below
        // clears what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("real-art-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(real());
        fs::create_directories(standIns());
        scene = runEmptyScene();
    }
    void TearDown() override {
        // Runs before root_ is deleted, so the search paths stop naming this test's directories
        // while they still exist.
        StandIns::installSearchPaths(BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR);  // the fixture's own
        fs::remove_all(root_);
        EngineFixture::TearDown();
    }
    fs::path real() const { return root_ / "real"; }
    fs::path standIns() const { return root_ / "standins"; }

    static void writePicture(const fs::path& path, Color4 c) {
        // RGBA32 means the bytes lie in R, G, B, A order on any endianness.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << path;
        SDL_FreeSurface(s);
    }
    void add(const std::string& name, Vec2 at) {
        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr) << name;
        s->setPosition(at);
        scene->addChild(s);
    }

    Scene* scene = nullptr;

private:
    fs::path root_;
};

TEST_F(RealArtOverStandIns, ARealPictureIsDrawnUnderItsNameAndTheRestStayStandIns) {
    const std::string both = "real-art-test both.png", standInOnly = "real-art-test stand-in only.png";
    writePicture(standIns() / both, kStandInColour);
    writePicture(standIns() / standInOnly, kStandInColour);
    // The stream is a temporary, so the manifest is flushed and closed when this statement ends,
    // before the search paths are installed. The names are quoted because they contain spaces.
    std::ofstream(standIns() / "manifest.txt") << "picture \"" << both << "\" 300 200\n"
                                               << "picture \"" << standInOnly << "\" 300 200\n";
    writePicture(real() / both, kRealColour);
    ASSERT_TRUE(StandIns::installSearchPaths(real().string(), standIns().string()));

    add(both, Vec2(270, 480));
    add(standInOnly, Vec2(270, 200));
    Picture p = captureScreen();
    // A 300x200 picture centred on (270, 480) covers x 120 to 420 and y 380 to 580, so the second
    // and third points lie just inside its edges and catch one drawn too small. The other sprite
    // ends at y 300, clear of this one.
    for (Vec2 at : {Vec2(270, 480), Vec2(150, 480), Vec2(390, 560)})
        EXPECT_TRUE(colorNear(p.atDesign(at.x, at.y), kRealColour)) << "real art at " << at.x << "," << at.y;
    EXPECT_TRUE(colorNear(p.atDesign(270, 200), kStandInColour)) << "the stand-in where no real file is";
}

}  // namespace
