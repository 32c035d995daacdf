// PixelMemory: zeroed buffers for decoded and premultiplied pictures.
//
// For: PngReader and the picture store. Starting a race touches some 30 MB of new
// picture memory; in 4 KiB pages that is thousands of page faults, and the
// decode threads queue for them. A big buffer is mapped on its own, aligned
// to 2 MiB and offered to the kernel for huge pages, so it faults in a few
// large steps; a small one comes from the heap.
// Owns: each buffer, through the PixelStore that holds it.
// Depends on: POSIX mmap/madvise where there is one (otherwise the heap).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

struct PixelFree {
    size_t mapped = 0;  // bytes mapped for it; 0: from the heap
    void operator()(uint32_t* pixels) const;
};
using PixelStore = std::unique_ptr<uint32_t[], PixelFree>;

constexpr size_t kHugePageBytes = size_t(2) << 20;
// Buffers from this size on are mapped, in whole huge pages; smaller ones
// stay on the heap: a huge page would mostly be waste.
constexpr size_t kMappedFromBytes = size_t(1) << 20;

// `count` zeroed pixels, or an empty store when there is no memory.
PixelStore allocatePixels(size_t count);

}  // namespace engine
