// PictureFile: one picture file decoded into straight ARGB8888, held to
// limits before anything big is allocated for it.
//
// For: the picture store (and the PNG fuzz target). Owns nothing after a
// call. Depends on: render/PngReader (PNG data), SDL2_image (any other
// format), render/PixelMemory.
// Decisions: PNG data, told by its signature whatever the file's name, goes
// to the PNG reader alone and is never retried through another loader.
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
