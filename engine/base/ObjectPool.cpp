/*
 * Hands out small blocks in multiples of 16 bytes, reusing a freed block of the same size class
 * first and otherwise advancing a cursor through the newest chunk. Freed blocks form one linked
 * list per class, with the links stored in the blocks themselves. The count of live blocks decides
 * when the chunks can all go at once.
 */
#include "engine/base/ObjectPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_POOL_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_POOL_FROM_HEAP 1
#endif
#endif

namespace eng {

namespace {

// A chunk holds a few hundred objects: a sprite and its actions rarely straddle two.
[[maybe_unused]] constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

}  // namespace

struct ObjectPool::FreeBlock {
    FreeBlock* next;
};

// Each chunk starts with the link to the one made before it.
struct ObjectPool::Chunk {
    Chunk* previous;
    alignas(kGranule) unsigned char blocks[kGranule];
};

void* ObjectPool::allocate(std::size_t bytes) {
#ifndef ENG_POOL_FROM_HEAP
    if (bytes > 0 && bytes <= kMaxPooledBytes) {
        // Sizes 1 to 16 give class 0, 17 to 32 class 1, and 512 gives class 31, the last list.
        const std::size_t sizeClass = (bytes - 1) / kGranule;
        std::lock_guard lock(mutex_);
        void* block = nullptr;
        if (FreeBlock* reused = freeBlocks_[sizeClass]) {
            freeBlocks_[sizeClass] = reused->next;
            block = reused;
        } else {
            const std::size_t rounded = (sizeClass + 1) * kGranule;
            // Both pointers start null, so the first request lands here as well. A tail too short
            // for this block is left behind when the cursor moves to the new chunk.
            if (std::size_t(end_ - cursor_) < rounded) {
                // As any allocation of the program fails when there is no memory left.
                auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes));
                chunk->previous = lastChunk_;
                lastChunk_ = chunk;
                ++chunks_;
                cursor_ = chunk->blocks;
                end_ = reinterpret_cast<unsigned char*>(chunk) + kChunkBytes;
            }
            block = cursor_;
            cursor_ += rounded;
        }
        ++live_;
        return block;
    }
#endif
    return ::operator new(bytes);
}

// bytes must match the allocation: it picks both the pool-or-heap path and the list the block
// joins.
void ObjectPool::release(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (!block) return;
#ifndef ENG_POOL_FROM_HEAP
    if (bytes > 0 && bytes <= kMaxPooledBytes) {
        std::lock_guard lock(mutex_);
        auto* freed = static_cast<FreeBlock*>(block);
        const std::size_t sizeClass = (bytes - 1) / kGranule;
        freed->next = freeBlocks_[sizeClass];
        freeBlocks_[sizeClass] = freed;
        if (--live_ == 0) releaseChunks();
        return;
    }
#endif
    ::operator delete(block);
}

void ObjectPool::releaseChunks() {
    while (lastChunk_) {
        Chunk* previous = lastChunk_->previous;
        ::operator delete(lastChunk_);
        lastChunk_ = previous;
    }
    // These lists point into the chunks just freed, so they must be emptied before the next
    // allocation.
    for (FreeBlock*& list : freeBlocks_) list = nullptr;
    cursor_ = end_ = nullptr;
    chunks_ = 0;
}

std::size_t ObjectPool::liveBlocks() const {
    std::lock_guard lock(mutex_);
    return live_;
}

std::size_t ObjectPool::chunkCount() const {
    std::lock_guard lock(mutex_);
    return chunks_;
}

}  // namespace eng
