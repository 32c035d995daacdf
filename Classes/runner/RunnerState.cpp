/*
 * Puts the sound switch, counter changes and per-stage done keys behind small helpers over the
 * shared key-value store.
 */
#include "runner/RunnerState.h"

#include <cstdio>

#include "audio/AudioEngine.h"
#include "base/Saturate.h"
#include "core/KeyValueStore.h"

void playRunnerEffect(const char* file) {
    if (!engine::KeyValueStore::shared().getBool(kKeyIsSoundOn, kSoundOnAbsent)) return;
    engine::AudioEngine::shared().playEffect(file);
}

int runnerAddInt(const char* key, int absent, int change) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    int value = engine::saturatingAdd(store.getInt(key, absent), change);
    store.setInt(key, value);
    return value;
}

std::string runnerTaskDoneKey(int stageIndex) {
    char key[32];
    // Stage 0 gives isTask0Done and stage 23 isTask23Done, well within 32 bytes.
    std::snprintf(key, sizeof key, kKeyTaskDoneFormat, stageIndex);
    return key;
}
