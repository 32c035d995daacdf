// Saturate: arithmetic for counters the player sees or keeps (coins,
// diamonds, scores, combos, item counts). A stored counter can hold any int
// (a damaged or edited record), so a sum must never overflow: it stops at
// the int's limit instead.
//
// Owns nothing. Depends on nothing.
// Decisions:
// - saturatingAdd clamps at INT_MAX / INT_MIN; the sum is done in 64 bits.
// - paidSubtract is what a purchase leaves: never below 0, whatever the
//   counter held before (a negative counter pays nothing and stays 0 once
//   charged) or the price was. Callers still check that the price is
//   affordable before charging.
#pragma once
#include <climits>
#include <cstdint>

namespace engine {

constexpr int saturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// counter = saturatingAdd(counter, b); returns the new value.
inline int addSaturating(int& counter, int b) { return counter = saturatingAdd(counter, b); }

constexpr int paidSubtract(int have, int price) {
    const int64_t left = static_cast<int64_t>(have) - price;
    return left < 0 ? 0 : left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace engine
