// Premultiplied: one ARGB8888 pixel between straight and premultiplied
// alpha, the one rule for the store, the text pixels, the window's
// straight textures and whoever reads the store's pixels back.
//
// Decisions: channels round to the nearest level; a clear pixel is 0 both
// ways, and un-premultiplying caps each channel at 255.
#pragma once
#include <algorithm>
#include <cstdint>

namespace engine {

inline uint32_t premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 255) << 16) | (scale((argb >> 8) & 255) << 8) | scale(argb & 255);
}

inline uint32_t unpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (scale((argb >> 16) & 255) << 16) | (scale((argb >> 8) & 255) << 8) | scale(argb & 255);
}

}  // namespace engine
