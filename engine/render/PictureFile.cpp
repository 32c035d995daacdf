#include "render/PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "assets/PictureHeader.h"
#include "render/PngReader.h"

namespace engine {
namespace {

// What is read of a file to tell its format and, where it says, its size
// (a JPEG's frame header may follow metadata).
constexpr size_t kHeadBytes = size_t(64) << 10;

DecodedPicture refused(std::string why) {
    DecodedPicture out;
    out.error = std::move(why);
    return out;
}

std::string sideError(long long w, long long h, int maxSide) {
    return std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(maxSide) +
           " on a side";
}

DecodedPicture fromPng(PngPixels png) {
    DecodedPicture out;
    out.pixels = std::move(png.pixels);
    out.width = png.width;
    out.height = png.height;
    out.error = std::move(png.error);
    return out;
}

// A picture SDL_image decoded, converted into straight ARGB8888 pixels of our own.
DecodedPicture fromSurface(SDL_Surface* decoded, const PictureLimits& limits) {
    if (decoded->w > limits.maxSide || decoded->h > limits.maxSide) {
        DecodedPicture out = refused(sideError(decoded->w, decoded->h, limits.maxSide));
        SDL_FreeSurface(decoded);
        return out;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) return refused(std::string("cannot convert: ") + SDL_GetError());
    DecodedPicture out;
    out.pixels = allocatePixels(size_t(argb->w) * argb->h);
    if (out.pixels) {
        out.width = argb->w;
        out.height = argb->h;
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(out.pixels.get() + size_t(y) * argb->w, static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                        size_t(argb->w) * 4);
    } else {
        out.error = "out of memory";
    }
    SDL_FreeSurface(argb);
    return out;
}

DecodedPicture throughSdlImage(const std::string& path, const PictureLimits& limits) {
    // SDL_image starts its format libraries on first use without a lock;
    // our pictures are PNG data, so one at a time here costs nothing.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> lock(oneAtATime);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return refused(SDL_GetError());
    SDL_Surface* decoded = IMG_Load_RW(file, 1);
    if (!decoded) return refused(IMG_GetError());
    return fromSurface(decoded, limits);
}

}  // namespace

DecodedPicture readPictureFile(const std::string& path, const PictureLimits& limits) {
    // The signature first: PNG data (all our pictures) needs no more of the head.
    std::vector<unsigned char> head(kHeadBytes);
    bool png = false;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return refused(std::strerror(errno));
        size_t read = std::fread(head.data(), 1, kPngSignatureBytes, file);
        png = hasPngSignature(head.data(), read);
        if (!png && read == kPngSignatureBytes) read += std::fread(head.data() + read, 1, head.size() - read, file);
        head.resize(read);
        std::fclose(file);
    }
    if (head.empty()) return refused("the file is empty");
    if (png) return fromPng(readPng(path, limits));
    const PictureHeader header = readPictureHeader(head.data(), head.size());
    const long long side = limits.maxSide;
    if (header.sized && (header.width > side || header.height > side))
        return refused(sideError(header.width, header.height, limits.maxSide));
    return throughSdlImage(path, limits);
}

}  // namespace engine
