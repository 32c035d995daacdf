/*
 * Both functions return the same shared store, so a reference taken earlier sees the change as
 * well.
 */
#include "FreshStore.h"

#include "core/KeyValueStore.h"

engine::KeyValueStore& freshStore() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.reset();
    return store;
}

engine::KeyValueStore& freshStoreIn(const std::string& dataDir) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.open(dataDir);
    return store;
}
