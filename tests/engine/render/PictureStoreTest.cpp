// The picture store: pictures decoded once into premultiplied pixels,
// damaged ones refused and logged once (never retried elsewhere, never
// ending the process), pieces as views or oriented copies with what each
// holds, release and trimming.
//
// Index: fixture / pictures / damaged pictures and decode threads / pieces /
// release and trimming.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include "EngineFixture.h"
#include "PngBytes.h"
#include "core/FileUtils.h"
#include "render/PictureStore.h"

using namespace engine;
namespace pb = pngbytes;
using State = StoredPicture::State;

namespace {

// [SECTION] Fixture

// Six distinct opaque colours, A..F, for a 3 x 2 piece: A B C / D E F.
constexpr uint32_t A = 0xff100000, B = 0xff200000, C = 0xff300000, D = 0xff400000, E = 0xff500000, F = 0xff600000;
// What a picture holds around the pieces: clear.
constexpr uint32_t O = 0;

// Each test gets a temporary directory as the only asset path.
class PictureStoreTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        saved_ = FileUtils::shared().searchPaths();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir_ = std::filesystem::temp_directory_path() / ("store-test-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        FileUtils::shared().setSearchPaths({dir_.string()});
    }
    void TearDown() override {
        FileUtils::shared().setSearchPaths(saved_);
        FileUtils::shared().clearMissing();
        std::filesystem::remove_all(dir_);
        EngineFixture::TearDown();
    }
    std::string put(const std::string& name, const std::string& bytes) {
        pb::write((dir_ / name).string(), bytes);
        return (dir_ / name).string();
    }
    std::string putPicture(const std::string& name, int w, int h, const std::vector<uint32_t>& argb) {
        return put(name, pb::rgba(w, h, argb));
    }
    int linesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : logLines) n += l.find(fragment) != std::string::npos;
        return n;
    }
    // The piece's pixels, row by row.
    static std::vector<uint32_t> pixelsOf(const StoredPiece& p) {
        std::vector<uint32_t> out;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) out.push_back(p.pixels[size_t(y) * p.stride + x]);
        return out;
    }

    std::filesystem::path dir_;
    std::vector<std::string> saved_;
};

// A decoder that counts its calls around the real one.
struct CountingDecoder {
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    DecodedPicture operator()(const std::string& path, const PictureLimits& limits) const {
        ++*calls;
        return readPictureFile(path, limits);
    }
};

// A valid header, then a text chunk claiming a gigabyte, then a few bytes: 48 in all.
std::string hugeTextChunk() {
    return pb::signature() + pb::ihdr(64, 64, 8, pb::kRgba) + pb::be32(0x3fffffff) + "tEXtComment";
}

// 8 x 4 grey pixels, 4-bit, grey 0 clear: white, clear, grey 0x55, white, ...
std::string greyWithTransparency() {
    return pb::signature() + pb::ihdr(8, 4, 4, pb::kGrey) + pb::chunk("tRNS", std::string("\0\0", 2)) +
           pb::idat(std::vector<std::string>(4, "\xf0\x5f\xf0\xff")) + pb::iend();
}

}  // namespace

// [SECTION] Pictures: decoded once, premultiplied, told by signature

TEST_F(PictureStoreTest, PicturesArePremultipliedOnceAndKnowWhetherTheyAreOpaque) {
    putPicture("half.png", 2, 1, {0xffff0000, 0x80ff0000});
    putPicture("solid.png", 2, 1, {0xffff0000, 0xff00ff00});
    CountingDecoder decoder;
    PictureStore store({}, decoder);
    const StoredPicture& half = store.picture("half.png");
    ASSERT_EQ(half.state, State::Decoded);
    EXPECT_EQ(half.path, (dir_ / "half.png").string());
    EXPECT_EQ(half.pixels[0], 0xffff0000u);
    EXPECT_EQ(half.pixels[1], 0x80800000u) << "straight 0x80ff0000 premultiplied";
    EXPECT_FALSE(half.opaque);
    EXPECT_TRUE(store.picture("solid.png").opaque);
    EXPECT_EQ(&store.picture("half.png"), &half);
    EXPECT_EQ(*decoder.calls, 2) << "each file decoded once";
}

TEST_F(PictureStoreTest, PngDataIsToldByItsSignatureWhateverItsName) {
    putPicture("stand-in.jpg", 1, 1, {0xff123456});
    // A BMP named .png goes to SDL_image, not to the PNG reader.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xff00ff00);
    ASSERT_EQ(SDL_SaveBMP(s, (dir_ / "bitmap.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    PictureStore store;
    const StoredPicture& jpg = store.picture("stand-in.jpg");
    ASSERT_EQ(jpg.state, State::Decoded);
    EXPECT_EQ(jpg.pixels[0], 0xff123456u);
    const StoredPicture& bmp = store.picture("bitmap.png");
    ASSERT_EQ(bmp.state, State::Decoded);
    EXPECT_EQ(bmp.width, 3);
    EXPECT_EQ(bmp.pixels[2], 0xff00ff00u);
}

TEST_F(PictureStoreTest, OtherFormatsAreHeldToTheLimitsAJpegBeforeDecoding) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 65, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_SaveBMP(s, (dir_ / "wide.bmp").string().c_str()), 0);
    SDL_FreeSurface(s);
    // SOI, an APP0 segment, then a frame header claiming 65000 x 65000 and
    // no image data: decoded, it would ask for 12 GB.
    put("vast.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x04JF\xFF\xC0\x00\x0B\x08\xFD\xE8\xFD\xE8\x01\x01\x11\x00", 21));
    PictureLimits limits;
    limits.maxSide = 64;
    PictureStore store(limits);
    EXPECT_EQ(store.picture("wide.bmp").state, State::Refused);
    EXPECT_TRUE(logged("render: cannot read picture \"wide.bmp\" (65x1 pixels, more than 64 on a side)"));
    PictureStore full;
    EXPECT_EQ(full.picture("vast.jpg").state, State::Refused);
    EXPECT_TRUE(logged("render: cannot read picture \"vast.jpg\" (65000x65000 pixels, more than 8192 on a side)"));
}

TEST_F(PictureStoreTest, AMissingFileIsNotLoggedAgain) {
    PictureStore store;
    const StoredPicture& p = store.picture("nowhere.png");
    EXPECT_EQ(p.state, State::Missing);
    EXPECT_EQ(p.path, "");
    EXPECT_EQ(store.piece(ImagePiece{"nowhere.png", Rect(), false, "x"}), nullptr);
    EXPECT_EQ(linesWith("nowhere"), 0) << "the frame cache reports missing names";
}

// [SECTION] Damaged pictures and decode threads: refused with a reason, once, nothing retried

TEST_F(PictureStoreTest, AChunkClaimingAGigabyteIsRefusedOnceWithItsReasonAndNotRetried) {
    const std::string bytes = hugeTextChunk();
    ASSERT_EQ(bytes.size(), 48u);
    put("atlas.png", bytes);
    CountingDecoder decoder;
    PictureStore store({}, decoder);
    EXPECT_EQ(store.picture("atlas.png").state, State::Refused);
    EXPECT_EQ(store.picture("atlas.png").pixels, nullptr);
    store.decodeAhead({"atlas.png"});
    EXPECT_EQ(store.piece(ImagePiece{"atlas.png", Rect(0, 0, 8, 8), false, "a"}), nullptr);
    EXPECT_EQ(*decoder.calls, 1);
    ASSERT_EQ(linesWith("cannot read picture"), 1);
    EXPECT_TRUE(logged("render: cannot read picture \"atlas.png\" (the data ends early: tEXt: chunk data is too large); drawing a stand-in"));
}

TEST_F(PictureStoreTest, ACutGreyPictureWithTransparencyIsRefusedNotDrawnInOtherColours) {
    const std::string intact = greyWithTransparency();
    put("grey.png", intact);
    put("grey-cut.png", intact.substr(0, intact.size() - 12));
    PictureStore store;
    const StoredPicture& whole = store.picture("grey.png");
    ASSERT_EQ(whole.state, State::Decoded);
    EXPECT_EQ(whole.pixels[0], 0xffffffffu);
    EXPECT_EQ(whole.pixels[1], 0u);
    EXPECT_EQ(whole.pixels[2], 0xff555555u);
    const StoredPicture& cut = store.picture("grey-cut.png");
    EXPECT_EQ(cut.state, State::Refused);
    EXPECT_EQ(cut.pixels, nullptr);
    EXPECT_TRUE(logged("render: cannot read picture \"grey-cut.png\" (the data ends early)"));
}

TEST_F(PictureStoreTest, SidesPastTheLimitAreRefusedInTheHeader) {
    put("wide.png", pb::headerOnly(65, 1) + pb::idat({"\0"}) + pb::iend());
    put("tall.png", pb::headerOnly(1, 65) + pb::idat({"\0"}) + pb::iend());
    put("vast.png", pb::headerOnly(100000, 100000) + pb::idat({"\0"}) + pb::iend());
    putPicture("fits.png", 64, 1, std::vector<uint32_t>(64, 0xff000000));
    PictureLimits limits;
    limits.maxSide = 64;
    PictureStore store(limits);
    store.decodeAhead({"wide.png", "tall.png", "vast.png", "fits.png"});
    EXPECT_EQ(store.picture("wide.png").state, State::Refused);
    EXPECT_EQ(store.picture("tall.png").state, State::Refused);
    EXPECT_EQ(store.picture("vast.png").state, State::Refused);
    EXPECT_EQ(store.picture("fits.png").state, State::Decoded);
    EXPECT_EQ(linesWith("exceeds user limit in IHDR"), 3) << "refused before the pixels were allocated";
}

TEST_F(PictureStoreTest, ADecodeThatThrowsOnAHelperThreadRefusesThatPictureAlone) {
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back("p" + std::to_string(i) + ".png");
        putPicture(files.back(), 1, 1, {0xff000000u + uint32_t(i)});
    }
    // p0..p7 throw; the caller's first decode waits until a helper has thrown.
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex m;
    std::condition_variable cv;
    bool helperThrew = false;
    const std::set<std::string> throwing = {"p0.png", "p1.png", "p2.png", "p3.png",
                                            "p4.png", "p5.png", "p6.png", "p7.png"};
    auto throws = [&](const std::string& path) { return throwing.count(std::filesystem::path(path).filename().string()) > 0; };
    const bool helpersCanRun = std::thread::hardware_concurrency() > 1;
    PictureStore store({}, [&](const std::string& path, const PictureLimits& limits) {
        if (helpersCanRun && std::this_thread::get_id() == caller) {
            std::unique_lock<std::mutex> lock(m);
            cv.wait_for(lock, std::chrono::seconds(5), [&] { return helperThrew; });
        } else if (throws(path)) {
            std::lock_guard<std::mutex> lock(m);
            helperThrew = true;
            cv.notify_all();
        }
        if (throws(path)) throw std::bad_alloc();
        return readPictureFile(path, limits);
    });
    store.decodeAhead(files);
    EXPECT_TRUE(helperThrew || !helpersCanRun);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(store.picture(files[i]).state, i < 8 ? State::Refused : State::Decoded);
    }
    EXPECT_EQ(linesWith("decoding failed: std::bad_alloc"), 8);
}

TEST_F(PictureStoreTest, HelpersThatCannotStartLeaveTheWorkToTheCallerBiggestFileFirst) {
    putPicture("small.png", 1, 1, {0xff000001});
    putPicture("big.png", 40, 40, std::vector<uint32_t>(1600, 0xff000002));
    putPicture("middle.png", 8, 8, std::vector<uint32_t>(64, 0xff000003));
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> order;
    bool elsewhere = false;
    PictureStore store({}, [&](const std::string& path, const PictureLimits& limits) {
        elsewhere |= std::this_thread::get_id() != caller;
        order.push_back(std::filesystem::path(path).filename().string());
        return readPictureFile(path, limits);
    });
    int asked = 0;
    store.setThreadStarter([&](std::function<void()>) -> std::thread {
        ++asked;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    store.decodeAhead({"small.png", "big.png", "middle.png", "small.png"});
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(order, (std::vector<std::string>{"big.png", "middle.png", "small.png"}));
    EXPECT_EQ(asked, std::thread::hardware_concurrency() > 1 ? 1 : 0) << "tried once, then the caller did it all";
    for (const char* f : {"small.png", "big.png", "middle.png"}) EXPECT_EQ(store.picture(f).state, State::Decoded);
}

// [SECTION] Pieces

// A 6 x 4 picture: a clear column and row around the 3 x 2 piece A..F at
// (1, 1), and the same piece stored turned a quarter clockwise (2 wide,
// 3 tall) at (4, 1).
const std::vector<uint32_t> kAtlas = {
    O, O, O, O, O, O,  //
    O, A, B, C, D, A,  //
    O, D, E, F, E, B,  //
    O, O, O, O, F, C,  //
};

struct PieceCase {
    const char* what;
    Rect source;
    bool rotated;
    int orientation;
    int width, height;
    std::vector<uint32_t> pixels;
    bool copy;
};

TEST_F(PictureStoreTest, PiecesShowTheirPixelsInEveryOrientation) {
    putPicture("atlas.png", 6, 4, kAtlas);
    const Rect upright(1, 1, 3, 2), turned(4, 1, 3, 2);
    const PieceCase cases[] = {
        {"upright, a view", upright, false, kUpright, 3, 2, {A, B, C, D, E, F}, false},
        {"mirrored", upright, false, kXReversed, 3, 2, {C, B, A, F, E, D}, true},
        {"upside down", upright, false, kYReversed, 3, 2, {D, E, F, A, B, C}, true},
        {"both", upright, false, kXReversed | kYReversed, 3, 2, {F, E, D, C, B, A}, true},
        {"x down the output", upright, false, kQuarterTurn, 2, 3, {A, D, B, E, C, F}, true},
        {"turned clockwise", upright, false, kQuarterTurn | kYReversed, 2, 3, {D, A, E, B, F, C}, true},
        {"turned counter-clockwise", upright, false, kQuarterTurn | kXReversed, 2, 3, {C, F, B, E, A, D}, true},
        {"atlas-turned, upright", turned, true, kUpright, 3, 2, {A, B, C, D, E, F}, true},
        {"atlas-turned, mirrored", turned, true, kXReversed, 3, 2, {C, B, A, F, E, D}, true},
        {"atlas-turned, turned clockwise", turned, true, kQuarterTurn | kYReversed, 2, 3, {D, A, E, B, F, C}, true},
        {"whole picture, turn ignored", Rect(), true, kUpright, 6, 4, kAtlas, false},
    };
    PictureStore store;
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredPiece* p = store.piece(ImagePiece{"atlas.png", c.source, c.rotated, "atlas"}, c.orientation);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width, c.width);
        EXPECT_EQ(p->height, c.height);
        EXPECT_EQ(pixelsOf(*p), c.pixels);
        EXPECT_EQ(p->copy, c.copy);
        EXPECT_EQ(store.piece(ImagePiece{"atlas.png", c.source, c.rotated, "atlas"}, c.orientation), p)
            << "made once";
    }
    const StoredPicture& pic = store.picture("atlas.png");
    const StoredPiece* view = store.piece(ImagePiece{"atlas.png", upright, false, "atlas"});
    EXPECT_EQ(view->pixels, pic.pixels + 6 + 1) << "a view into the picture";
    EXPECT_EQ(view->stride, 6);
    EXPECT_EQ(store.pieceCopies(), 9u);
}

TEST_F(PictureStoreTest, PiecesKnowWhetherTheyAreOpaqueAndWhereTheirContentIs) {
    putPicture("atlas.png", 6, 4, kAtlas);
    putPicture("solid.png", 2, 2, {A, B, C, D});
    struct Case {
        const char* what;
        ImagePiece image;
        int orientation;
        bool opaque;
        PixelBox content;
    };
    const Case cases[] = {
        {"opaque view at x > 0", {"atlas.png", Rect(1, 1, 3, 2), false, ""}, kUpright, true, {0, 0, 3, 2}},
        {"view with a clear border", {"atlas.png", Rect(0, 0, 4, 4), false, ""}, kUpright, false, {1, 1, 3, 2}},
        {"a clear corner", {"atlas.png", Rect(0, 0, 1, 1), false, ""}, kUpright, false, {}},
        {"turned copy with a clear border", {"atlas.png", Rect(0, 0, 4, 4), false, ""}, kQuarterTurn | kYReversed,
         false, {1, 1, 2, 3}},
        {"atlas-turned, opaque", {"atlas.png", Rect(4, 1, 3, 2), true, ""}, kUpright, true, {0, 0, 3, 2}},
        {"the whole opaque picture", {"solid.png", Rect(), false, ""}, kUpright, true, {0, 0, 2, 2}},
        {"reaching past its picture", {"solid.png", Rect(1, 0, 2, 2), false, ""}, kUpright, false, {0, 0, 1, 2}},
    };
    PictureStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredPiece* p = store.piece(c.image, c.orientation);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->opaque, c.opaque);
        EXPECT_EQ(p->content.x, c.content.x);
        EXPECT_EQ(p->content.y, c.content.y);
        EXPECT_EQ(p->content.w, c.content.w);
        EXPECT_EQ(p->content.h, c.content.h);
    }
    const StoredPiece* past = store.piece(ImagePiece{"solid.png", Rect(1, 0, 2, 2), false, ""});
    EXPECT_TRUE(past->copy);
    EXPECT_EQ(pixelsOf(*past), (std::vector<uint32_t>{B, O, D, O})) << "clear outside the picture";
}

TEST_F(PictureStoreTest, APieceTooBigToCopyIsRefusedNotAllocated) {
    putPicture("solid.png", 2, 2, {A, B, C, D});
    PictureLimits limits;
    limits.maxSide = 64;
    PictureStore store(limits);
    EXPECT_EQ(store.piece(ImagePiece{"solid.png", Rect(0, 0, 1e9f, 2), false, ""}), nullptr);
    EXPECT_EQ(store.piece(ImagePiece{"solid.png", Rect(0, 0, 2, 65), false, ""}, kXReversed), nullptr);
    const StoredPiece* nowhere = store.piece(ImagePiece{"solid.png", Rect(NAN, 0, 2, 2), false, ""}, kXReversed);
    ASSERT_NE(nowhere, nullptr) << "far off its picture: clear";
    EXPECT_TRUE(nowhere->content.empty());
    EXPECT_NE(store.piece(ImagePiece{"solid.png", Rect(0, 0, 2, 64), false, ""}, kXReversed), nullptr);
}

// [SECTION] Release and trimming

TEST_F(PictureStoreTest, ReleaseFreesPixelsAndPiecesAndALaterAskDecodesAgain) {
    putPicture("atlas.png", 6, 4, kAtlas);
    CountingDecoder decoder;
    PictureStore store({}, decoder);
    const ImagePiece mirrored{"atlas.png", Rect(1, 1, 3, 2), false, ""};
    ASSERT_NE(store.piece(mirrored, kXReversed), nullptr);
    EXPECT_EQ(store.pieceCopies(), 1u);
    store.release("atlas.png");
    const StoredPicture& p = store.picture("atlas.png");  // decodes again
    EXPECT_EQ(*decoder.calls, 2);
    ASSERT_EQ(p.state, State::Decoded);
    EXPECT_EQ(p.pixels[7], A);
    EXPECT_EQ(store.pieceCopies(), 0u) << "its pieces went with it";
    store.release("atlas.png");
    EXPECT_EQ(p.state, State::Released);
    EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(p.width, 6) << "a released picture keeps its size";
    const StoredPiece* again = store.piece(mirrored, kXReversed);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pixelsOf(*again), (std::vector<uint32_t>{C, B, A, F, E, D}));
    EXPECT_EQ(*decoder.calls, 3);
    store.release("nowhere.png");  // nothing to free
}

TEST_F(PictureStoreTest, CopiesNotAskedForLatelyAreTrimmedOnceThereAreMany) {
    putPicture("atlas.png", 6, 4, kAtlas);
    PictureStore store;
    auto mirrorOf = [](int i) { return ImagePiece{"atlas.png", Rect(float(i % 6), 0, 1 + float(i / 6), 1), false, ""}; };
    // 100 copies stay whatever their age.
    for (int i = 0; i < 100; ++i) ASSERT_NE(store.piece(mirrorOf(i), kXReversed), nullptr);
    for (int f = 0; f < 5; ++f) store.beginFrame();
    EXPECT_EQ(store.pieceCopies(), 100u);
    // Past the soft limit, those not asked for in the last two frames go.
    for (int i = 0; i < 140; ++i) ASSERT_NE(store.piece(mirrorOf(i), kXReversed), nullptr);
    const StoredPiece* kept = store.piece(mirrorOf(0), kXReversed);
    store.beginFrame();
    EXPECT_EQ(store.pieceCopies(), 140u) << "all asked for a frame ago";
    store.beginFrame();
    store.piece(mirrorOf(0), kXReversed);
    store.beginFrame();
    store.beginFrame();
    EXPECT_EQ(store.pieceCopies(), 1u);
    EXPECT_EQ(store.piece(mirrorOf(0), kXReversed), kept);
    EXPECT_NE(store.piece(ImagePiece{"atlas.png", Rect(1, 1, 3, 2), false, ""}), nullptr) << "views are never trimmed";
}

TEST_F(PictureStoreTest, ClearForgetsEverything) {
    putPicture("atlas.png", 6, 4, kAtlas);
    CountingDecoder decoder;
    PictureStore store({}, decoder);
    store.piece(ImagePiece{"atlas.png", Rect(1, 1, 3, 2), false, ""}, kYReversed);
    store.clear();
    EXPECT_EQ(store.pieceCopies(), 0u);
    EXPECT_EQ(store.picture("atlas.png").state, State::Decoded);
    EXPECT_EQ(*decoder.calls, 2);
}
