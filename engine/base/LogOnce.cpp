/*
 * Answers whether a key is new from one process-wide set behind a mutex.
 */
#include "base/LogOnce.h"

#include <mutex>
#include <set>

namespace engine {
namespace {
struct Said {
    std::mutex mutex;
    std::set<std::string> keys;
};
Said& said() {
    static Said s;
    return s;
}
}  // namespace

bool firstTimeSaid(const std::string& key) {
    Said& s = said();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Test and record are one insert under the lock, so two threads with the same key cannot both
    // get true.
    return s.keys.insert(key).second;
}

void forgetSaidOnce() {
    Said& s = said();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.keys.clear();
}

}  // namespace engine
