// Picture buffers: small ones from the heap, big ones mapped on their own
// and aligned to huge pages; every one zeroed whole, even where
// freed memory was dirty, and writable from its first pixel to its last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "render/PixelMemory.h"

using namespace engine;

namespace {

// The kernel's huge page on x86-64 and arm64, whatever the code calls it.
constexpr size_t kTwoMiB = size_t(2) << 20;
constexpr size_t kPixelsMappedFrom = kMappedFromBytes / sizeof(uint32_t);

struct Case {
    size_t count;
    bool mapped;
};
// Either side of where buffers move off the heap, a screen, and several huge pages.
const Case kCases[] = {
    {1, false},
    {1000, false},
    {kPixelsMappedFrom - 1, false},
    {kPixelsMappedFrom, true},
    {540 * 960, true},
    {size_t(1) << 21, true},
};

size_t hugePagesFor(size_t count) {
    return (count * sizeof(uint32_t) + kTwoMiB - 1) / kTwoMiB * kTwoMiB;
}

bool allZero(const PixelStore& p, size_t count) {
    return std::all_of(p.get(), p.get() + count, [](uint32_t v) { return v == 0; });
}

TEST(PixelMemory, SmallBuffersComeFromTheHeapBigOnesMappedOnAlignedHugePages) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        PixelStore p = allocatePixels(c.count);
        ASSERT_TRUE(p);
        const auto address = reinterpret_cast<uintptr_t>(p.get());
        if (c.mapped) {
            EXPECT_EQ(p.get_deleter().mapped, hugePagesFor(c.count)) << "whole huge pages, mapped";
            EXPECT_EQ(address % kTwoMiB, 0u) << "not on a huge-page boundary";
        } else {
            EXPECT_EQ(p.get_deleter().mapped, 0u) << "a small buffer was mapped";
        }
    }
}

TEST(PixelMemory, EveryPixelComesZeroedAndEachEndIsWritable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        PixelStore p = allocatePixels(c.count);
        ASSERT_TRUE(p);
        EXPECT_TRUE(allZero(p, c.count));
        p[c.count - 1] = 0xFFFFFFFFu;
        p[0] = 0xFF00FF00u;
        EXPECT_EQ(p[0], 0xFF00FF00u);
        EXPECT_EQ(p[c.count - 1], c.count == 1 ? 0xFF00FF00u : 0xFFFFFFFFu);
    }
}

TEST(PixelMemory, ABufferTakenWhereADirtyOneWasFreedIsZeroed) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        {
            PixelStore dirty = allocatePixels(c.count);
            ASSERT_TRUE(dirty);
            std::fill(dirty.get(), dirty.get() + c.count, 0xDEADBEEFu);
        }
        PixelStore again = allocatePixels(c.count);
        ASSERT_TRUE(again);
        EXPECT_TRUE(allZero(again, c.count));
    }
}

}  // namespace
