// PictureHeader: what a picture file's first bytes say, read without
// decoding it: its format and, for PNG and JPEG, its size.
//
// For: whole-picture frames and tiled maps (readPictureSize, in
// assets/SpriteFrame), and the picture file reader (PNG data told by its
// signature; a JPEG's size held to the limits before it is decoded).
// Owns nothing. Depends on nothing.
// Decisions:
// - PNG: the 8-byte signature, then IHDR (always the first chunk) gives the
//   width and height as written, unchecked.
// - JPEG: SOI, then the first frame header (SOF0 to SOF15 but DHT, JPG and
//   DAC) before any image data; markers are walked by their lengths.
// - Anything else is Unknown, with no size; so is a file cut before its size.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

enum class PictureFormat { Unknown, Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    bool sized = false;  // width and height were read
    uint32_t width = 0, height = 0;
};

constexpr size_t kPngSignatureBytes = 8;
// Whether these bytes open with the PNG signature.
bool hasPngSignature(const unsigned char* bytes, size_t size);

PictureHeader readPictureHeader(const unsigned char* bytes, size_t size);

}  // namespace engine
