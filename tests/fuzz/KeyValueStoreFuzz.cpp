// The key-value store's file: whatever it holds, the entries read from it
// must write back as a file that reads as the same entries, and writing
// those again must give the same text.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/KeyValueStore.h"

namespace {
bool same(const engine::KeyValueStore::Entries& a, const engine::KeyValueStore::Entries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.isFlag != j->second.isFlag || i->second.value != j->second.value)
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::KeyValueStore;
    KeyValueStore::Entries first;
    KeyValueStore::parse(fuzz::text(data, size), "fuzz store", first);
    const std::string written = KeyValueStore::serialize(first);
    KeyValueStore::Entries second;
    if (!KeyValueStore::parse(written, "fuzz store again", second)) fuzz::fail("a written store reads as damaged");
    if (!same(first, second)) fuzz::fail("a written store reads back different entries");
    if (KeyValueStore::serialize(second) != written) fuzz::fail("writing the same entries twice differs");
    return 0;
}
