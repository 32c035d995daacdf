#include "render/PngReader.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <SDL_endian.h>
#include <png.h>

namespace engine {
namespace {

struct ErrorSink {
    char message[160] = "";
};

void onError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

uint32_t* takePixels(size_t count, size_t& mapped) {
    PixelStore store = allocatePixels(count);
    mapped = store.get_deleter().mapped;
    return store.release();
}

// Decodes into a buffer the caller owns (freed by `PixelFree{mapped}`), or
// returns nullptr. Only plain locals live here: libpng leaves through
// longjmp on a fault.
uint32_t* decode(std::FILE* file, int& width, int& height, size_t& mapped, ErrorSink& sink) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    uint32_t* volatile pixels = nullptr;
    volatile size_t pixelsMapped = 0;
    png_bytep* volatile rows = nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        if (pixels) PixelFree{pixelsMapped}(pixels);
        delete[] rows;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return nullptr;
    }
    png_init_io(png, file);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || png_get_rowbytes(png, info) != w * 4)
        png_error(png, "unsupported size or layout");
    size_t mappedHere = 0;
    pixels = takePixels(static_cast<size_t>(w) * h, mappedHere);
    pixelsMapped = mappedHere;
    if (!pixels) png_error(png, "out of memory");
    rows = new png_bytep[h];
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + static_cast<size_t>(y) * w);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    delete[] rows;
    png_destroy_read_struct(&png, &info, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    mapped = pixelsMapped;
    return pixels;
}

}  // namespace

bool pngReaderAvailable() { return SDL_BYTEORDER == SDL_LIL_ENDIAN; }

PngPixels readPng(const std::string& path) {
    PngPixels out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        out.error = std::strerror(errno);
        return out;
    }
    ErrorSink sink;
    size_t mapped = 0;
    uint32_t* pixels = decode(file, out.width, out.height, mapped, sink);
    out.pixels = PixelStore(pixels, PixelFree{mapped});
    std::fclose(file);
    if (!out.pixels) out.error = sink.message[0] ? sink.message : "not a PNG libpng can read";
    return out;
}

}  // namespace engine
