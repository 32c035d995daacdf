// The window canvas on SDL's software renderer over a surface (no display)
// and, for the tables of pieces and tints, on an accelerated renderer where
// SDL's offscreen driver gives one: pieces of an atlas in every orientation
// and size, tint and opacity, clips, the stand-in, the store's pixels given
// up once a texture holds them, and text.
//
// Index: fixtures / pieces / tint and opacity / fills and clips / the
// stand-in and the store's pixels / text.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

#include "CaseName.h"
#include "EngineFixture.h"
#include "Screenshot.h"
#include "core/FileUtils.h"
#include "render/MissingPicture.h"
#include "render/WindowCanvas.h"

using namespace engine;

namespace {

// [SECTION] Fixtures

constexpr int kOut = 160;  // output pixels a side; a design point is a pixel, y up
const Color4 kClear{0, 0, 0, 255};
const Color4 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};
const Color4 kMagenta{255, 0, 255, 255};  // the atlas around its pieces: never drawn

// The atlas: a 32x16 piece of four quadrants (red top left, blue top right,
// green bottom left, white bottom right) at (20, 6), and the same piece
// stored turned a quarter clockwise (16 wide, 32 tall) at (60, 4).
constexpr int kPieceW = 32, kPieceH = 16;
const ImagePiece kUpright{"atlas.png", Rect(20, 6, kPieceW, kPieceH), false, "upright"};
const ImagePiece kStoredTurned{"atlas.png", Rect(60, 4, kPieceW, kPieceH), true, "turned"};

Color4 uprightAt(int u, int v) {
    bool right = u >= kPieceW / 2, lower = v >= kPieceH / 2;
    return lower ? (right ? kWhite : kGreen) : (right ? kBlue : kRed);
}

bool same(Color4 a, Color4 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The output pixel under a design point.
Color4 atDesign(const Picture& p, float x, float y) {
    return p.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(kOut - y)));
}

// Design points (y up) to output pixels.
Affine designToScreen() {
    Affine t;
    t.d = -1;
    t.ty = kOut;
    return t;
}

// A node's world: at (x, y), scaled, turned clockwise on the screen by `degrees`.
Affine nodeAt(float x, float y, float scaleX, float scaleY = 0, float degrees = 0) {
    if (scaleY == 0) scaleY = scaleX;
    float r = degrees * static_cast<float>(M_PI) / 180;
    Affine n{std::cos(r) * scaleX, -std::sin(r) * scaleX, std::sin(r) * scaleY, std::cos(r) * scaleY, x, y};
    return designToScreen() * n;
}

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
};
std::ostream& operator<<(std::ostream& os, const PixelBox& b) {
    return os << "(" << b.x << ", " << b.y << ") " << b.w << "x" << b.h;
}

// Which renderer a canvas draws with: SDL's software one over a surface,
// or an accelerated one where one can be had without a display (SDL's
// offscreen video over EGL), drawing into a target texture.
enum class Kind { Software, Accelerated };
std::ostream& operator<<(std::ostream& os, Kind k) { return os << (k == Kind::Software ? "Software" : "Accelerated"); }

// A canvas on a renderer of its own, with this test's own directory as the
// only asset path and a decoder that counts.
class CanvasFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = FileUtils::shared().searchPaths();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("window-canvas-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FileUtils::shared().setSearchPaths({dir_.string()});
        writeAtlas();
    }
    // Makes the renderer and the canvas; false when it cannot (`skipped_`
    // says why when there is no accelerated renderer here).
    bool start(Kind kind) {
        if (kind == Kind::Software) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, kOut, kOut, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            EXPECT_NE(renderer_, nullptr) << SDL_GetError();
            if (!renderer_) return false;
        } else if (!startAccelerated()) {
            return false;
        }
        auto counting = [this](const std::string& path, const PictureLimits& limits) {
            ++decodes_;
            return readPictureFile(path, limits);
        };
        canvas_ = std::make_unique<WindowCanvas>(renderer_, PictureLimits{}, counting);
        EXPECT_EQ(canvas_->premultiplied(), kind == Kind::Accelerated)
            << "the software renderer refuses a custom blend mode; an accelerated one takes it";
        return true;
    }
    void TearDown() override {
        canvas_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (surface_) SDL_FreeSurface(surface_);
        if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FileUtils::shared().setSearchPaths(saved_);
        FileUtils::shared().clearMissing();
        std::filesystem::remove_all(dir_);
        EngineFixture::TearDown();
    }

    void writePicture(const std::string& name, int w, int h, const std::function<Color4(int, int)>& at) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color4 c = at(x, y);
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
                row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    void writeAtlas() {
        writePicture("atlas.png", 96, 48, [](int x, int y) {
            if (x >= 20 && x < 20 + kPieceW && y >= 6 && y < 6 + kPieceH) return uprightAt(x - 20, y - 6);
            // Stored turned: stored (60 + h - 1 - v, 4 + u) holds upright (u, v).
            if (x >= 60 && x < 60 + kPieceH && y >= 4 && y < 4 + kPieceW) return uprightAt(y - 4, kPieceH - 1 - (x - 60));
            return kMagenta;
        });
    }

    // One frame of whatever `draw` does, read back.
    Picture frame(const std::function<void(WindowCanvas&)>& draw, Color4 clear = kClear) {
        canvas_->beginFrame(designToScreen(), clear);
        draw(*canvas_);
        canvas_->endFrame();
        std::vector<uint32_t> argb(static_cast<size_t>(kOut) * kOut);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), kOut * 4), 0)
            << SDL_GetError();
        Picture p;
        p.width = p.height = kOut;
        for (uint32_t v : argb)
            p.pixels.push_back(Color4{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                                      static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)});
        return p;
    }

    // The box of pixels that are not the clear colour (empty: none).
    static PixelBox drawnBox(const Picture& p, Color4 clear = kClear) {
        int x0 = kOut, y0 = kOut, x1 = -1, y1 = -1;
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x)
                if (!same(p.at(x, y), clear, 0)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < 0 ? PixelBox{} : PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    static int count(const Picture& p, Color4 c) {
        int n = 0;
        for (const Color4& px : p.pixels) n += same(px, c, 0);
        return n;
    }

    std::unique_ptr<WindowCanvas> canvas_;
    SDL_Renderer* renderer_ = nullptr;
    int decodes_ = 0;
    std::filesystem::path dir_;
    std::string skipped_;

private:
    bool startAccelerated() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            skipped_ = "video is started with another driver";
            return false;
        }
        // The offscreen driver for this test alone; the dummy one stays the default.
        const char* was = SDL_getenv("SDL_VIDEODRIVER");
        std::string saved = was ? was : "";
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        startedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        if (startedVideo_) window_ = SDL_CreateWindow("canvas", 0, 0, kOut, kOut, SDL_WINDOW_HIDDEN);
        if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_)
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kOut, kOut);
        if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
            skipped_ = std::string("no accelerated renderer without a display here (") + SDL_GetError() + ")";
            return false;
        }
        return true;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Texture* target_ = nullptr;
    bool startedVideo_ = false;
    std::vector<std::string> saved_;
};

// The software renderer alone.
class SoftwareWindow : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        start(Kind::Software);
    }
};

// A case table drawn on either renderer.
template <class Case>
class OnEither : public CanvasFixture, public ::testing::WithParamInterface<std::tuple<Kind, Case>> {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        started_ = start(std::get<0>(this->GetParam()));
        if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    }
    const Case& param() const { return std::get<1>(this->GetParam()); }
    bool started_ = false;
};

struct KindAndName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Kind, Case>>& info) const {
        std::ostringstream os;
        os << std::get<0>(info.param) << "_" << std::get<1>(info.param).name;
        return os.str();
    }
};

// [SECTION] Pieces: whole pixels, sizes, mirrors and turns

struct PieceCase {
    const char* name;
    ImagePiece piece;
    Affine world;
    bool flipX, flipY;
    PixelBox box;       // where it must land, in whole output pixels
    Color4 seen[2][2];  // its quadrants as seen on the screen: [top, bottom][left, right]
};

class PieceDrawn : public OnEither<PieceCase> {};

TEST_P(PieceDrawn, LandsOnItsWholePixelsWithItsQuadrantsWhereTheyShow) {
    if (!started_) return;
    const PieceCase& c = param();
    Picture p = frame([&](WindowCanvas& canvas) {
        canvas.drawImage(c.piece, Rect(0, 0, kPieceW, kPieceH), c.world, kWhite, c.flipX, c.flipY);
    });
    PixelBox got = drawnBox(p);
    EXPECT_EQ(got.x, c.box.x) << got;
    EXPECT_EQ(got.y, c.box.y) << got;
    EXPECT_EQ(got.w, c.box.w) << got;
    EXPECT_EQ(got.h, c.box.h) << got;
    EXPECT_EQ(count(p, kMagenta), 0) << "the atlas around the piece was drawn";
    // Every pixel of each on-screen quadrant, but the row and column at the
    // quadrants' seam, shows that quadrant's colour.
    int halfW = c.box.w / 2, halfH = c.box.h / 2, wrong = 0;
    for (int y = 0; y < c.box.h; ++y)
        for (int x = 0; x < c.box.w; ++x) {
            if (x == halfW - 1 || x == halfW || y == halfH - 1 || y == halfH) continue;
            Color4 want = c.seen[y >= halfH][x >= halfW];
            if (!same(p.at(c.box.x + x, c.box.y + y), want)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels of the wrong quadrant colour";
}

// Output y of a design y is kOut - y: a node at (20.3, 30.6) has the
// piece's top edge at 160 - 30.6 - 16 = 113.4 at its own size.
const PieceCase kPieceCases[] = {
    {"OwnSize", kUpright, nodeAt(20.3f, 30.6f, 1), false, false, {20, 113, 32, 16}, {{kRed, kBlue}, {kGreen, kWhite}}},
    {"ScaledTwice", kUpright, nodeAt(20.3f, 30.6f, 2), false, false, {20, 97, 64, 32}, {{kRed, kBlue}, {kGreen, kWhite}}},
    {"ScaledHalf", kUpright, nodeAt(20.3f, 30.6f, 0.5f), false, false, {20, 121, 16, 8}, {{kRed, kBlue}, {kGreen, kWhite}}},
    {"MirroredAcross", kUpright, nodeAt(20.3f, 30.6f, 1), true, false, {20, 113, 32, 16}, {{kBlue, kRed}, {kWhite, kGreen}}},
    {"MirroredDown", kUpright, nodeAt(20.3f, 30.6f, 1), false, true, {20, 113, 32, 16}, {{kGreen, kWhite}, {kRed, kBlue}}},
    // A node mirrored by its scale and a flipped picture cancel out.
    {"FlippedOnAMirroredNode", kUpright, nodeAt(52.3f, 30.6f, -1, 1), true, false, {20, 113, 32, 16},
     {{kRed, kBlue}, {kGreen, kWhite}}},
    // A quarter turn clockwise: design x 40.4..56.4, y 68.2..100.2.
    {"TurnedAQuarter", kUpright, nodeAt(40.4f, 100.2f, 1, 1, 90), false, false, {40, 60, 16, 32},
     {{kGreen, kRed}, {kWhite, kBlue}}},
    {"TurnedAQuarterScaledTwice", kUpright, nodeAt(40.4f, 100.2f, 2, 2, 90), false, false, {40, 60, 32, 64},
     {{kGreen, kRed}, {kWhite, kBlue}}},
    {"TurnedAQuarterAndMirrored", kUpright, nodeAt(40.4f, 100.2f, 1, 1, 90), true, false, {40, 60, 16, 32},
     {{kWhite, kBlue}, {kGreen, kRed}}},
    // 17 pixels across and 32 down: the turn's centre is not on a whole pixel.
    {"TurnedAQuarterOddSides", kUpright, nodeAt(40.4f, 100.2f, 1, 17.0f / 16, 90), false, false, {40, 60, 17, 32},
     {{kGreen, kRed}, {kWhite, kBlue}}},
    {"StoredTurnedOwnSize", kStoredTurned, nodeAt(20.3f, 30.6f, 1), false, false, {20, 113, 32, 16},
     {{kRed, kBlue}, {kGreen, kWhite}}},
    {"StoredTurnedScaledHalf", kStoredTurned, nodeAt(20.3f, 30.6f, 0.5f), false, false, {20, 121, 16, 8},
     {{kRed, kBlue}, {kGreen, kWhite}}},
    {"StoredTurnedMirrored", kStoredTurned, nodeAt(20.3f, 30.6f, 1), true, false, {20, 113, 32, 16},
     {{kBlue, kRed}, {kWhite, kGreen}}},
    {"StoredTurnedMirroredDownTurnedAQuarter", kStoredTurned, nodeAt(40.4f, 100.2f, 1, 1, 90), false, true,
     {40, 60, 16, 32}, {{kRed, kGreen}, {kBlue, kWhite}}},
    {"StoredTurnedAndTurnedAQuarter", kStoredTurned, nodeAt(40.4f, 100.2f, 1, 1, 90), false, false, {40, 60, 16, 32},
     {{kGreen, kRed}, {kWhite, kBlue}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, PieceDrawn,
                         ::testing::Combine(::testing::Values(Kind::Software, Kind::Accelerated),
                                            ::testing::ValuesIn(kPieceCases)),
                         KindAndName());

TEST_F(SoftwareWindow, APieceReachingPastItsPictureDrawsOnlyWhatIsInsideWhereItFalls) {
    // The 96x48 atlas is magenta there: 16x8 of the first piece is inside,
    // its top left; 8x8 of the stored-turned one, its upright bottom left.
    struct Case {
        ImagePiece piece;
        PixelBox box;
    };
    for (const Case& c : {Case{{"atlas.png", Rect(80, 40, kPieceW, kPieceH), false, "past"}, {20, 113, 16, 8}},
                          Case{{"atlas.png", Rect(88, 40, kPieceW, kPieceH), true, "past"}, {20, 121, 8, 8}}}) {
        SCOPED_TRACE(c.piece.rotated ? "stored turned" : "upright");
        Picture p = frame([&](WindowCanvas& canvas) {
            canvas.drawImage(c.piece, Rect(0, 0, kPieceW, kPieceH), nodeAt(20.3f, 30.6f, 1), kWhite, false, false);
        });
        PixelBox got = drawnBox(p);
        EXPECT_EQ(got.x, c.box.x) << got;
        EXPECT_EQ(got.y, c.box.y) << got;
        EXPECT_EQ(got.w, c.box.w) << got;
        EXPECT_EQ(got.h, c.box.h) << got;
        EXPECT_EQ(count(p, kMagenta), c.box.w * c.box.h);
    }
}

TEST_F(SoftwareWindow, NeighboursScaledByAFractionMeetWithoutAGapOrAnOverlap) {
    // Two pieces side by side at 1.3 times: the second starts where the first ends.
    Picture p = frame([&](WindowCanvas& canvas) {
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), nodeAt(10.2f, 20, 1.3f), kWhite, false, false);
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), nodeAt(10.2f + kPieceW * 1.3f, 20, 1.3f), kWhite,
                         false, false);
    });
    int y = kOut - 20 - 2;  // a row of the lower quadrants
    int first = 0;
    for (int x = 0; x < kOut; ++x) first += !same(p.at(x, y), kClear, 0);
    EXPECT_EQ(first, static_cast<int>(std::lround(10.2f + 2 * kPieceW * 1.3f)) - 10) << "a gap or an overlap";
    EXPECT_TRUE(same(p.at(static_cast<int>(std::lround(10.2f + kPieceW * 1.3f)), y), kGreen)) << "the second starts there";
}

TEST_F(SoftwareWindow, ATurnOtherThanAQuarterIsDrawnAsGeometry) {
    // Turned 30 degrees about the piece's centre at (80, 80): each
    // quadrant's centre lands where the turn takes it.
    Affine world = nodeAt(80, 80, 1, 1, 30) * Affine{1, 0, 0, 1, -kPieceW / 2.0f, -kPieceH / 2.0f};
    Picture p = frame([&](WindowCanvas& canvas) {
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), world, kWhite, false, false);
    });
    struct At {
        float u, v;  // in the upright piece, y up
        Color4 colour;
    };
    for (At at : {At{8, 12, kRed}, At{24, 12, kBlue}, At{8, 4, kGreen}, At{24, 4, kWhite}}) {
        Vec2 out = world.apply(Vec2(at.u, at.v));
        EXPECT_TRUE(same(p.at(static_cast<int>(out.x), static_cast<int>(out.y)), at.colour))
            << "quadrant at " << at.u << ", " << at.v;
    }
    EXPECT_EQ(count(p, kMagenta), 0);
}

TEST_F(SoftwareWindow, TimerTrianglesShowTheirPartOfThePiece) {
    // The left half of the piece, as two triangles (uv across the upright piece, v down).
    std::vector<TexVertex> left = {
        {{0, 0}, {0, 1}}, {{16, 0}, {0.5f, 1}}, {{16, 16}, {0.5f, 0}},
        {{0, 0}, {0, 1}}, {{16, 16}, {0.5f, 0}}, {{0, 16}, {0, 0}},
    };
    for (const ImagePiece& piece : {kUpright, kStoredTurned}) {
        SCOPED_TRACE(piece.name);
        Picture p = frame([&](WindowCanvas& canvas) { canvas.drawImageTriangles(piece, left, nodeAt(20, 30, 1), kWhite); });
        EXPECT_TRUE(same(p.at(28, kOut - 30 - 12), kRed));
        EXPECT_TRUE(same(p.at(28, kOut - 30 - 4), kGreen));
        EXPECT_TRUE(same(p.at(44, kOut - 30 - 4), kClear)) << "the right half was drawn";
        EXPECT_EQ(count(p, kBlue) + count(p, kWhite) + count(p, kMagenta), 0);
    }
}

// [SECTION] Tint and opacity

struct TintCase {
    const char* name;
    const char* file;  // opaque.png: white; halfclear.png: white at half alpha
    Color4 tint;
    Color4 seen;  // over a blue fill
};

class TintDrawn : public OnEither<TintCase> {};

TEST_P(TintDrawn, ModulatesThePictureOverWhatLiesBelow) {
    if (!started_) return;
    const TintCase& c = param();
    writePicture("opaque.png", 8, 8, [](int, int) { return kWhite; });
    writePicture("halfclear.png", 8, 8, [](int, int) { return Color4{255, 255, 255, 128}; });
    Picture p = frame([&](WindowCanvas& canvas) {
        canvas.fillRect(Rect(0, 0, kOut, kOut), designToScreen(), kBlue);
        canvas.drawImage(ImagePiece{c.file, Rect(), false, c.file}, Rect(0, 0, 8, 8), nodeAt(50, 50, 1), c.tint,
                         false, false);
    });
    Color4 got = atDesign(p, 54, 54);
    EXPECT_TRUE(same(got, c.seen)) << ::testing::PrintToString(got);
}

const TintCase kTintCases[] = {
    {"OpaqueAsItIs", "opaque.png", kWhite, kWhite},
    {"OpaqueTintedRed", "opaque.png", kRed, kRed},
    {"OpaqueAtHalfOpacity", "opaque.png", Color4{255, 255, 255, 128}, Color4{128, 128, 255, 255}},
    {"OpaqueTintedRedAtHalfOpacity", "opaque.png", Color4{255, 0, 0, 128}, Color4{128, 0, 127, 255}},
    // Half-clear white is half white, half what is below, whether its
    // pixels were straightened once or drawn premultiplied.
    {"HalfClearAsItIs", "halfclear.png", kWhite, Color4{128, 128, 255, 255}},
    {"HalfClearAtHalfOpacity", "halfclear.png", Color4{255, 255, 255, 128}, Color4{64, 64, 255, 255}},
    {"HalfClearTintedGreen", "halfclear.png", kGreen, Color4{0, 128, 127, 255}},
};
INSTANTIATE_TEST_SUITE_P(Cases, TintDrawn,
                         ::testing::Combine(::testing::Values(Kind::Software, Kind::Accelerated),
                                            ::testing::ValuesIn(kTintCases)),
                         KindAndName());

// [SECTION] Fills and clips

TEST_F(SoftwareWindow, FillsLandOnWholePixelsAndTranslucentOnesBlend) {
    Picture p = frame([&](WindowCanvas& canvas) {
        canvas.fillRect(Rect(0, 0, kOut, kOut), designToScreen(), kBlue);
        // Edges at x 10.4..40.4 and output y 99.4..139.4 round to whole pixels.
        canvas.fillRect(Rect(10.4f, 20.6f, 30, 40), designToScreen(), kRed);
        canvas.fillRect(Rect(60, 60, 20, 20), designToScreen(), Color4{255, 0, 0, 128});
    });
    EXPECT_EQ(count(p, kRed), 30 * 40);
    EXPECT_TRUE(same(p.at(10, 99), kRed));
    EXPECT_TRUE(same(p.at(39, 138), kRed));
    EXPECT_TRUE(same(atDesign(p, 70, 70), Color4{128, 0, 127, 255}));
}

struct ClipCase {
    const char* name;
    std::vector<Rect> clips;  // pushed in order, in design points
    bool popFirst;            // the innermost is popped before the fill
    PixelBox drawn;           // what the fill of the whole output leaves red
};

class ClipDrawn : public SoftwareWindow, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipDrawn, KeepsDrawingInsideTheClipsInWholePixels) {
    const ClipCase& c = GetParam();
    Picture p = frame([&](WindowCanvas& canvas) {
        for (const Rect& r : c.clips) canvas.pushClip(r);
        if (c.popFirst) canvas.popClip();
        canvas.fillRect(Rect(0, 0, kOut, kOut), designToScreen(), kRed);
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), nodeAt(0, 0, 5), kWhite, false, false);
        canvas.drawText("clipped", TextStyle{}, Rect(0, 0, kOut, kOut), designToScreen(), kWhite);
        for (size_t i = c.popFirst ? 1 : 0; i < c.clips.size(); ++i) canvas.popClip();
    });
    PixelBox got = drawnBox(p);
    EXPECT_EQ(got.x, c.drawn.x) << got;
    EXPECT_EQ(got.y, c.drawn.y) << got;
    EXPECT_EQ(got.w, c.drawn.w) << got;
    EXPECT_EQ(got.h, c.drawn.h) << got;
}

const ClipCase kClipCases[] = {
    // Design y 20.6..60.6 is output 99.4..139.4.
    {"One", {Rect(10.4f, 20.6f, 30, 40)}, false, {10, 99, 30, 40}},
    {"NestedIntersect", {Rect(10, 20, 50, 50), Rect(40, 40, 50, 50)}, false, {40, 90, 20, 30}},
    {"NestedApartDrawNothing", {Rect(0, 0, 20, 20), Rect(50, 50, 20, 20)}, false, {}},
    {"EmptyDrawsNothing", {Rect(30, 30, 0, 40)}, false, {}},
    {"PoppedInnerLeavesTheOuter", {Rect(10, 20, 50, 50), Rect(40, 40, 0, 0)}, true, {10, 90, 50, 50}},
};
INSTANTIATE_TEST_SUITE_P(Cases, ClipDrawn, ::testing::ValuesIn(kClipCases), CaseName());

TEST_F(SoftwareWindow, TheNextFrameStartsClearedAndUnclipped) {
    frame([&](WindowCanvas& canvas) {
        canvas.pushClip(Rect(0, 0, 10, 10));
        canvas.fillRect(Rect(0, 0, kOut, kOut), designToScreen(), kRed);
    });  // the clip left pushed is dropped at the frame's end
    Picture p = frame([&](WindowCanvas& canvas) { canvas.fillRect(Rect(100, 100, 10, 10), designToScreen(), kRed); },
                      kBlue);
    EXPECT_EQ(count(p, kRed), 100);
    EXPECT_EQ(count(p, kBlue), kOut * kOut - 100);
}

// [SECTION] The stand-in and the store's pixels

TEST_F(SoftwareWindow, AMissingOrBrokenPictureIsTheStandInBox) {
    std::ofstream(dir_ / "broken.png") << "not a picture";
    for (const char* file : {"nothing-here.png", "broken.png"}) {
        SCOPED_TRACE(file);
        Picture p = frame([&](WindowCanvas& canvas) {
            canvas.drawImage(ImagePiece{file, Rect(), false, "boat"}, Rect(0, 0, 60, 40), nodeAt(30.2f, 40, 1),
                             kWhite, false, false);
        });
        Color4 fill = MissingPicture::standInColor("boat");
        PixelBox got = drawnBox(p);
        EXPECT_EQ(got.x, 30);
        EXPECT_EQ(got.w, 60);
        EXPECT_EQ(got.h, 40);
        EXPECT_TRUE(same(p.at(got.x + 3, got.y + 3), fill)) << ::testing::PrintToString(p.at(got.x + 3, got.y + 3));
        EXPECT_FALSE(same(p.at(got.x, got.y), fill, 8)) << "no outline";
    }
}

TEST_F(SoftwareWindow, APictureIsDecodedOnceAndItsPixelsLeaveTheStoreForItsTexture) {
    auto draw = [&](WindowCanvas& canvas) {
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), nodeAt(20, 30, 1), kWhite, false, false);
        canvas.drawImage(kStoredTurned, Rect(0, 0, kPieceW, kPieceH), nodeAt(60, 30, 1), kWhite, false, false);
    };
    for (int i = 0; i < 3; ++i) frame(draw);
    EXPECT_EQ(decodes_, 1) << "one decode for the atlas, whatever is drawn of it";
    EXPECT_EQ(canvas_->pictureTextures(), 1u);
    // Released: asking the store again decodes it again.
    EXPECT_EQ(canvas_->pictures().picture("atlas.png").state, StoredPicture::State::Decoded);
    EXPECT_EQ(decodes_, 2);
}

TEST_F(SoftwareWindow, DecodingAheadLeavesOutPicturesThatHaveATexture) {
    writePicture("next.png", 8, 8, [](int, int) { return kRed; });
    auto draw = [&](const char* file) {
        return [file](WindowCanvas& canvas) {
            canvas.drawImage(ImagePiece{file, Rect(), false, file}, Rect(0, 0, 8, 8), nodeAt(10, 10, 1), kWhite, false,
                             false);
        };
    };
    frame(draw("atlas.png"));
    canvas_->decodeAhead({"atlas.png", "next.png"});
    EXPECT_EQ(decodes_, 2) << "the atlas again, or not the next picture";
    Picture p = frame(draw("next.png"));
    EXPECT_EQ(decodes_, 2);
    EXPECT_TRUE(same(atDesign(p, 12, 12), kRed));
}

TEST_F(SoftwareWindow, TexturesLostAreMadeAgainFromTheStore) {
    auto draw = [&](WindowCanvas& canvas) {
        canvas.drawImage(kUpright, Rect(0, 0, kPieceW, kPieceH), nodeAt(20, 30, 1), kWhite, false, false);
        canvas.drawText("lost", TextStyle{}, Rect(0, 100, kOut, 40), designToScreen(), kWhite);
    };
    Picture before = frame(draw);
    for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE(type);
        int decoded = decodes_;
        SDL_Event reset{};
        reset.type = type;
        SDL_PushEvent(&reset);
        Picture after = frame(draw);
        EXPECT_EQ(decodes_, decoded + 1);
        EXPECT_EQ(after.pixels.size(), before.pixels.size());
        int differ = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i) differ += !same(after.pixels[i], before.pixels[i], 0);
        EXPECT_EQ(differ, 0) << "the frame after the reset differs";
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// [SECTION] Text

TEST_F(SoftwareWindow, TextIsDrawnInItsBlockAtItsOpacity) {
    TextStyle style;
    style.size = 20;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Center;
    const Rect box(20, 60, 120, 40);
    Picture full = frame([&](WindowCanvas& canvas) { canvas.drawText("Hi", style, box, designToScreen(), kWhite); });
    PixelBox lit = drawnBox(full);
    ASSERT_GT(lit.w, 0) << "no text drawn";
    // Centred in the box (design x 20..140, output y 60..100).
    EXPECT_NEAR(lit.x + lit.w / 2.0, 80, 3) << lit;
    EXPECT_NEAR(lit.y + lit.h / 2.0, 80, 6) << lit;
    int brightest = 0;
    for (const Color4& c : full.pixels) brightest = std::max<int>(brightest, c.g);
    EXPECT_GE(brightest, 250);
    Picture half = frame([&](WindowCanvas& canvas) {
        canvas.drawText("Hi", style, box, designToScreen(), Color4{255, 255, 255, 128});
    });
    int halfBrightest = 0;
    for (const Color4& c : half.pixels) halfBrightest = std::max<int>(halfBrightest, c.g);
    EXPECT_NEAR(halfBrightest, 128, 3);
    EXPECT_EQ(canvas_->textTextures(), 1u) << "the same text at another opacity is the same texture";
}

TEST_F(SoftwareWindow, TextsNotDrawnLatelyAreLetGoOnceThereAreMany) {
    frame([&](WindowCanvas& canvas) {
        for (int i = 0; i < 300; ++i)
            canvas.drawText(std::to_string(i), TextStyle{}, Rect(0, 0, kOut, kOut), designToScreen(), kWhite);
    });
    EXPECT_EQ(canvas_->textTextures(), 300u);
    for (int i = 0; i < 4; ++i)
        frame([&](WindowCanvas& canvas) {
            canvas.drawText("7", TextStyle{}, Rect(0, 0, kOut, kOut), designToScreen(), kWhite);
        });
    EXPECT_EQ(canvas_->textTextures(), 1u);
}

}  // namespace
