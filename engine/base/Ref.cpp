/*
 * Deletes objects on their last release, and lets a shared pool take over references, without
 * retaining, to release them later.
 */
#include "base/Ref.h"

#include <cassert>

namespace engine {

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease more.
    while (!objects_.empty()) {
        // Swapping first keeps this loop valid when a destructor adds to objects_.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* r : batch) r->release();
    }
}

}  // namespace engine
