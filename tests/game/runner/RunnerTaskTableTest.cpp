// The task of each runner stage and the counter it watches.
#include <gtest/gtest.h>

#include "runner/RunnerTaskTable.h"

namespace {

// Checks the task table by lookup: a stage index gives a task row, and the row's type gives both
// the player counter it watches and its icon file. Stages outside 0 to 23 and types outside 1 to 6
// must give null, so callers have to test the results before use.
TEST(RunnerTaskTable, RowsTheirCountersAndIcons) {
    struct Row {
        int stage, type, target;
        RunnerCounter counter;
    };
    const Row rows[] = {
        {0, 1, 1600, &PlayerSprite::jewelCount},   {1, 2, 5000, &PlayerSprite::runDistance},
        {2, 3, 12, &PlayerSprite::killCount},      {3, 4, 5, &PlayerSprite::enemy52Kills},
        {7, 5, 12, &PlayerSprite::enemy50Kills},   {11, 6, 18, &PlayerSprite::enemy51Kills},
        {19, 5, 38, &PlayerSprite::enemy50Kills},  {21, 2, 75000, &PlayerSprite::runDistance},
        {23, 6, 60, &PlayerSprite::enemy51Kills},
    };
    for (const Row& r : rows) {
        const RunnerTask* task = runnerTaskFor(r.stage);
        // Stops the test on a missing row, since the next checks read through the pointer.
        ASSERT_NE(task, nullptr) << r.stage;
        EXPECT_EQ(task->type, r.type) << r.stage;
        EXPECT_EQ(task->target, r.target) << r.stage;
        // Compares pointers to members: the type must select the same field of the player,
        // whatever number that field holds.
        EXPECT_TRUE(runnerCounterFor(task->type) == r.counter) << r.stage;
    }
    EXPECT_EQ(runnerTaskIconName(runnerTaskFor(1)->type), "taskType2.png");
}

TEST(RunnerTaskTable, OutsideTheTableThereIsNothing) {
    EXPECT_EQ(runnerTaskFor(-1), nullptr);
    EXPECT_EQ(runnerTaskFor(24), nullptr);
    EXPECT_TRUE(runnerCounterFor(0) == nullptr);
    EXPECT_TRUE(runnerCounterFor(7) == nullptr);
}

}  // namespace
