/*
 * Bounds-checked lookups into the constant stage and counter tables, plus the icon name built from
 * a task type.
 */
#include "runner/RunnerTaskTable.h"

#include <cstdio>

const RunnerTask* runnerTaskFor(int stageIndex) {
    if (stageIndex < 0 || stageIndex >= kRunnerStageCount) return nullptr;
    return &kRunnerTasks[stageIndex];
}

RunnerCounter runnerCounterFor(int taskType) {
    // Slot 0 is a null placeholder, so types index the table directly.
    if (taskType < 1 || taskType > kTaskTypeCount) return nullptr;
    return kTaskCounters[taskType];
}

std::string runnerTaskIconName(int taskType) {
    char name[32];
    std::snprintf(name, sizeof name, "taskType%d.png", taskType);
    return name;
}
