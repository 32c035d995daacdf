// Random: the 48-bit linear-congruential generator all game randomness uses.
//
// x' = (0x5DEECE66D * x + 0xB) mod 2^48; a draw is the top 31 bits of x'.
// Never seeded, the state is 0x1234ABCD330E, so a fresh generator gives
// 851401618, 1804928587, 758783491, ... on every machine. We do not use the C
// library's generator because its starting state differs between libraries.
#pragma once
#include <cstdint>

namespace engine {

class Random48 {
public:
    static constexpr uint64_t kDefaultState = 0x1234ABCD330EULL;

    // A value in [0, 2^31).
    long next();
    // next() modulo n; n <= 0 gives 0.
    int below(int n);
    // Seeds like srand48: high 32 bits from the seed, low 16 bits 0x330E.
    void seed(long value);
    uint64_t state() const { return state_; }
    void setState(uint64_t s) { state_ = s & kMask; }

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t state_ = kDefaultState;
};

// The one generator of the game (the engine's own particles use another).
Random48& gameRandom();
// Shorthand for gameRandom().below(n): "rand(n)" in the game's rules.
int randomBelow(int n);

}  // namespace engine
