// Once-a-run lines: each key is said once until the set is forgotten, and
// keys of different modules never silence each other.
#include <gtest/gtest.h>

#include "base/LogOnce.h"

TEST(LogOnce, EachKeyIsSaidOnceUntilForgotten) {
    engine::forgetSaidOnce();
    EXPECT_TRUE(engine::firstTimeSaid("tiled map\na.tmx\norientation"));
    EXPECT_FALSE(engine::firstTimeSaid("tiled map\na.tmx\norientation"));
    EXPECT_TRUE(engine::firstTimeSaid("tiled map\nb.tmx\norientation"));
    EXPECT_TRUE(engine::firstTimeSaid("bitmap font\na.tmx\norientation"));
    engine::forgetSaidOnce();
    EXPECT_TRUE(engine::firstTimeSaid("tiled map\na.tmx\norientation"));
    engine::forgetSaidOnce();
}
