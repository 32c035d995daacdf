/*
 * Allocates zeroed pixel blocks, large ones on Linux as huge-page-aligned mappings and the rest,
 * or a failed mapping, from the C heap. The deleter carries the mapped length, which tells it how
 * to free the block.
 */
#include "render/PixelMemory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#define BOATRACE_HUGE_PAGES 1
#endif

namespace engine {
namespace {

size_t roundUp(size_t bytes, size_t to) { return (bytes + to - 1) / to * to; }

}  // namespace

void PixelFree::operator()(uint32_t* pixels) const {
#if BOATRACE_HUGE_PAGES
    // The length is the rounded one left after trimming, so one call unmaps it all.
    if (mapped) {
        munmap(pixels, mapped);
        return;
    }
#endif
    std::free(pixels);
}

PixelStore allocatePixels(size_t count) {
    const size_t bytes = count * sizeof(uint32_t);
#if BOATRACE_HUGE_PAGES
    if (bytes >= kMappedFromBytes) {
        // Map a huge page more than needed, then give back what lies outside
        // the aligned part.
        const size_t mapped = roundUp(bytes, kHugePageBytes);
        void* raw = mmap(nullptr, mapped + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                         -1, 0);
        if (raw != MAP_FAILED) {
            auto* start = static_cast<char*>(raw);
            auto* aligned = reinterpret_cast<char*>(roundUp(reinterpret_cast<uintptr_t>(start), kHugePageBytes));
            if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
            // A start 4096 bytes past a boundary leaves a 4096-byte tail; an aligned start leaves
            // a whole huge page.
            const size_t tail = static_cast<size_t>(start + mapped + kHugePageBytes - (aligned + mapped));
            if (tail) munmap(aligned + mapped, tail);
            madvise(aligned, mapped, MADV_HUGEPAGE);  // a hint: without it, small pages
            return PixelStore(reinterpret_cast<uint32_t*>(aligned), PixelFree{mapped});
        }
    }
#endif
    // Asking for at least one element keeps a zero count from looking like exhausted memory, which
    // gives null.
    return PixelStore(static_cast<uint32_t*>(std::calloc(count ? count : 1, sizeof(uint32_t))), PixelFree{});
}

}  // namespace engine
