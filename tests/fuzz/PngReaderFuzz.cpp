// PNG data decoded from memory by the PNG reader under the store's limits:
// it decodes within them or refuses with a reason, never crashing, hanging
// or allocating past them.
#include <cstdint>

#include "FuzzSupport.h"
#include "render/PngReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::PictureLimits limits;
    engine::PngPixels png = engine::readPng(data, size, limits);
    if (!png.pixels) {
        if (png.error.empty()) fuzz::fail("a PNG refused without a reason");
        return 0;
    }
    if (png.width <= 0 || png.height <= 0 || png.width > limits.maxSide || png.height > limits.maxSide)
        fuzz::fail("a decoded PNG's size breaks the limits");
    // Every row was written: the first and last pixels can be read.
    volatile uint32_t corners = png.pixels[0] ^ png.pixels[size_t(png.width) * png.height - 1];
    (void)corners;
    return 0;
}
