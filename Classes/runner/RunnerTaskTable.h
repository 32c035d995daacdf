// RunnerTaskTable: the task of each runner stage and the player counter each
// task type watches.
//
// Owns: the 24-row table (compile-time data). Depends on PlayerSprite for the
// counters. Decisions: a stage index outside 0..23 has no row (nullptr), and
// a type outside 1..6 no counter; callers clamp the stage before asking.
#pragma once
#include "runner/PlayerSprite.h"
#include "runner/RunnerState.h"

struct RunnerTask {
    int type;    // 1 jewel value, 2 distance, 3 all kills, 4 kind 52, 5 kind 50, 6 kind 51
    int target;
};

constexpr RunnerTask kRunnerTasks[kRunnerStageCount] = {
    {1, 1600}, {2, 5000},  {3, 12}, {4, 5},  {1, 1100}, {2, 12000}, {3, 25}, {5, 12},
    {1, 1800}, {2, 25000}, {3, 50}, {6, 18}, {1, 2400}, {2, 35000}, {3, 65}, {4, 25},
    {1, 3800}, {2, 55000}, {3, 100}, {5, 38}, {1, 5400}, {2, 75000}, {3, 135}, {6, 60},
};

// The player's counter a task type watches.
using RunnerCounter = int PlayerSprite::*;

constexpr RunnerCounter kTaskCounters[] = {
    nullptr,                         // no type 0
    &PlayerSprite::jewelCount,       // 1
    &PlayerSprite::runDistance,      // 2
    &PlayerSprite::killCount,        // 3
    &PlayerSprite::enemy52Kills,     // 4
    &PlayerSprite::enemy50Kills,     // 5
    &PlayerSprite::enemy51Kills,     // 6
};
constexpr int kTaskTypeCount = 6;
static_assert(sizeof kTaskCounters / sizeof kTaskCounters[0] == kTaskTypeCount + 1, "one counter per type");

constexpr bool taskTypesAreKnown() {
    for (const RunnerTask& t : kRunnerTasks)
        if (t.type < 1 || t.type > kTaskTypeCount || t.target <= 0) return false;
    return true;
}
static_assert(taskTypesAreKnown(), "every row names a counter and a target");

// The row of a stage, or nullptr outside 0..23.
const RunnerTask* runnerTaskFor(int stageIndex);
// The counter of a task type, or nullptr outside 1..6.
RunnerCounter runnerCounterFor(int taskType);
// The task icon's picture, "taskType%d.png".
std::string runnerTaskIconName(int taskType);
