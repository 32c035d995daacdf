// The PNG reader: every colour layout as straight ARGB8888, and damaged or
// oversized files refused with libpng's reason before anything big is
// allocated for them, from a file and from memory alike.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "PngBytes.h"
#include "render/PngReader.h"

using namespace engine;
namespace pb = pngbytes;

namespace {

std::string bytesOf(int v) { return std::string(1, char(v)); }

// Eight 4-bit grey pixels a row, grey 0 marked clear by tRNS: white, clear,
// grey 5, white... Its last 12 bytes are IEND.
std::string greyWithTransparency() {
    // Two pixels a byte, high half first: f0 5f f0 ff reads f, 0, 5, f, f, 0, f, f. A 4-bit grey v
    // widens to v * 17, so 5 comes out as 0x55. tRNS holds a grey sample in two bytes whatever the
    // depth, hence its explicit length below.
    const std::vector<std::string> rows(4, "\xf0\x5f\xf0\xff");
    return pb::signature() + pb::ihdr(8, 4, 4, pb::kGrey) + pb::chunk("tRNS", std::string("\0\0", 2)) +
           pb::idat(rows) + pb::iend();
}

// A valid header, then a text chunk claiming a gigabyte, then a few bytes: 48 in all.
std::string hugeTextChunk() {
    // Put together without chunk(), which would add a CRC: 8 bytes of signature, 25 of IHDR, 4 of
    // length and 11 of type and text make the 48. The bytes end when the claimed 1,073,741,823
    // have barely begun.
    return pb::signature() + pb::ihdr(64, 64, 8, pb::kRgba) + pb::be32(0x3fffffff) + "tEXtComment";
}

// Expects tail <= bytes.size(): a larger one wraps the unsigned subtraction, and substr then
// returns the whole string. A tail of 12 takes off IEND whole (length, type and CRC, no data); 4
// takes off just its CRC.
std::string cut(const std::string& bytes, size_t tail) { return bytes.substr(0, bytes.size() - tail); }

// Callers pass temporaries such as pb::rgba(...) and look at the pixels afterwards, so these tests
// count on the result not pointing into the bytes.
PngPixels fromMemory(const std::string& bytes, const PictureLimits& limits = {}) {
    return readPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), limits);
}

}  // namespace

TEST(PngReader, EveryColourLayoutComesOutAsStraightArgb) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> firstRow;  // its first four pixels
    };
    // Entry 0 is red, entry 1 blue; the lengths keep the zero bytes, at which a plain literal
    // would stop. The palette case's tRNS has a single byte, so it makes entry 0 half clear and
    // leaves entry 1 opaque.
    const std::string palette = std::string("\xff\0\0", 3) + std::string("\0\0\xff", 3);
    const Case cases[] = {
        {"rgba", pb::rgba(4, 1, {0xffff0000, 0x80ff0000, 0x00000000, 0xff0000ff}),
         {0xffff0000, 0x80ff0000, 0x00000000, 0xff0000ff}},
        {"rgb",
         pb::signature() + pb::ihdr(4, 1, 8, pb::kRgb) +
             pb::idat({std::string("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30", 12)}) + pb::iend(),
         {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff102030}},
        {"grey 4-bit with a clear grey", greyWithTransparency(), {0xffffffff, 0x00000000, 0xff555555, 0xffffffff}},
        {"palette with a half-clear entry",
         pb::signature() + pb::ihdr(4, 1, 8, pb::kPalette) + pb::chunk("PLTE", palette) +
             pb::chunk("tRNS", bytesOf(0x80)) + pb::idat({std::string("\0\1\0\1", 4)}) + pb::iend(),
         {0x80ff0000, 0xff0000ff, 0x80ff0000, 0xff0000ff}},
        {"grey and alpha, 16-bit",
         pb::signature() + pb::ihdr(4, 1, 16, pb::kGreyAlpha) +
             pb::idat({std::string("\xff\xff\xff\xff\0\0\0\0\x80\x00\xff\xff\x10\x00\x80\x00", 16)}) + pb::iend(),
         {0xffffffff, 0x00000000, 0xff808080, 0x80101010}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PngPixels png = fromMemory(c.bytes);
        ASSERT_TRUE(png.pixels) << png.error;
        // Case has no width of its own: the grey picture is known by its bytes and is 8 wide, the
        // others 4. The loop below compares as many pixels as firstRow lists, so half of the grey
        // row.
        ASSERT_EQ(png.width, c.bytes == greyWithTransparency() ? 8 : 4);
        for (size_t x = 0; x < c.firstRow.size(); ++x) EXPECT_EQ(png.pixels[x], c.firstRow[x]) << "pixel " << x;
    }
}

TEST(PngReader, AnInterlacedPictureComesOutAsItsPlainTwin) {
    std::vector<uint32_t> argb(11 * 9);
    // The largest step, 98 * 0x010203 = 0x62c526, stays below the alpha byte, so the pixels are
    // opaque and all different, and one put in the wrong place shows. At 11 x 9 all seven passes
    // hold pixels, and neither side is a multiple of 8.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xff000000u | uint32_t(i * 0x010203u);
    PngPixels plain = fromMemory(pb::rgba(11, 9, argb)), interlaced = fromMemory(pb::interlacedRgba(11, 9, argb));
    ASSERT_TRUE(plain.pixels) << plain.error;
    ASSERT_TRUE(interlaced.pixels) << interlaced.error;
    EXPECT_EQ(std::vector<uint32_t>(interlaced.pixels.get(), interlaced.pixels.get() + argb.size()), argb);
    EXPECT_EQ(std::vector<uint32_t>(plain.pixels.get(), plain.pixels.get() + argb.size()), argb);
}

TEST(PngReader, TextProfilesAndUnknownChunksAreSkippedAndThePicturesStillRead) {
    // A text chunk past maxChunkBytes among them: skipped, so never allocated.
    const std::string pixels = pb::idat({std::string("\x11\x22\x33\xff", 4)});
    const std::string bigText = "Comment" + std::string((size_t(4) << 20) + 1, 'x');
    const std::string bytes = pb::signature() + pb::ihdr(1, 1, 8, pb::kRgba) + pb::chunk("tEXt", bigText) +
                              pb::chunk("iCCP", std::string("x\0\0garbage", 10)) + pb::chunk("abCd", "what") +
                              pixels + pb::chunk("zTXt", "not even zlib") + pb::iend();
    PngPixels png = fromMemory(bytes);
    ASSERT_TRUE(png.pixels) << png.error;
    EXPECT_EQ(png.pixels[0], 0xff112233u);
}

// What a damaged or oversized file is refused for (a fragment of libpng's reason).
struct Refusal {
    // Also the source of the test's name, so it must stay unique once all but letters and digits
    // are dropped.
    const char* what;
    std::string bytes;
    const char* reason;
};

class PngReaderRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(PngReaderRefuses, WithItsReasonFromAFileAndFromMemory) {
    const Refusal& r = GetParam();
    PictureLimits limits;
    limits.maxSide = 256;
    PngPixels mem = fromMemory(r.bytes, limits);
    EXPECT_FALSE(mem.pixels);
    EXPECT_NE(mem.error.find(r.reason), std::string::npos) << mem.error;
    const auto path = std::filesystem::temp_directory_path() / ("png-reader-" + std::to_string(::getpid()) + ".png");
    pb::write(path.string(), r.bytes);
    PngPixels file = readPng(path.string(), limits);
    std::filesystem::remove(path);
    EXPECT_FALSE(file.pixels);
    // Equal texts mean the reason may not mention where the bytes came from, a path for instance.
    EXPECT_EQ(file.error, mem.error);
}

// A side past the limit is refused in IHDR ("user limit"), never after its
// pixels were allocated ("out of memory", or the data ending early).
INSTANTIATE_TEST_SUITE_P(
    Damaged, PngReaderRefuses,
    ::testing::Values(
        Refusal{"a text chunk claiming a gigabyte", hugeTextChunk(), "tEXt: chunk data is too large"},
        Refusal{"an image data chunk claiming a gigabyte",
                pb::signature() + pb::ihdr(64, 64, 8, pb::kRgba) + pb::be32(0x3fffffff) + "IDAT\x78\x9c\x01",
                "ends early"},
        Refusal{"no IEND", cut(greyWithTransparency(), 12), "ends early"},
        Refusal{"cut inside IEND", cut(greyWithTransparency(), 4), "ends early"},
        Refusal{"one pixel wider than the limit", pb::headerOnly(257, 1), "user limit"},
        Refusal{"one pixel taller than the limit", pb::headerOnly(1, 257), "user limit"},
        Refusal{"16385 x 16385", pb::headerOnly(16385, 16385) + pb::idat({"\1\2\3\4"}) + pb::iend(), "user limit"},
        Refusal{"100000 x 100000", pb::headerOnly(100000, 100000) + pb::idat({"\1\2\3\4"}) + pb::iend(),
                "user limit"},
        Refusal{"a damaged IDAT checksum",
                [] {
                    std::string b = pb::rgba(2, 2, {1, 2, 3, 4});
                    // With IEND's 12 bytes last, size - 13 is the final byte of the CRC before it;
                    // one flipped bit is enough for a mismatch while the pixel data stays whole.
                    b[b.size() - 13] ^= 1;  // the IDAT's CRC, just before IEND
                    return b;
                }(),
                "CRC"},
        Refusal{"a signature alone", pb::signature(), "ends early"},
        Refusal{"not PNG at all", std::string("GIF89a not a png at all"), "Not a PNG"}),
    [](const ::testing::TestParamInfo<Refusal>& param) {
        std::string name;
        for (const char* c = param.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST(PngReader, PicturesAtTheLimitStillRead) {
    PictureLimits limits;
    // 16 x 16 sits exactly on the limit, the counterpart of 257 refused at 256 above: the limit
    // itself is allowed. Index 255 is the last of the 256 pixels.
    limits.maxSide = 16;
    PngPixels png = fromMemory(pb::rgba(16, 16, std::vector<uint32_t>(256, 0xff336699)), limits);
    ASSERT_TRUE(png.pixels) << png.error;
    EXPECT_EQ(png.pixels[255], 0xff336699u);
}

TEST(PngReader, TellsPngDataByItsSignature) {
    const std::string png = pb::signature() + "rest";
    EXPECT_TRUE(hasPngSignature(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    // The same valid bytes, but a length one short of the 8 of the signature, so the length alone
    // must decide.
    EXPECT_FALSE(hasPngSignature(reinterpret_cast<const unsigned char*>(png.data()), 7));
    // The space after \xe0 ends the hex escape; the letter a would otherwise be read as one more
    // digit of it.
    const std::string jpeg = "\xff\xd8\xff\xe0 a JPEG header";
    EXPECT_FALSE(hasPngSignature(reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size()));
}
