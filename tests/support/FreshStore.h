// FreshStore: every test starts with an empty key-value store in memory
// (no file); EngineFixture does it for its tests. A test that wants the
// store's file opens it in a data directory of its own.
#pragma once
#include <string>

namespace engine {
class KeyValueStore;
}

// Empties the shared store and detaches it from any file; returns it.
engine::KeyValueStore& freshStore();
// Empties the shared store and opens its file in `dataDir`.
engine::KeyValueStore& freshStoreIn(const std::string& dataDir);
