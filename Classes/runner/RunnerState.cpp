/*
 * Reads and writes the runner's saved values straight through the shared key-value store, keeping
 * no copy here. Counts pass through runnerCount, which lifts a negative value to 0 before it is
 * shown or added to.
 */
#include "runner/RunnerState.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Saturate.h"
#include "core/KeyValueStore.h"

void playRunnerEffect(const char* file) {
    if (!engine::KeyValueStore::shared().getBool(kKeyIsSoundOn, kSoundOnAbsent)) return;
    engine::AudioEngine::shared().playEffect(file);
}

int runnerCount(const char* key, int absent) {
    return std::max(engine::KeyValueStore::shared().getInt(key, absent), 0);
}

std::string runnerCountText(const char* key, int absent) { return std::to_string(runnerCount(key, absent)); }

int runnerAddInt(const char* key, int absent, int change) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    const int stored = store.getInt(key, absent);
    if (stored < 0) engine::logLine("runner store: \"%s\" held %d; counted on from 0", key, stored);
    // With -5 stored and a change of 3 this writes 3, not -2, because runnerCount reads the -5 as
    // 0.
    const int value = engine::saturatingAdd(runnerCount(key, absent), change);
    store.setInt(key, value);
    return value;
}

std::string runnerTaskDoneKey(int stageIndex) {
    char key[32];
    std::snprintf(key, sizeof key, kKeyTaskDoneFormat, stageIndex);
    return key;
}
