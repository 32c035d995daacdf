// The SDL canvas and renderer, drawn headless and read back pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "EngineFixture.h"
#include "Screenshot.h"
#include "assets/SpriteFrame.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/MissingPicture.h"
#include "render/HeadlessCanvas.h"
#include "render/TextRaster.h"
#include "render/SdlRenderer.h"
#include "scene/Canvas.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

const Color4 kBlack{0, 0, 0, 255};
const Color4 kRed{255, 0, 0, 255};
const Color4 kBlue{0, 0, 255, 255};
const Color4 kGreen{0, 255, 0, 255};
const Color4 kWhite{255, 255, 255, 255};

// A node that draws whatever the test hands it.
class DrawProbe : public Node {
public:
    // The node is autoreleased, so a test hands it to addChild and does not delete it. The
    // function is called again for each frame drawn, so whatever it captures by reference, a
    // TextStyle or a frame counter, must outlive the last render of the scene.
    static DrawProbe* create(std::function<void(Canvas&, const Affine&)> fn) {
        auto* n = new DrawProbe();
        n->autorelease();
        n->fn_ = std::move(fn);
        return n;
    }
    void draw(Canvas& canvas, const Affine& world) override { fn_(canvas, world); }

private:
    std::function<void(Canvas&, const Affine&)> fn_;
};

// A node that clips its children to a design rectangle.
class ClipProbe : public Node {
public:
    static ClipProbe* create(Rect clip) {
        auto* n = new ClipProbe();
        n->autorelease();
        n->clip_ = clip;
        return n;
    }
    // The clip brackets Node::visit, so it holds for this node's children and ends before its next
    // sibling is drawn. The return for a hidden node stands before the push, which keeps pushes
    // and pops paired. clip_ is passed as it is, without parentWorld, so moving the node or its
    // parents would not move the clip.
    void visit(Canvas& canvas, const Affine& parentWorld) override {
        if (!visible_) return;
        canvas.pushClip(clip_);
        Node::visit(canvas, parentWorld);
        canvas.popClip();
    }

private:
    Rect clip_;
};

// Each test gets a temporary directory as the only asset path, so pictures
// it writes are found and nothing else is.
class RenderTest : public EngineFixture {
protected:
    // The search paths are saved before being replaced, for TearDown to put back. The directory's
    // name joins process id and test name, so runs side by side do not share files, and remove_all
    // clears what an interrupted run may have left. The shared frame cache is emptied so that
    // frames of an earlier test's pictures do not carry over.
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = FileUtils::shared().searchPaths();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("render-test-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FileUtils::shared().setSearchPaths({dir_.string()});
        SpriteFrameCache::shared().clear();
        scene = runEmptyScene();
    }
    // The base fixture's teardown goes first, while the pictures and the search path still stand.
    // The search paths sit in a shared object that outlasts the test, so they are put back before
    // the directory is deleted.
    void TearDown() override {
        EngineFixture::TearDown();
        SpriteFrameCache::shared().clear();
        FileUtils::shared().setSearchPaths(saved_);
        FileUtils::shared().clearMissing();
        std::filesystem::remove_all(dir_);
    }

    // A 64x64 picture in four quadrants: red top left, blue top right, green
    // bottom left, white bottom right.
    std::string writeQuadrants(const std::string& name) {
        // RGBA32 fixes the byte order in memory as r, g, b, a on any machine. Surface rows run
        // down from the top, so (0, 32) is the bottom left quadrant.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        auto fill = [&](int x, int y, Color4 c) {
            SDL_Rect r{x, y, 32, 32};
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        };
        fill(0, 0, kRed);
        fill(32, 0, kBlue);
        fill(0, 32, kGreen);
        fill(32, 32, kWhite);
        std::string path = (dir_ / name).string();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do. A failed save is still reported, and the test goes on
        // without its picture.
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }

    // A w x h picture of one colour.
    void writeSolid(const std::string& name, int w, int h, Color4 c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        EXPECT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }

    // A sprite of a picture with its lower-left corner at (x, y).
    Sprite* placed(const std::string& file, float x, float y) {
        Sprite* s = Sprite::create(file);
        // With the anchor at (0, 0) the position names the lower-left corner, not the middle. A
        // picture's pixels map one to one to design points here, so one 540 wide placed at x = 0
        // spans the whole output.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    }

    // The renderer's last frame, to see what one frame leaves for the next.
    static Picture lastFrame(SdlRenderer& r) {
        Picture p;
        r.readPixels(p.pixels);
        p.width = r.outputWidth();
        p.height = r.outputHeight();
        return p;
    }

    // A sprite of the quadrant picture, 64x64 centred on (270, 480).
    Sprite* quadrantSprite() {
        writeQuadrants("quads.png");
        Sprite* s = Sprite::create("quads.png");
        // The tests' sample points rest on this place: 64 x 64 around (270, 480) covers x 238 to
        // 302 and y 448 to 512.
        s->setPosition(270, 480);
        scene->addChild(s);
        return s;
    }

    // Colours at the centres of the sprite's four on-screen quadrants:
    // top left, top right, bottom left, bottom right.
    static std::vector<Color4> quadrantsOnScreen(const Picture& p) {
        // 16 points, half a quadrant, either side of the centre (270, 480): 254 and 286 across,
        // 464 and 496 up. The y axis runs up here, so 496 is the top pair. Cases list their
        // expected colours in this same order.
        return {p.atDesign(254, 496), p.atDesign(286, 496), p.atDesign(254, 464), p.atDesign(286, 464)};
    }

    Scene* scene = nullptr;
    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

// ---- Fills, visibility, the y axis ---------------------------------------------------

TEST_F(RenderTest, ColourLayerFillsTheScreenAndHiddenNodesDrawNothing) {
    scene->addChild(LayerColor::create(kRed));
    LayerColor* hidden = LayerColor::create(kBlue, 100, 100);
    hidden->setVisible(false);
    scene->addChild(hidden);
    Picture p = captureScreen();
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    EXPECT_TRUE(colorNear(p.atDesign(270, 480), kRed));
    // at() counts pixels from the top left, atDesign() points from the bottom left. (0, 0) and
    // (539, 959) are opposite corner pixels, so a fill one pixel short on any side shows.
    EXPECT_TRUE(colorNear(p.at(0, 0), kRed));
    EXPECT_TRUE(colorNear(p.at(539, 959), kRed));
    EXPECT_TRUE(colorNear(p.atDesign(50, 50), kRed)) << "the hidden blue layer drew";
}

TEST_F(RenderTest, HalfTransparentLayerBlendsOverWhatIsBelow) {
    scene->addChild(LayerColor::create(kWhite));
    // Red is 255 in both layers; green and blue keep 255 * (255 - 128) / 255 = 127 of the white.
    // The tolerance of 4 leaves room for rounding.
    scene->addChild(LayerColor::create(Color4{255, 0, 0, 128}));
    EXPECT_TRUE(colorNear(captureScreen().atDesign(270, 480), Color4{255, 127, 127, 255}, 4));
}

TEST_F(RenderTest, TheClearColourShowsWhereverNothingOpaqueCoversTheScreen) {
    // The clear is skipped only for an opaque fill of the whole output.
    const Color4 clear{0, 0, 255, 255};
    struct Case {
        const char* what;
        std::function<void()> build;
        // The colour at pixel (530, 10), near the top right. The half-screen layer ends at x = 270
        // and the clipped one at 100, so both leave it to the clear; the see-through layer mixes
        // 128 of red with 127 of the clear's blue.
        Color4 atCorner;
    };
    const Case cases[] = {
        {"nothing drawn", [] {}, clear},
        {"half a screen", [&] { scene->addChild(LayerColor::create(kRed, 270, 960)); }, clear},
        {"see-through layer", [&] { scene->addChild(LayerColor::create(Color4{255, 0, 0, 128})); }, Color4{128, 0, 127, 255}},
        {"full layer inside a clip",
         [&] {
             // The layer by itself is an opaque fill of the whole output, but the clip around it
             // cuts it to 100 x 100. Skipping the clear on the layer's size alone would leave the
             // corner without the clear colour.
             Node* clip = ClipProbe::create(Rect(0, 0, 100, 100));
             scene->addChild(clip);
             clip->addChild(LayerColor::create(kRed));
         },
         clear},
        {"full opaque layer", [&] { scene->addChild(LayerColor::create(kGreen)); }, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        c.build();
        EXPECT_TRUE(colorNear(captureScreen(clear).at(530, 10), c.atCorner, 4));
    }
}

TEST_F(RenderTest, TurnedFillsCoverTheirTurnedSquareAndNoMore) {
    // A 200-point square on (270, 480), turned: its centre and the points
    // just inside its corners are filled, the corners of the box around it
    // are not.
    struct Case {
        float degrees;
        uint8_t alpha;
        Color4 inside;
    };
    for (Case c : {Case{45, 255, kRed}, Case{30, 255, kRed}, Case{30, 128, Color4{128, 0, 0, 255}}}) {
        SCOPED_TRACE(c.degrees);
        scene->removeAllChildren();
        scene->addChild(DrawProbe::create([c](Canvas& canvas, const Affine& w) {
            Affine turn;
            float r = c.degrees * 3.14159265f / 180;
            // Clockwise with y up: x' = x cos + y sin, y' = -x sin + y cos, the same formula the
            // corner points below go through by hand. At 45 degrees the corner (-95, -95) lands at
            // about (135.7, 480).
            turn.a = std::cos(r), turn.b = -std::sin(r), turn.c = std::sin(r), turn.d = std::cos(r);
            turn.tx = 270, turn.ty = 480;
            canvas.fillRect(Rect(-100, -100, 200, 200), w * turn, Color4{255, 0, 0, c.alpha});
        }));
        Picture p = captureScreen();
        float r = c.degrees * 3.14159265f / 180;
        EXPECT_TRUE(colorNear(p.atDesign(270, 480), c.inside, 4));
        for (Vec2 corner : {Vec2(-95, -95), Vec2(95, -95), Vec2(95, 95), Vec2(-95, 95)}) {
            Vec2 at(270 + corner.x * std::cos(r) + corner.y * std::sin(r),
                    480 - corner.x * std::sin(r) + corner.y * std::cos(r));
            EXPECT_TRUE(colorNear(p.atDesign(at.x, at.y), c.inside, 4)) << "inside a corner at " << at;
        }
        // Half the side of the upright box around the turned square: 141.4 at 45 degrees, 136.6 at
        // 30. Points 4 short of that box's corners lie well outside the square, so a renderer
        // filling the box would colour them.
        float reach = 100 * (std::cos(r) + std::sin(r));
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
            EXPECT_TRUE(colorNear(p.atDesign(270 + corner.x * (reach - 4), 480 + corner.y * (reach - 4)), kBlack))
                << "the box around it";
    }
}

TEST_F(RenderTest, StandInBoxSitsWhereTheDesignPointSaysWithYUp) {
    SpriteFrame* f = SpriteFrame::create("boat.png", "not-there.png", Rect(0, 0, 96, 96), false, {}, Size(96, 96));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    // The 96-point box covers x 52 to 148 and y 752 to 848. A y flip would move it to around y =
    // 960 - 800 = 160, where one of the black samples lies.
    s->setPosition(100, 800);  // near the top of the screen
    scene->addChild(s);
    Picture p = captureScreen();
    // The colour belongs to the frame's name, boat.png, not to the missing file not-there.png.
    Color4 fill = MissingPicture::standInColor("boat.png");
    // Away from the centre, where the name is written.
    EXPECT_TRUE(colorNear(p.atDesign(70, 830), fill));
    EXPECT_TRUE(colorNear(p.atDesign(130, 770), fill));
    EXPECT_TRUE(colorNear(p.at(70, 130), fill)) << "pixel rows run down from the top";
    EXPECT_TRUE(colorNear(p.atDesign(100, 160), kBlack)) << "drawn mirrored in y";
    EXPECT_TRUE(colorNear(p.atDesign(160, 800), kBlack));
    // The darker outline and the name are there too.
    Color4 edge = p.atDesign(52.5f, 800);
    // x = 52.5 is the middle of the box's first pixel column, where the outline runs. Comparing
    // sums asks for darker, not for an exact shade.
    EXPECT_LT(edge.r + edge.g + edge.b, fill.r + fill.g + fill.b);
    EXPECT_GT(p.countDifferent(Rect(60, 792, 80, 16), fill), 10) << "no name in the box";
}

TEST_F(RenderTest, StandInColourComesFromTheNameAndStaysTheSame) {
    // Pinned: a different colour on another run or machine would make
    // screenshots incomparable.
    Color4 a = MissingPicture::standInColor("boat.png");
    Color4 b = MissingPicture::standInColor("boat.png");
    Color4 c = MissingPicture::standInColor("wave.png");
    EXPECT_TRUE(colorNear(a, b, 0));
    EXPECT_FALSE(colorNear(a, c, 10));
}

// ---- Pictures: transforms, flips, tint, opacity -------------------------------------------

TEST_F(RenderTest, PictureDrawsUprightAndFlipsMirrorIt) {
    Sprite* s = quadrantSprite();
    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation, scaleX;
        std::vector<Color4> expected;  // TL, TR, BL, BR on screen
    };
    // A quarter turn clockwise brings the left side to the top: green goes from bottom left to top
    // left, red to the top right, white to the bottom left, blue to the bottom right. Flipping x
    // and scaling x by -1 are each a mirror, so together they cancel out and the picture looks
    // upright.
    const Case cases[] = {
        {"upright", false, false, 0, 1, {kRed, kBlue, kGreen, kWhite}},
        {"flipX", true, false, 0, 1, {kBlue, kRed, kWhite, kGreen}},
        {"flipY", false, true, 0, 1, {kGreen, kWhite, kRed, kBlue}},
        {"both", true, true, 0, 1, {kWhite, kGreen, kBlue, kRed}},
        {"rotated 90 clockwise", false, false, 90, 1, {kGreen, kRed, kWhite, kBlue}},
        {"negative scale x", false, false, 0, -1, {kBlue, kRed, kWhite, kGreen}},
        {"flipX and negative scale x", true, false, 0, -1, {kRed, kBlue, kGreen, kWhite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setRotation(c.rotation);
        s->setScale(c.scaleX, 1);
        std::vector<Color4> got = quadrantsOnScreen(captureScreen());
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(colorNear(got[i], c.expected[i])) << "quadrant " << i;
    }
}

TEST_F(RenderTest, RotationAndNonUniformScaleMoveTheCorners) {
    Sprite* s = quadrantSprite();
    // Now x runs from 206 to 334 and y from 464 to 496, which puts (210, 488) in the red corner
    // and (330, 472) in the white one.
    s->setScale(2, 0.5f);  // 128 x 32
    Picture wide = captureScreen();
    EXPECT_TRUE(colorNear(wide.atDesign(210, 488), kRed));
    EXPECT_TRUE(colorNear(wide.atDesign(330, 472), kWhite));
    EXPECT_TRUE(colorNear(wide.atDesign(270, 520), kBlack));
    // The scale is applied before the turn: the long side follows the picture's x axis and ends up
    // vertical, x 254 to 286, y 416 to 544. Scaling after the turn would leave it lying wide.
    s->setRotation(90);  // now 32 wide and 128 tall: the red end is on top
    Picture tall = captureScreen();
    EXPECT_TRUE(colorNear(tall.atDesign(278, 540), kRed));
    EXPECT_TRUE(colorNear(tall.atDesign(262, 420), kWhite));
    EXPECT_TRUE(colorNear(tall.atDesign(330, 480), kBlack));
    // Turned back by 45 degrees, the sample at (-36, 48) from the centre becomes about (-59, 8) in
    // the scaled picture: left of the middle and above it, so red. (-40, -40) becomes about (0,
    // -57), far outside its half height of 16.
    s->setRotation(45);
    Picture slanted = captureScreen();
    EXPECT_TRUE(colorNear(slanted.atDesign(234, 528), kRed)) << "the red end turns up and left";
    EXPECT_TRUE(colorNear(slanted.atDesign(230, 440), kBlack));
}

TEST_F(RenderTest, OpacityAndColourTintThePicture) {
    Sprite* s = quadrantSprite();
    s->setOpacity(128);
    std::vector<Color4> half = quadrantsOnScreen(captureScreen());
    EXPECT_TRUE(colorNear(half[0], Color4{128, 0, 0, 255}, 4));
    EXPECT_TRUE(colorNear(half[3], Color4{128, 128, 128, 255}, 4));
    s->setOpacity(255);
    // The tint multiplies channel by channel: blue times (255, 0, 0) loses its one lit channel,
    // white keeps its red. Opacity went back to 255 first, so the samples show the tint alone.
    s->setColor(Color3{255, 0, 0});
    std::vector<Color4> red = quadrantsOnScreen(captureScreen());
    EXPECT_TRUE(colorNear(red[1], kBlack)) << "blue tinted red is black";
    EXPECT_TRUE(colorNear(red[3], kRed)) << "white tinted red is red";
    s->setOpacity(0);
    // The 80 x 80 rectangle from (230, 440) holds the whole sprite with 8 points to spare on each
    // side.
    EXPECT_EQ(captureScreen().countDifferent(Rect(230, 440, 80, 80), kBlack), 0);
}

TEST_F(RenderTest, AtlasPieceStoredTurnedIsDrawnUpright) {
    // The quadrant picture's left half (red over green) read as a piece
    // stored turned a quarter clockwise: upright it is 64x32, red on the left.
    writeQuadrants("atlas.png");
    // The rectangle gives the upright size, 64 x 32, while the piece lies in the atlas as 32 wide
    // and 64 tall from the same corner. Undoing the quarter turn brings its top, red, to the left.
    // On screen it covers y 464 to 496; a piece drawn still turned would reach 512 and colour
    // (270, 500).
    SpriteFrame* f = SpriteFrame::create("turned", "atlas.png", Rect(0, 0, 64, 32), true, {}, Size(64, 32));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    s->setPosition(270, 480);
    scene->addChild(s);
    Picture p = captureScreen();
    EXPECT_TRUE(colorNear(p.atDesign(250, 480), kRed));
    EXPECT_TRUE(colorNear(p.atDesign(290, 480), kGreen));
    EXPECT_TRUE(colorNear(p.atDesign(270, 500), kBlack)) << "the piece is 32 tall";
}

// ---- Atlas pieces past the atlas's left edge -------------------------------------------------

TEST_F(RenderTest, AtlasPiecesRightOfTheAtlasEdgeShowTheirOwnPixelsScaledMirroredAndTurned) {
    // A 128x64 atlas: yellow on the left, the quadrants on the right. A
    // piece that lost its place in the atlas would show yellow.
    const Color4 kYellow{255, 255, 0, 255};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [&](int x, int y, int w, int h, Color4 c) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, 64, 64, kYellow);
    fill(64, 0, 32, 32, kRed);
    fill(96, 0, 32, 32, kBlue);
    fill(64, 32, 32, 32, kGreen);
    fill(96, 32, 32, 32, kWhite);
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "atlas.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    struct Sample {
        Vec2 at;  // in the piece as shown upright, as a share of its size from its centre (y up)
        Color4 colour;
    };
    const std::vector<Sample> quadrants = {
        {{-0.25f, 0.25f}, kRed}, {{0.25f, 0.25f}, kBlue}, {{-0.25f, -0.25f}, kGreen}, {{0.25f, -0.25f}, kWhite}};
    const std::vector<Sample> mirrored = {
        {{-0.25f, 0.25f}, kBlue}, {{0.25f, 0.25f}, kRed}, {{-0.25f, -0.25f}, kWhite}, {{0.25f, -0.25f}, kGreen}};
    // Stored turned: the quadrants' left half, upright 64x32, red on the left.
    const std::vector<Sample> turnedInAtlas = {{{-0.25f, 0}, kRed}, {{0.25f, 0}, kGreen}};
    struct Case {
        const char* what;
        Rect rect;
        bool rotated;
        float scale, rotation;
        bool flipX;
        // Refers to one of the lists above or, in one case, to a list written in place. That
        // temporary lives as long as the array does because the aggregates are initialised with
        // braces; a constructor taking the list would not extend its life.
        const std::vector<Sample>& samples;
    };
    const Case cases[] = {
        {"twice the size", Rect(64, 0, 64, 64), false, 2, 0, false, quadrants},
        {"half the size", Rect(64, 0, 64, 64), false, 0.5f, 0, false, quadrants},
        {"mirrored, twice the size", Rect(64, 0, 64, 64), false, 2, 0, true, mirrored},
        {"a quarter turn, twice the size", Rect(64, 0, 64, 64), false, 2, 90, false, quadrants},
        {"turned 30 degrees, twice the size", Rect(64, 0, 64, 64), false, 2, 30, false, quadrants},
        {"turned 30 degrees, half the size", Rect(64, 0, 64, 64), false, 0.5f, 30, false, quadrants},
        {"stored turned, twice the size", Rect(64, 0, 64, 32), true, 2, 0, false, turnedInAtlas},
        {"stored turned, mirrored, half the size", Rect(64, 0, 64, 32), true, 0.5f, 0, true,
         {{{-0.25f, 0}, kGreen}, {{0.25f, 0}, kRed}}},
        {"stored turned, turned 30 degrees", Rect(64, 0, 64, 32), true, 2, 30, false, turnedInAtlas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        Size upright = c.rotated ? Size(c.rect.size.width, c.rect.size.height) : c.rect.size;
        SpriteFrame* f = SpriteFrame::create(c.what, "atlas.png", c.rect, c.rotated, {}, upright);
        Sprite* sprite = Sprite::createWithSpriteFrame(f);
        sprite->setPosition(270, 480);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        scene->addChild(sprite);
        Picture p = captureScreen();
        // Clockwise turn of a point in the piece, as Node::setRotation turns it.
        float turn = c.rotation * 3.14159265f / 180, cs = std::cos(turn), sn = std::sin(turn);
        for (const Sample& sample : c.samples) {
            // A share becomes design points, then is turned about (270, 480). For the red sample
            // at twice the size, -0.25 * 64 * 2 = -32 and 0.25 * 64 * 2 = 32; turned 30 degrees it
            // lands at about (258.3, 523.7).
            float x = sample.at.x * upright.width * c.scale, y = sample.at.y * upright.height * c.scale;
            Vec2 at(270 + x * cs + y * sn, 480 - x * sn + y * cs);
            EXPECT_TRUE(colorNear(p.atDesign(at.x, at.y), sample.colour)) << "at " << at;
        }
        // Equality with the whole area says that no pixel in it is yellow. The 200 x 200 around
        // the sprite holds the largest piece: 128 square, turned 30 degrees, it reaches 87.4 from
        // its centre.
        EXPECT_EQ(p.countDifferent(Rect(170, 380, 200, 200), kYellow), 200 * 200) << "the atlas's left half shows";
    }
}

// ---- Pieces: whole pixels, the clear, cached copies ------------------------------------------

TEST_F(RenderTest, OpaqueTilesMeetingBetweenPixelsLeaveNoRowOfTheFrameBefore) {
    // Water tiles cover the screen, so the clear is skipped: a row lost where
    // two meet would keep the white of the frame before.
    writeSolid("lower.png", 540, 484, kRed);
    writeSolid("upper.png", 540, 484, kGreen);
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    scene->addChild(LayerColor::create(kWhite));
    renderer->render(scene);
    scene->removeAllChildren();
    // lower.png spans y -7.133 to 476.867 and upper.png 476.867 to 960.867, so together they cover
    // the screen. The seam is 483.133 rows from the top, inside pixel row 483: rounding the two
    // edges differently could leave that row to neither.
    placed("lower.png", 0, 476.867f - 484);
    placed("upper.png", 0, 476.867f);
    renderer->render(scene);
    Picture p = lastFrame(*renderer);
    int rowsOfWhite = 0;
    for (int y = 0; y < p.height; ++y) rowsOfWhite += colorNear(p.at(270, y), kWhite, 8) ? 1 : 0;
    EXPECT_EQ(rowsOfWhite, 0);
    EXPECT_TRUE(colorNear(p.atDesign(270, 470), kRed));
    EXPECT_TRUE(colorNear(p.atDesign(270, 484), kGreen));
}

TEST_F(RenderTest, TheClearFillsWhatOpaqueFullWidthPiecesLeave) {
    const Color4 clear{0, 0, 255, 255};
    writeSolid("band.png", 540, 300, kRed);
    writeSolid("narrow.png", 200, 300, kGreen);
    struct Case {
        const char* what;
        std::function<void()> build;
        Color4 band, below;  // at (270, 800) and (270, 100) in design points
    };
    const Case cases[] = {
        {"a full-width band", [&] { placed("band.png", 0, 700); }, kRed, clear},
        {"a narrow piece first, then the band",
         [&] {
             // Covers x 400 to 600 and y 0 to 300, so neither sample point, at x = 270, lies on
             // it, and the rows it touches still need the clear beside it.
             placed("narrow.png", 400, 0);
             placed("band.png", 0, 700);
         },
         kRed, clear},
        {"the band inside a clip",
         [&] {
             Node* clip = ClipProbe::create(Rect(0, 650, 540, 310));
             scene->addChild(clip);
             // Made without placed(), which would add it to the scene, outside the clip. The clip,
             // y 650 to 960, holds all of the band that is on screen.
             Sprite* band = Sprite::create("band.png");
             band->setAnchorPoint(Vec2(0, 0));
             band->setPosition(0, 700);
             clip->addChild(band);
         },
         kRed, clear},
        {"a half-transparent band", [&] { placed("band.png", 0, 700)->setOpacity(128); }, Color4{128, 0, 127, 255},
         clear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A white frame before, so what the clear misses shows.
        auto renderer = SdlRenderer::createHeadless(540, 960);
        ASSERT_TRUE(renderer);
        renderer->setClearColor(clear);
        scene->removeAllChildren();
        scene->addChild(LayerColor::create(kWhite));
        renderer->render(scene);
        scene->removeAllChildren();
        c.build();
        renderer->render(scene);
        Picture p = lastFrame(*renderer);
        EXPECT_TRUE(colorNear(p.atDesign(270, 800), c.band, 4));
        EXPECT_TRUE(colorNear(p.atDesign(270, 100), c.below, 4));
    }
}

TEST_F(RenderTest, APieceStretchedFarPastTheLeftEdgeIsDrawnAndTheClearShowsBesideIt) {
    // 100x10 stretched to 40,540 pixels, its left edge at -40,000: it spans
    // the whole width, so its rows leave the clear; were it not drawn, they
    // would keep the frame before.
    const Color4 clear{0, 0, 255, 255};
    writeSolid("strip.png", 100, 10, kRed);
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    renderer->setClearColor(clear);
    scene->addChild(LayerColor::create(kWhite));
    renderer->render(scene);
    scene->removeAllChildren();
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine& w) {
        // The empty Rect stands for the whole picture. The right edge is -40,000 + 40,540 = 540,
        // the screen's own, and the stretch is 405.4 times across and none up, so the strip stays
        // 10 rows high.
        c.drawImage(ImagePiece{"strip.png", Rect(), false, "strip"}, Rect(-40000, 400, 40540, 10), w, kWhite, false,
                    false);
    }));
    renderer->render(scene);
    Picture p = lastFrame(*renderer);
    int rowsOfWhite = 0, rowsOfRed = 0;
    for (int y = 0; y < p.height; ++y) {
        // Both ends of the row are looked at, since a piece cut short on one side would still look
        // right at the other. A row counts as white when either end is white, but as red when both
        // are.
        rowsOfWhite += colorNear(p.at(10, y), kWhite, 8) || colorNear(p.at(530, y), kWhite, 8) ? 1 : 0;
        rowsOfRed += colorNear(p.at(10, y), kRed) && colorNear(p.at(530, y), kRed) ? 1 : 0;
    }
    EXPECT_EQ(rowsOfWhite, 0) << "rows of the frame before";
    EXPECT_EQ(rowsOfRed, 10);
    EXPECT_TRUE(colorNear(p.atDesign(270, 300), clear));
    EXPECT_TRUE(colorNear(p.atDesign(270, 500), clear));
}

TEST_F(RenderTest, ClearPartsOfAPieceShowWhatIsBelowAndTheRestIsDrawn) {
    // Left half clear, right half red, drawn half off the left edge, and a
    // piece of nothing but clear pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    // Zero in all channels, alpha included, makes the surface fully clear; the red is then laid
    // over the right half.
    SDL_FillRect(s, nullptr, 0);
    SDL_Rect right{32, 0, 32, 64};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "half.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    scene->addChild(LayerColor::create(kGreen));
    // The piece spans x -48 to 16, which leaves its clear half off screen and shows the right part
    // of the red at x 0 to 16.
    placed("half.png", -48, 100);
    // Just the clear half of the same file, shown at x 254 to 286. The count over x 250 to 290
    // further down must find nothing but the green below.
    SpriteFrame* clearOnly = SpriteFrame::create("clear", "half.png", Rect(0, 0, 32, 64), false, {}, Size(32, 64));
    Sprite* nothing = Sprite::createWithSpriteFrame(clearOnly);
    nothing->setPosition(270, 480);
    scene->addChild(nothing);
    Picture p = captureScreen();
    EXPECT_TRUE(colorNear(p.atDesign(8, 130), kRed)) << "the red half shows on screen";
    EXPECT_TRUE(colorNear(p.atDesign(20, 130), kGreen)) << "right of the piece";
    EXPECT_EQ(p.countDifferent(Rect(250, 450, 40, 60), kGreen), 0) << "a clear piece changes nothing";
}

TEST_F(RenderTest, HalfClearPiecesBlendAlikeInAScenesFirstFrameAndInLaterOnes) {
    // A big half-transparent atlas (red left, blue right) whose left piece the
    // first frame draws, so it is decoded and premultiplied with the other
    // first pictures; its right piece first shows in a later frame.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 600, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 270, 600}, right{270, 0, 270, 600};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 128));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 128));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "atlas.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    writeSolid("white.png", 40, 40, kWhite);
    scene->addChild(LayerColor::create(kGreen));
    // x is the place on the screen, atlasX the place in the atlas. Both pieces come from one file
    // under different frame names, so the second can be added after the file was already drawn
    // from.
    auto pieceAt = [&](const char* name, float x, float atlasX) {
        SpriteFrame* f = SpriteFrame::create(name, "atlas.png", Rect(atlasX, 0, 270, 600), false, {}, Size(270, 600));
        Sprite* sprite = Sprite::createWithSpriteFrame(f);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(x, 0);
        scene->addChild(sprite);
    };
    pieceAt("red half", 0, 0);
    placed("white.png", 400, 800);
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    // Alpha 128 gives 128 of the piece and 255 - 128 = 127 of the green. Colours premultiplied
    // twice would give about 64 in place of 128, and colours not premultiplied where the blend
    // expects it would come out too bright.
    const Color4 redOverGreen{128, 127, 0, 255}, blueOverGreen{0, 127, 128, 255};
    renderer->render(scene);
    Picture first = lastFrame(*renderer);
    EXPECT_TRUE(colorNear(first.atDesign(100, 300), redOverGreen)) << "the first frame";
    EXPECT_TRUE(colorNear(first.atDesign(420, 820), kWhite));
    pieceAt("blue half", 270, 270);
    renderer->render(scene);
    Picture later = lastFrame(*renderer);
    EXPECT_TRUE(colorNear(later.atDesign(100, 300), redOverGreen));
    EXPECT_TRUE(colorNear(later.atDesign(400, 300), blueOverGreen)) << "a piece first drawn later";
}

TEST_F(RenderTest, MirroredAndTurnedPiecesAreCopiedOnceAndTheCopiesStayBounded) {
    writeQuadrants("quads.png");
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->headlessCanvas());
    HeadlessCanvas& canvas = *renderer->headlessCanvas();
    Sprite* s = quadrantSprite();
    s->setFlipX(true);
    for (int frame = 0; frame < 3; ++frame) renderer->render(scene);
    EXPECT_EQ(canvas.pictures().pieceCopies(), 1u) << "one mirrored copy, made once";
    s->setRotation(90);
    renderer->render(scene);
    // The turned mirror image is a second copy beside the first: the piece is the same, the
    // orientation is not.
    EXPECT_EQ(canvas.pictures().pieceCopies(), 2u);
    // Mirrored, the bottom left is white, and the clockwise quarter turn brings the bottom left to
    // the top left.
    EXPECT_TRUE(colorNear(quadrantsOnScreen(lastFrame(*renderer))[0], kWhite)) << "mirrored, then turned";
    // Many pieces mirrored in one frame, then one: the copies come down again.
    s->setRotation(0);
    // i % 60 and i / 60 give 300 different corners, the last at (59, 4), so no two bits can share
    // a copy, and all the 4 x 4 squares stay inside the 64 x 64 picture.
    for (int i = 0; i < 300; ++i) {
        SpriteFrame* f = SpriteFrame::create("bit" + std::to_string(i), "quads.png",
                                             Rect(static_cast<float>(i % 60), static_cast<float>(i / 60), 4, 4), false,
                                             {}, Size(4, 4));
        Sprite* bit = Sprite::createWithSpriteFrame(f);
        bit->setFlipY(true);
        bit->setPosition(static_cast<float>(20 + i), 100);
        scene->addChild(bit);
    }
    renderer->render(scene);
    EXPECT_GE(canvas.pictures().pieceCopies(), 300u);
    scene->removeAllChildren();
    scene->addChild(s);
    // Several frames without the bits give their copies time to be dropped. The bound of 2 leaves
    // room for both orientations of s drawn so far.
    for (int frame = 0; frame < 5; ++frame) renderer->render(scene);
    EXPECT_LE(canvas.pictures().pieceCopies(), 2u);
    canvas.clearCaches();
    EXPECT_EQ(canvas.pictures().pieceCopies(), 0u);
}

TEST_F(RenderTest, PngsOfEveryColourLayoutDrawInTheirColours) {
    // The quadrants as RGBA, as RGB, and as a palette with a clear entry (the
    // bottom-right quadrant then shows the black below).
    auto quadrants = [](SDL_Surface* s, const Uint32 colours[4]) {
        // q % 2 is the column and q / 2 the row, so the colours go top left, top right, bottom
        // left, bottom right. The surface is returned so that make can hand it on to the loop,
        // which saves and frees it.
        for (int q = 0; q < 4; ++q) {
            SDL_Rect r{(q % 2) * 32, (q / 2) * 32, 32, 32};
            SDL_FillRect(s, &r, colours[q]);
        }
        return s;
    };
    struct Case {
        const char* what;
        std::function<SDL_Surface*()> make;
        Color4 bottomRight;
    };
    const Case cases[] = {
        {"rgba",
         [&] {
             SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
             const Uint32 c[4] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 0, 255, 255),
                                  SDL_MapRGBA(s->format, 0, 255, 0, 255), SDL_MapRGBA(s->format, 255, 255, 255, 255)};
             return quadrants(s, c);
         },
         kWhite},
        {"rgb",
         [&] {
             SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
             const Uint32 c[4] = {SDL_MapRGB(s->format, 255, 0, 0), SDL_MapRGB(s->format, 0, 0, 255),
                                  SDL_MapRGB(s->format, 0, 255, 0), SDL_MapRGB(s->format, 255, 255, 255)};
             return quadrants(s, c);
         },
         kWhite},
        {"palette",
         [&] {
             SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 8, SDL_PIXELFORMAT_INDEX8);
             const SDL_Color colours[4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 0}};
             SDL_SetPaletteColors(s->format->palette, colours, 0, 4);
             // On an 8-bit surface a pixel is an index into the palette, so these are entry
             // numbers, not colours. Entry 3 is white with alpha 0 and shows what lies below.
             const Uint32 c[4] = {0, 1, 2, 3};
             return quadrants(s, c);
         },
         kBlack},
    };
    Sprite* sprite = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".png";
        SDL_Surface* s = c.make();
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0);
        SDL_FreeSurface(s);
        // The sprite before must go: through the palette picture's clear quadrant its white would
        // show in place of the black.
        if (sprite) sprite->removeFromParentAndCleanup(true);
        sprite = Sprite::create(name);
        sprite->setPosition(270, 480);
        scene->addChild(sprite);
        std::vector<Color4> got = quadrantsOnScreen(captureScreen());
        EXPECT_TRUE(colorNear(got[0], kRed));
        EXPECT_TRUE(colorNear(got[1], kBlue));
        EXPECT_TRUE(colorNear(got[2], kGreen));
        EXPECT_TRUE(colorNear(got[3], c.bottomRight));
    }
}

TEST_F(RenderTest, DamagedPictureIsLoggedOnceAndDrawnAsAStandIn) {
    // The right signature and then nonsense: the file exists and passes for a PNG by its first 8
    // bytes, and fails when it is read further. The stream is a temporary, closed at the end of
    // the statement and so written out before the drawing.
    std::ofstream(dir_ / "broken.png") << "\x89PNG\r\n\x1a\nnot really";
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine& w) {
        c.drawImage(ImagePiece{"broken.png", Rect(), false, "broken"}, Rect(100, 100, 80, 80), w, Color4{}, false, false);
    }));
    Picture p = captureScreen();
    // The colour comes from the piece's name, broken, not from the file name. (110, 110) is 10
    // points in from the box's corner, away from the middle where a name is written.
    EXPECT_TRUE(colorNear(p.atDesign(110, 110), MissingPicture::standInColor("broken")));
    EXPECT_TRUE(logged("cannot read picture"));
}

TEST_F(RenderTest, ADamagedPictureAmongAScenesFirstOnesIsLoggedAndTheOthersDraw) {
    // A scene's first frame decodes its pictures together.
    std::ofstream(dir_ / "broken.png") << "\x89PNG\r\n\x1a\nnot really";
    writeSolid("red.png", 40, 40, kRed);
    writeSolid("blue.png", 40, 40, kBlue);
    placed("red.png", 100, 100);
    placed("blue.png", 200, 100);
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine& w) {
        c.drawImage(ImagePiece{"broken.png", Rect(), false, "broken"}, Rect(300, 100, 40, 40), w, Color4{}, false, false);
    }));
    Picture p = captureScreen();
    EXPECT_TRUE(colorNear(p.atDesign(120, 120), kRed));
    EXPECT_TRUE(colorNear(p.atDesign(220, 120), kBlue));
    EXPECT_TRUE(colorNear(p.atDesign(305, 105), MissingPicture::standInColor("broken")));
    EXPECT_TRUE(logged("cannot read picture"));
}

TEST_F(RenderTest, TrianglesCutFromAPictureUseItsUpperLeftAsOrigin) {
    writeQuadrants("tri.png");
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine& w) {
        // The top-left triangle of a 100x100 quad at (200, 400).
        std::vector<TexVertex> tri = {{{200, 500}, {0, 0}}, {{300, 500}, {1, 0}}, {{200, 400}, {0, 1}}};
        // Vertices pair a design point, y up, with a place in the picture given as shares of its
        // size, y down. (260, 480) is 60 right of and 20 below the top left corner, so (0.6, 0.2):
        // the blue quadrant. (290, 410) would be (0.9, 0.9), past the diagonal where the two
        // shares add up to 1.
        c.drawImageTriangles(ImagePiece{"tri.png", Rect(), false, "tri"}, tri, w, Color4{});
    }));
    Picture p = captureScreen();
    EXPECT_TRUE(colorNear(p.atDesign(210, 490), kRed));
    EXPECT_TRUE(colorNear(p.atDesign(260, 480), kBlue));
    EXPECT_TRUE(colorNear(p.atDesign(210, 440), kGreen));
    EXPECT_TRUE(colorNear(p.atDesign(290, 410), kBlack)) << "the other half stays empty";
}

// ---- Text ------------------------------------------------------------------------------------

TEST_F(RenderTest, ChineseTextDrawsInsideItsBoxWithTheAlignment) {
    TextStyle style;
    style.size = 32;
    style.hAlign = HAlign::Right;
    style.vAlign = VAlign::Center;
    scene->addChild(DrawProbe::create([&](Canvas& c, const Affine& w) {
        c.drawText("赛艇", style, Rect(40, 400, 460, 100), w, kWhite);
    }));
    Picture p = captureScreen();
    // Two glyphs at size 32 take about 64 of the box's 460 points, so set right they lie within
    // its last 100, x 400 to 500; set left or centred they would not.
    EXPECT_GT(p.countDifferent(Rect(400, 400, 100, 100), kBlack), 80) << "no glyph pixels at the right";
    EXPECT_EQ(p.countDifferent(Rect(0, 0, 390, 960), kBlack), 0) << "right-aligned text leaked left";
    // The checks above and below the text start 5 points off the box, which runs from y 400 to
    // 500. They begin at x = 390 because the check before covers everything left of that.
    EXPECT_EQ(p.countDifferent(Rect(390, 505, 150, 455), kBlack), 0) << "text outside its box vertically";
    EXPECT_EQ(p.countDifferent(Rect(390, 0, 150, 395), kBlack), 0);
}

TEST_F(RenderTest, TextInABoxWrapsToItsWidthAndStaysInside) {
    // The upgrade screen's description box: 185 x 130, left and top.
    const Rect box(100, 500, 185, 130);
    auto draw = [&](const std::string& text, float wrap) {
        scene->removeAllChildren();
        TextStyle style;
        style.wrapWidth = wrap;
        // Captured by value: the probe stays in the scene after this lambda has returned and its
        // style is gone.
        scene->addChild(DrawProbe::create([=](Canvas& c, const Affine& w) { c.drawText(text, style, box, w, kWhite); }));
        return captureScreen();
    };
    auto linesOfInk = [&](const Picture& p) {
        int lines = 0;
        bool inLine = false;
        // From the box's top, 500 + 130, down past its bottom at 500. A row with ink after one
        // without starts a line, so the count needs a blank row between lines.
        for (int y = 630; y > 300; --y) {
            bool lit = p.countDifferent(Rect(0, float(y), 540, 1), kBlack) > 0;
            lines += lit && !inLine;
            inLine = lit;
        }
        return lines;
    };
    for (const std::string& text : {std::string("升级武器，增加攻击力，击败更多敌人"),
                                   std::string("Upgrade the gun to hit harder and beat more boats"),
                                   std::string("Armourplatedhullthatneverbreaks")}) {
        // The unwrapped text comes first: it must run past x = 285, or staying inside the box
        // would prove nothing. The three texts break differently: Chinese without spaces, English
        // at its spaces, and one long word that has to be split.
        Picture unwrapped = draw(text, 0);
        ASSERT_GT(unwrapped.countDifferent(Rect(box.maxX(), 300, 540 - box.maxX(), 330), kBlack), 0)
            << text << ": the case must be wider than its box";
        Picture wrapped = draw(text, box.size.width);
        EXPECT_EQ(wrapped.countDifferent(Rect(box.maxX(), 0, 540 - box.maxX(), 960), kBlack), 0) << text << ": spills right";
        EXPECT_EQ(wrapped.countDifferent(Rect(0, 0, box.minX(), 960), kBlack), 0) << text << ": spills left";
        EXPECT_GE(linesOfInk(wrapped), 2) << text;
    }
}

TEST_F(RenderTest, LatinLettersTheChineseFontLacksComeFromTheFallback) {
    // The Chinese font has no Latin letters: without the fallback "iiii" is
    // four wide empty boxes; with it, four narrow letters.
    TextStyle style;
    style.size = 40;
    scene->addChild(DrawProbe::create([&](Canvas& c, const Affine& w) {
        c.drawText("iiii赛", style, Rect(20, 400, 500, 100), w, kWhite);
    }));
    auto litWidth = [](const Picture& p) {
        int right = 0;
        for (int x = 0; x < 540; ++x)
            if (p.countDifferent(Rect(float(x), 400, 1, 100), kBlack) > 0) right = x;
        return right - 20;
    };
    std::string saved = TextRaster::fallbackFontPath();
    // The path is static, so it holds for whatever is drawn until it is set back, here before the
    // second capture. Nothing in between may leave the test early, or later tests would keep the
    // changed path.
    TextRaster::setFallbackFontPath("");
    int without = litWidth(captureScreen());
    TextRaster::setFallbackFontPath(saved);
    int with = litWidth(captureScreen());
    EXPECT_LT(with, without - 40) << "without " << without << ", with " << with;
}

TEST_F(RenderTest, TextWithoutAFontIsDrawnAsBoxesAndLoggedOnce) {
    std::string saved = TextRaster::defaultFontPath(), savedFallback = TextRaster::fallbackFontPath();
    // A path in the test's own directory, where no such file is written. Both font paths are
    // static, so they are put back before the checks, for the tests that follow.
    TextRaster::setDefaultFontPath((dir_ / "no-such-font.ttf").string());
    TextRaster::setFallbackFontPath("");
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine& w) {
        TextStyle style;
        style.size = 24;
        c.drawText("中文 ok", style, Rect(100, 400, 300, 50), w, kWhite);
    }));
    Picture first = captureScreen();
    // A second frame of the same text, so that a message logged per frame would be counted twice.
    captureScreen();
    TextRaster::setDefaultFontPath(saved);
    TextRaster::setFallbackFontPath(savedFallback);
    EXPECT_GT(first.countDifferent(Rect(100, 400, 300, 50), kBlack), 50);
    int lines = 0;
    for (const auto& l : logLines) lines += l.find("cannot open font") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderTest, TextCacheStaysBoundedWhenTheTextChangesEveryFrame) {
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    int frame = 0;
    // Captures frame by reference, the very variable the loop below counts up, so the 1000 renders
    // draw 1000 different texts, 0 to 999. A cache that dropped nothing would end with 1000
    // entries.
    scene->addChild(DrawProbe::create([&](Canvas& c, const Affine& w) {
        c.drawText(std::to_string(frame), TextStyle{}, Rect(0, 0, 540, 960), w, kWhite);
    }));
    for (frame = 0; frame < 1000; ++frame) renderer->render(scene);
    EXPECT_LE(renderer->headlessCanvas()->cachedTexts(), 300u);
}

// ---- Clipping --------------------------------------------------------------------------------

TEST_F(RenderTest, ClipsKeepDrawingInsideAndNestedClipsIntersect) {
    struct Case {
        const char* what;
        std::vector<Rect> clips;
        // red lists points inside the common part of the clips, black points outside it. For the
        // nested pair the common part is 200 to 300 both ways: (150, 150) lies in the first alone,
        // (350, 350) in the second alone, and both must stay black. The disjoint pair has no
        // common part, and an empty clip must draw nothing rather than everything.
        std::vector<Vec2> red, black;
    };
    const Case cases[] = {
        {"one clip", {Rect(100, 100, 200, 200)}, {{110, 110}, {290, 290}}, {{90, 150}, {150, 310}, {400, 800}}},
        {"nested",
         {Rect(0, 0, 300, 300), Rect(200, 200, 300, 300)},
         {{210, 210}, {290, 290}},
         {{150, 150}, {350, 350}, {250, 320}}},
        {"disjoint", {Rect(0, 0, 100, 100), Rect(200, 200, 100, 100)}, {}, {{50, 50}, {250, 250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        // Each clip is hung below the one before, so its push comes while the outer one is still
        // in force; as siblings they would not meet.
        Node* parent = scene;
        for (const Rect& r : c.clips) {
            Node* clip = ClipProbe::create(r);
            parent->addChild(clip);
            parent = clip;
        }
        parent->addChild(LayerColor::create(kRed));
        scene->addChild(LayerColor::create(Color4{0, 0, 255, 255}, 10, 10));  // after the clips: unclipped
        Picture p = captureScreen();
        for (Vec2 v : c.red) EXPECT_TRUE(colorNear(p.atDesign(v.x, v.y), kRed)) << v;
        for (Vec2 v : c.black) EXPECT_TRUE(colorNear(p.atDesign(v.x, v.y), kBlack)) << v;
        EXPECT_TRUE(colorNear(p.atDesign(5, 5), kBlue)) << "the clip outlived its pop";
    }
}

TEST_F(RenderTest, UnbalancedClipsDoNotLeakIntoTheNextFrame) {
    auto renderer = SdlRenderer::createHeadless(540, 960);
    ASSERT_TRUE(renderer);
    scene->addChild(DrawProbe::create([](Canvas& c, const Affine&) {
        c.popClip();  // one too many
        // Left in force, this clip would cut the next frame to 10 x 10 points, and the red layer
        // would not reach (270, 480).
        c.pushClip(Rect(0, 0, 10, 10));  // never popped
    }));
    renderer->render(scene);
    scene->removeAllChildren();
    scene->addChild(LayerColor::create(kRed));
    renderer->render(scene);
    Color4 c;
    ASSERT_TRUE(renderer->readPixel(270, 480, c));
    EXPECT_TRUE(colorNear(c, kRed));
    EXPECT_TRUE(logged("popClip without a pushClip"));
}

// ---- Screenshots -----------------------------------------------------------------------------

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    scene->addChild(LayerColor::create(kBlack));
    scene->addChild(LayerColor::create(kGreen, 270, 960));
    std::string path = (dir_ / "shot.png").string();
    ASSERT_TRUE(saveScreenshot(path));
    // The first bytes are read directly, as IMG_Load goes by content and would accept other
    // formats too.
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 540);
    EXPECT_EQ(back->h, 960);
    // The loaded surface's format depends on the file; converted to RGBA32, four bytes a pixel can
    // be read as r, g, b, a.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_TRUE(colorNear(Color4{px[0], px[1], px[2], px[3]}, kGreen));
    // Pixel 500 of the top row, right of the green layer's edge at 270. Staying in row 0 makes the
    // pitch unnecessary.
    const uint8_t* right = px + 500 * 4;
    EXPECT_TRUE(colorNear(Color4{right[0], right[1], right[2], right[3]}, kBlack));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(back);
}

TEST_F(RenderTest, ScreenshotIntoAMissingDirectoryFailsAndSaysSo) {
    // The directories no/such/dir do not exist below dir_; the failure must come back as the
    // result and reach the log too.
    EXPECT_FALSE(saveScreenshot((dir_ / "no" / "such" / "dir" / "shot.png").string()));
    EXPECT_TRUE(logged("cannot write screenshot"));
}

}  // namespace
