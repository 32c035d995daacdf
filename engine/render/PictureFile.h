// PictureFile: one picture file decoded into straight ARGB8888, held to
// limits.
//
// For: the picture store. Owns nothing after a call. Depends on:
// assets/PictureHeader (telling the format), render/PngReader (PNG data),
// SDL2_image (any other format), render/PixelMemory.
// Decisions:
// - A file is told by its first bytes, whatever its name: PNG data (our
//   stand-in ".jpg" files hold PNG data) goes to the PNG reader alone and is
//   never retried through another loader.
// - PNG data is held to the limits while it is read: a side past maxSide is
//   refused in its header, before its pixels are allocated, no chunk may
//   allocate more than maxChunkBytes, and ancillary chunks are skipped
//   unread (see PngReader). Any other format goes through SDL_image: a
//   JPEG whose frame header (within the file's first 64 KiB) says a side is
//   past maxSide is refused before decoding; any other picture is decoded
//   whole before its size is known, then refused past maxSide.
// - Safe on several threads at once (SDL_image is called by one at a time).
// - It throws nothing of its own; a failure is an empty picture with the
//   reason in `error`.
#pragma once
#include <cstddef>
#include <string>

#include "render/PixelMemory.h"

namespace engine {

struct PictureLimits {
    int maxSide = 8192;                        // pixels, either side
    size_t maxChunkBytes = size_t(4) << 20;    // what one PNG chunk may allocate
};

struct DecodedPicture {
    PixelStore pixels;  // straight ARGB8888, rows from the top, tightly packed; empty on failure
    int width = 0, height = 0;
    std::string error;  // why it was refused
};

DecodedPicture readPictureFile(const std::string& path, const PictureLimits& limits);

}  // namespace engine
