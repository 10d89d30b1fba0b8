#pragma once
// The intrusive reference count every engine object carries. A new object starts with one
// reference owned by its creator; autorelease() hands that reference to the current
// AutoreleasePool, which drops it once per frame.
#include <atomic>
#include <cstddef>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Live engine objects in the process, for leak checks in tests and the shutdown report.
    static std::size_t liveObjectCount();

protected:
    Ref();

private:
    friend class AutoreleasePool;
    void releaseFromPool();

    unsigned int referenceCount_ = 1;
    // References held by autorelease pools; a plain release may never take the count below it.
    unsigned int pendingAutoreleases_ = 0;
};

}  // namespace eng
