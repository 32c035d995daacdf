// Saturating counters: sums stop at the int's limits, payments at zero.
#include "base/Saturate.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    int a, b, sum, paid;
};

// Sums and purchases at and around the limits of a stored counter.
constexpr Case kCases[] = {
    {2, 3, 5, 0},                          // ordinary; 2 cannot pay 3
    {10, 3, 13, 7},
    {INT_MAX, 1, INT_MAX, INT_MAX - 1},    // one coin onto a full counter
    {INT_MAX, INT_MAX, INT_MAX, 0},
    {INT_MIN, -1, INT_MIN, 0},             // a damaged, negative counter
    {INT_MIN, INT_MAX, -1, 0},
    {-5, 2, -3, 0},                        // negative never pays below 0
    {0, INT_MIN, INT_MIN, INT_MAX},        // a negative price adds, clamped
    {INT_MAX - 2, 2, INT_MAX, INT_MAX - 4},
};

TEST(Saturate, SumsStopAtTheLimitsAndPaymentsAtZero) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.sum);
        EXPECT_EQ(engine::saturatingAdd(c.b, c.a), c.sum);
        EXPECT_EQ(engine::paidSubtract(c.a, c.b), c.paid);
        int counter = c.a;
        EXPECT_EQ(engine::addSaturating(counter, c.b), c.sum);
        EXPECT_EQ(counter, c.sum);
    }
}

static_assert(engine::saturatingAdd(INT_MAX, 1) == INT_MAX, "usable in constant expressions");

}  // namespace
