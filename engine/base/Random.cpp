/*
 * Steps a 48-bit state and takes each draw from it, so equal states give equal sequences.
 */
#include "base/Random.h"

namespace engine {

long Random48::next() {
    state_ = (0x5DEECE66DULL * state_ + 0xBULL) & kMask;
    return static_cast<long>(state_ >> 17);
}

int Random48::below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(next() % n);
}

void Random48::seed(long value) {
    // Only the low 32 bits of the seed count: seed 1 gives state 0x1330E.
    state_ = ((static_cast<uint64_t>(static_cast<uint32_t>(value)) << 16) | 0x330EULL) & kMask;
}

Random48& gameRandom() {
    static Random48 r;
    return r;
}

int randomBelow(int n) { return gameRandom().below(n); }

}  // namespace engine
