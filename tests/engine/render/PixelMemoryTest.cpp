// Picture buffers: zeroed and writable end to end, small (heap) or big
// (mapped on huge pages).
#include <gtest/gtest.h>

#include "render/PixelMemory.h"

using namespace engine;

TEST(PixelMemory, BuffersOfEverySizeComeZeroedAndWritableToTheirEnd) {
    // Either side of where buffers move off the heap, and one of several huge pages.
    for (size_t count : {size_t(1), size_t(1000), size_t(262143), size_t(262144), size_t(540 * 960), size_t(1) << 21}) {
        SCOPED_TRACE(count);
        PixelStore p = allocatePixels(count);
        ASSERT_TRUE(p);
        EXPECT_EQ(p[0], 0u);
        EXPECT_EQ(p[count / 2], 0u);
        EXPECT_EQ(p[count - 1], 0u);
        p[0] = 0xFF00FF00u;
        p[count - 1] = 0xFFFFFFFFu;
        EXPECT_EQ(p[count - 1], 0xFFFFFFFFu);
    }
}
