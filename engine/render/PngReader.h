// PngReader: a PNG file decoded straight into the output's pixel format.
//
// For: the canvas's pictures. Decoding is most of what starting a race costs,
// so this skips what a general loader adds: a zeroed surface, a conversion
// pass into ARGB8888, and zlib's stream checksum (each chunk's CRC is still
// checked, so a damaged file still fails).
// Owns: nothing after a call. Depends on libpng, render/PixelMemory.
// Decisions: any PNG colour type and depth comes out as 8-bit ARGB8888
// (palettes and grey expanded, a transparent colour as alpha, 16-bit
// stripped, interlacing undone); on a big-endian machine it reports itself
// unavailable and the caller uses its general loader.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/PixelMemory.h"

namespace engine {

struct PngPixels {
    PixelStore pixels;  // rows from the top, tightly packed; empty on failure
    int width = 0, height = 0;
    std::string error;  // why it failed
};

// Whether readPng can decode here (a little-endian machine).
bool pngReaderAvailable();
PngPixels readPng(const std::string& path);

}  // namespace engine
