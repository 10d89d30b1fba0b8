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

    // Inline: a frame retains and releases every node it draws.
    void retain() {
        if (referenceCount_ == 0) [[unlikely]]
            retainOfReleased();
        ++referenceCount_;
    }
    void release() {
        // An over-release is a use after free in the making: the pool would release it again.
        if (referenceCount_ <= pendingAutoreleases_) [[unlikely]]
            overRelease();
        if (--referenceCount_ == 0) delete this;
    }
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Live engine objects in the process, for leak checks in tests and the shutdown report.
    static std::size_t liveObjectCount();

  protected:
    Ref();

  private:
    friend class AutoreleasePool;
    void releaseFromPool();
    static void retainOfReleased();
    [[noreturn]] static void overRelease();

    unsigned int referenceCount_ = 1;
    // References held by autorelease pools; a plain release may never take the count below it.
    unsigned int pendingAutoreleases_ = 0;
};

}  // namespace eng
