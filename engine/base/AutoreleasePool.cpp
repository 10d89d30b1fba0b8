#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

namespace {
thread_local AutoreleasePool* t_innermost = nullptr;
}

AutoreleasePool::AutoreleasePool() : outer_(t_innermost) { t_innermost = this; }

AutoreleasePool::~AutoreleasePool() {
    drain();
    t_innermost = outer_;
}

AutoreleasePool& AutoreleasePool::current() {
    if (!t_innermost) {
        // Never destroyed: objects may still be autoreleased during static destruction.
        static thread_local AutoreleasePool* base = new AutoreleasePool();
        (void)base;
    }
    return *t_innermost;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects into this pool; keep going until it stays empty.
    // Both vectors keep their storage, so a steady frame allocates nothing.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* object : draining_) object->releaseFromPool();
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
