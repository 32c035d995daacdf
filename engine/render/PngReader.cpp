#include "render/PngReader.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <SDL_endian.h>
#include <png.h>

namespace engine {
namespace {

// Ancillary chunks kept in memory at most (all are skipped; a bound all the same).
constexpr png_uint_32 kChunkCacheMax = 16;
// Every ancillary chunk libpng knows but tRNS: none changes the pixels we
// ask for, and some (text, profiles) are big or compressed.
const png_byte kSkippedChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0"
                                  "sRGB\0tEXt\0tIME\0zTXt";
constexpr int kSkippedChunkCount = static_cast<int>(sizeof kSkippedChunks / 5);

struct ErrorSink {
    char message[240] = "";
    char warning[160] = "";  // the first; libpng warns what an error then sums up ("Invalid IHDR data")
};

// Where the bytes come from: a file, or memory.
struct Source {
    std::FILE* file = nullptr;
    const unsigned char* bytes = nullptr;
    size_t size = 0, at = 0;
};

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (sink->warning[0])
        std::snprintf(sink->message, sizeof sink->message, "%s: %s", message, sink->warning);
    else
        std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    if (!sink->warning[0]) std::snprintf(sink->warning, sizeof sink->warning, "%s", message);
}

void readData(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file) {
        if (std::fread(out, 1, count, source->file) == count) return;
    } else if (source->size - source->at >= count) {
        std::memcpy(out, source->bytes + source->at, count);
        source->at += count;
        return;
    }
    png_error(png, "the data ends early");
}

void setLimits(png_structp png, const PictureLimits& limits) {
    const png_uint_32 side = static_cast<png_uint_32>(std::clamp(limits.maxSide, 1, 0x7fffffff));
    png_set_user_limits(png, side, side);
    // 0 would mean no limit at all.
    png_set_chunk_malloc_max(png, std::max<size_t>(limits.maxChunkBytes, 1));
    png_set_chunk_cache_max(png, kChunkCacheMax);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
}

void setTransforms(png_structp png) {
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

uint32_t* takePixels(size_t count, size_t& mapped) {
    PixelStore store = allocatePixels(count);
    mapped = store.get_deleter().mapped;
    return store.release();
}

// Decodes into a buffer the caller owns (freed by `PixelFree{mapped}`), or
// returns nullptr with the reason in `sink`. Only plain locals live here:
// libpng leaves through longjmp on a fault.
uint32_t* decode(Source& source, const PictureLimits& limits, int& width, int& height, size_t& mapped,
                 ErrorSink& sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    uint32_t* volatile pixels = nullptr;
    volatile size_t pixelsMapped = 0;
    if (!info || setjmp(png_jmpbuf(png))) {
        if (pixels) PixelFree{pixelsMapped}(pixels);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &source, readData);
    setLimits(png, limits);
    png_read_info(png, info);
    setTransforms(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unsupported layout");
    size_t mappedHere = 0;
    pixels = takePixels(size_t(w) * h, mappedHere);
    pixelsMapped = mappedHere;
    if (!pixels) png_error(png, "out of memory");
    // Row by row, pass by pass, straight into the pixels: no row table.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * w), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    mapped = pixelsMapped;
    return pixels;
}

// libpng wrote B, G, R, A bytes: a native 0xAARRGGBB on a little-endian machine.
void toNativeOrder(uint32_t* pixels, size_t count) {
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) return;
    for (size_t i = 0; i < count; ++i) pixels[i] = SDL_Swap32(pixels[i]);
}

PngPixels decodeFrom(Source& source, const PictureLimits& limits) {
    PngPixels out;
    ErrorSink sink;
    size_t mapped = 0;
    uint32_t* pixels = decode(source, limits, out.width, out.height, mapped, sink);
    out.pixels = PixelStore(pixels, PixelFree{mapped});
    if (out.pixels)
        toNativeOrder(pixels, size_t(out.width) * out.height);
    else
        out.error = sink.message[0] ? sink.message : "libpng cannot start";
    return out;
}

}  // namespace

PngPixels readPng(const std::string& path, const PictureLimits& limits) {
    Source source;
    source.file = std::fopen(path.c_str(), "rb");
    if (!source.file) {
        PngPixels out;
        out.error = std::strerror(errno);
        return out;
    }
    PngPixels out = decodeFrom(source, limits);
    std::fclose(source.file);
    return out;
}

PngPixels readPng(const unsigned char* bytes, size_t size, const PictureLimits& limits) {
    Source source;
    source.bytes = bytes;
    source.size = bytes ? size : 0;
    return decodeFrom(source, limits);
}

}  // namespace engine
