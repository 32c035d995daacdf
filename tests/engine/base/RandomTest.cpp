// The 48-bit random generator: its known first draws, draws below n, and
// seeding and state round trips.
#include <gtest/gtest.h>

#include "base/Random.h"

using engine::Random48;

TEST(Random48, FreshGeneratorGivesTheKnownFirstDraws) {
    Random48 r;
    EXPECT_EQ(r.next(), 851401618);
    EXPECT_EQ(r.next(), 1804928587);
    EXPECT_EQ(r.next(), 758783491);
}

TEST(Random48, BelowIsTheDrawModuloN) {
    Random48 a, b;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.below(7), b.next() % 7);
    EXPECT_EQ(a.below(0), 0);
}

TEST(Random48, SeedAndStateRoundTrip) {
    Random48 a;
    a.seed(42);
    Random48 b;
    b.setState(a.state());
    EXPECT_EQ(a.next(), b.next());
    a.seed(42);
    EXPECT_EQ(a.state(), (42ULL << 16) | 0x330EULL);
}
