// PngReader: PNG data decoded straight into straight ARGB8888, held to the
// picture limits while it is read.
//
// For: render/PictureFile (and the PNG fuzz target). Decoding is most of
// what starting a race costs, so this skips what a general loader adds: a
// zeroed surface, a conversion pass, and zlib's stream checksum (each
// chunk's CRC is still checked, so a damaged file still fails).
// Owns: nothing after a call. Depends on libpng, render/PixelMemory,
// render/PictureFile (the limits), assets/PictureHeader (the signature).
// Decisions:
// - Any colour type and depth comes out as 8-bit ARGB8888 (0xAARRGGBB in a
//   native uint32: palettes and grey expanded, a transparent colour as
//   alpha, 16-bit stripped, interlacing undone), on either byte order.
// - libpng's own limits are set: either side at most limits.maxSide
//   (refused in IHDR, before the pixels are allocated), no chunk may
//   allocate more than limits.maxChunkBytes, and every ancillary chunk but
//   tRNS is skipped unread (no text, profile or other chunk is kept), so a
//   damaged or hostile file is refused within a few reads and a little
//   memory.
// - The file must end in IEND: a cut file is refused, never drawn in part.
// - No C++ exception can cross libpng's longjmp: the decode allocates
//   nothing that throws, and its error text lives in a fixed buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/PictureHeader.h"  // hasPngSignature
#include "render/PictureFile.h"
#include "render/PixelMemory.h"

namespace engine {

struct PngPixels {
    PixelStore pixels;  // rows from the top, tightly packed; empty on failure
    int width = 0, height = 0;
    std::string error;  // why it failed
};

PngPixels readPng(const std::string& path, const PictureLimits& limits = {});
PngPixels readPng(const unsigned char* bytes, size_t size, const PictureLimits& limits);

}  // namespace engine
