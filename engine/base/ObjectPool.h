#pragma once
// Storage for objects that a frame walks by the thousand (nodes, actions): blocks are carved in
// the order they are asked for from large chunks. A theme build makes each sprite, then its
// actions, one sprite after another, and a frame then steps the actions and draws the nodes in
// that same order: in a pool of their own, it walks them as a run of memory instead of waiting
// for each object wherever the heap happened to put it (several thousand animated sprites took
// about twice as long to step from the heap).
//
// A block given back is kept for the next block of its size class; the chunks go back to the
// system when the last block does, so a pool holds at most what its most objects alive at once
// needed. Blocks larger than kMaxPooledBytes come from the heap. Under AddressSanitizer every
// block is the heap's own, so that its checks still see each object.
#include <cstddef>
#include <mutex>

namespace eng {

class ObjectPool {
  public:
    static constexpr std::size_t kMaxPooledBytes = 512;

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Aligned as the heap aligns.
    void* allocate(std::size_t bytes);
    // bytes: what was asked for when the block was allocated.
    void release(void* block, std::size_t bytes) noexcept;
    // Pooled blocks handed out and not given back, and the chunks they are carved from.
    std::size_t liveBlocks() const;
    std::size_t chunkCount() const;

  private:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kClasses = kMaxPooledBytes / kGranule;
    struct FreeBlock;
    struct Chunk;
    void releaseChunks();

    // The objects belong to the render thread; the lock keeps the pool sound should another
    // thread make or free one.
    mutable std::mutex mutex_;
    FreeBlock* freeBlocks_[kClasses] = {};
    Chunk* lastChunk_ = nullptr;
    unsigned char* cursor_ = nullptr;
    unsigned char* end_ = nullptr;
    std::size_t live_ = 0;
    std::size_t chunks_ = 0;
};

// A std::allocator over a pool, for the lists inside pooled objects: a list made with its
// object lies right after it.
template <typename T, ObjectPool& (*Pool)()>
struct PoolAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = PoolAllocator<U, Pool>;
    };
    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U, Pool>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(Pool().allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept { Pool().release(block, count * sizeof(T)); }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace eng
