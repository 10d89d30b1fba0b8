/*
 * Routes the replaced scalar and array operator new through one function that counts, notifies the
 * observer and then calls malloc. The matching deletes, sized or not, go to free. Counter and
 * observer are relaxed atomics: counts stay exact across threads but order no other memory.
 */
#include "bench/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<unsigned long long> g_allocations{0};
std::atomic<benchsupport::AllocationObserver> g_observer{nullptr};

// An observer that itself uses operator new would re-enter this function.
void* allocate(std::size_t size, void* caller) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (benchsupport::AllocationObserver observer = g_observer.load(std::memory_order_relaxed))
        observer(caller);
    // malloc(0) may return null, so an empty request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}
}  // namespace

namespace benchsupport {

unsigned long long allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void setAllocationObserver(AllocationObserver observer) {
    g_observer.store(observer, std::memory_order_relaxed);
}

}  // namespace benchsupport

// GCC cannot see that these frees pair with the mallocs below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Taken here, not in allocate(), so it names the code that called new.
    return allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return allocate(size, __builtin_return_address(0));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
