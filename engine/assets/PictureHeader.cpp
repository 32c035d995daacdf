/*
 * Tells PNG from JPEG by the opening bytes and takes the pixel size from the header, without
 * decompressing anything. readPictureHeader settles the format first, then one of two size readers
 * fills in the same result. A reader that gives up leaves sized false while the format stays set,
 * so callers must test sized before using width and height.
 */
#include "assets/PictureHeader.h"

#include <algorithm>

namespace engine {
namespace {

const unsigned char kPngSignature[kPngSignatureBytes] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Signature, IHDR's length and name, its width and height.
constexpr size_t kPngSizeEnd = 24;

// Bytes 0x01 0x2C give (1 << 8) | 44 = 300. Nothing is checked here: the caller must know that at
// + bytes stays within the data.
uint32_t bigEndian(const unsigned char* b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

void readPngSize(const unsigned char* b, size_t size, PictureHeader& out) {
    if (size < kPngSizeEnd || !std::equal(b + 12, b + 16, "IHDR")) return;
    out.sized = true;
    out.width = bigEndian(b, 16, 4);
    out.height = bigEndian(b, 20, 4);
}

void readJpegSize(const unsigned char* b, size_t size, PictureHeader& out) {
    size_t p = 2;
    while (p + 4 <= size) {
        if (b[p] != 0xFF) return;
        const unsigned char marker = b[p + 1];
        if (marker == 0xFF) {  // fill byte
            ++p;
            continue;
        }
        p += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return;  // image data before any frame header
        if (p + 2 > size) return;
        const size_t length = bigEndian(b, p, 2);
        if (length < 2) return;
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            // p is at the length field: two bytes of length, one of sample precision, two of
            // height, two of width. Hence the 7 and the offsets 3 and 5.
            if (length < 7 || p + 7 > size) return;
            out.sized = true;
            out.height = bigEndian(b, p + 3, 2);
            out.width = bigEndian(b, p + 5, 2);
            return;
        }
        // The length counts its own two bytes, so this lands on the next marker.
        p += length;
    }
}

}  // namespace

bool hasPngSignature(const unsigned char* bytes, size_t size) {
    return size >= kPngSignatureBytes && std::equal(kPngSignature, kPngSignature + kPngSignatureBytes, bytes);
}

PictureHeader readPictureHeader(const unsigned char* bytes, size_t size) {
    PictureHeader out;
    if (hasPngSignature(bytes, size)) {
        out.format = PictureFormat::Png;
        readPngSize(bytes, size, out);
    } else if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        out.format = PictureFormat::Jpeg;
        readJpegSize(bytes, size, out);
    }
    return out;
}

}  // namespace engine
