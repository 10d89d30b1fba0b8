/*
 * Counts references per object and deletes the object when the last one goes, whether release() or
 * a pool drops it. The two counts in an object are plain integers, so threads sharing it need
 * their own synchronisation; only the live total is atomic.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <cstdlib>

namespace eng {

namespace {
std::atomic<std::size_t> g_liveObjects{0};
}

Ref::Ref() { g_liveObjects.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_liveObjects.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() {
    ENG_ASSERT(referenceCount_ > 0, "retain of a released object");
    ++referenceCount_;
}

// With a count of 2 and one pending autorelease, the first release leaves 1 and a second aborts.
void Ref::release() {
    // An over-release is a use after free in the making: the pool would release it again.
    if (referenceCount_ <= pendingAutoreleases_) {
        logMessage(LogLevel::Error, "Ref", "over-release: the object's references are all held by autorelease pools");
        std::abort();
    }
    if (--referenceCount_ == 0) delete this;
}

void Ref::releaseFromPool() {
    --pendingAutoreleases_;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ++pendingAutoreleases_;
    AutoreleasePool::current().addObject(this);
    return this;
}

std::size_t Ref::liveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

}  // namespace eng
