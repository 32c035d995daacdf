// RecordFile: the progress record as the tests read and write it: the
// file's little-endian ints, and the slot that holds a progress static.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/Shop.h"

// The record file as ints (empty when there is none).
inline std::vector<int32_t> readRecordFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int32_t> out;
    unsigned char b[4];
    while (in.read(reinterpret_cast<char*>(b), 4))
        out.push_back(static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                           uint32_t(b[3]) << 24));
    return out;
}

// Writes `slots` as the record file holds them.
inline void writeRecordFile(const std::filesystem::path& file, const std::vector<int32_t>& slots) {
    std::ofstream out(file, std::ios::binary);
    for (int32_t v : slots) {
        const uint32_t u = static_cast<uint32_t>(v);
        const char b[4] = {char(u & 0xff), char(u >> 8 & 0xff), char(u >> 16 & 0xff), char(u >> 24)};
        out.write(b, 4);
    }
}

// The record slot that holds a progress static, or -1.
inline int recordSlotOf(const int& value) {
    for (int n = 0; n < Shop::kSlotCount; ++n)
        if (&Shop::slot(n) == &value) return n;
    return -1;
}
