/*
 * Counts live objects across the process and carries out the parts of reference counting that
 * involve an autorelease pool or a misuse.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <cstdlib>

namespace eng {

namespace {
std::atomic<std::size_t> g_liveObjects{0};
}

Ref::Ref() {
    g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    g_liveObjects.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retainOfReleased() {
    ENG_ASSERT(false, "retain of a released object");
}

void Ref::overRelease() {
    logMessage(LogLevel::Error, "Ref",
               "over-release: the object's references are all held by autorelease pools");
    std::abort();
}

void Ref::releaseFromPool() {
    // Both counts drop here: with a single reference, held by a pool, release() would see 1 <= 1
    // and abort.
    --pendingAutoreleases_;
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ++pendingAutoreleases_;
    AutoreleasePool::current().addObject(this);
    return this;
}

std::size_t Ref::liveObjectCount() {
    return g_liveObjects.load(std::memory_order_relaxed);
}

}  // namespace eng
