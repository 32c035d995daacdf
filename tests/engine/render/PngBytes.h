// PngBytes: small PNG files made byte by byte for the reader's and the
// store's tests, damaged ones included (a chunk's length, a cut, a size).
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pngbytes {

enum ColourType { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

inline std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

inline std::string signature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// A chunk with its length and CRC; `length` overrides what its header claims.
inline std::string chunk(const std::string& type, const std::string& data, int64_t length = -1) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(length < 0 ? uint32_t(data.size()) : uint32_t(length)) + body + be32(uint32_t(crc));
}

inline std::string ihdr(uint32_t w, uint32_t h, int depth, ColourType type, int interlace = 0) {
    return chunk("IHDR", be32(w) + be32(h) + std::string{char(depth), char(type), 0, 0, char(interlace)});
}

// Rows of raw bytes (each gets filter byte 0), compressed.
inline std::string idat(const std::vector<std::string>& rows) {
    std::string raw;
    for (const std::string& r : rows) raw += '\0' + r;
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    packed.resize(size);
    return chunk("IDAT", packed);
}

inline std::string iend() { return chunk("IEND", ""); }

inline std::string rgbaBytes(uint32_t argb) {
    return {char(argb >> 16), char(argb >> 8), char(argb), char(argb >> 24)};
}

// A whole 8-bit RGBA picture of straight 0xAARRGGBB pixels, row by row.
inline std::string rgba(int w, int h, const std::vector<uint32_t>& argb) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) row += rgbaBytes(argb[size_t(y) * w + x]);
        rows.push_back(row);
    }
    return signature() + ihdr(uint32_t(w), uint32_t(h), 8, kRgba) + idat(rows) + iend();
}

// The same, interlaced: Adam7's seven passes (x0, y0, dx, dy), each its
// own rows of the pixels it holds.
inline std::string interlacedRgba(int w, int h, const std::vector<uint32_t>& argb) {
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<std::string> rows;
    for (const auto& p : passes) {
        if (p[0] >= w || p[1] >= h) continue;  // an empty pass has no rows
        for (int y = p[1]; y < h; y += p[3]) {
            std::string row;
            for (int x = p[0]; x < w; x += p[2]) row += rgbaBytes(argb[size_t(y) * w + x]);
            rows.push_back(row);
        }
    }
    return signature() + ihdr(uint32_t(w), uint32_t(h), 8, kRgba, 1) + idat(rows) + iend();
}

// Just a header: a picture that claims w x h and then ends.
inline std::string headerOnly(uint32_t w, uint32_t h) { return signature() + ihdr(w, h, 8, kRgba); }

inline void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace pngbytes
