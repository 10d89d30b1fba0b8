// The pool nodes and actions are carved from: blocks in the order they are asked for, freed
// blocks reused by their size class, the chunks given back with the last block, large blocks
// left to the heap.
#include "engine/base/ObjectPool.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using eng::ObjectPool;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
constexpr bool kPooled = !__has_feature(address_sanitizer);
#else
constexpr bool kPooled = true;
#endif

auto address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

TEST(ObjectPool, BlocksFollowOneAnotherInTheOrderTheyAreAskedFor) {
    if (!kPooled) GTEST_SKIP() << "under AddressSanitizer every block is the heap's own";
    ObjectPool pool;
    // Sizes of one class and of others, as a sprite's actions are.
    const std::size_t sizes[] = {72, 104, 88, 112, 56, 184, 72, 16, 1, 512};
    std::vector<void*> blocks;
    for (std::size_t size : sizes) blocks.push_back(pool.allocate(size));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(address(blocks[i]) % alignof(std::max_align_t), 0u) << i;
        if (i > 0) {
            // Right after the one before, rounded up to 16 bytes.
            EXPECT_EQ(address(blocks[i]), address(blocks[i - 1]) + (sizes[i - 1] + 15) / 16 * 16) << i;
        }
    }
    EXPECT_EQ(pool.liveBlocks(), blocks.size());
    EXPECT_EQ(pool.chunkCount(), 1u);
    for (std::size_t i = 0; i < blocks.size(); ++i) pool.release(blocks[i], sizes[i]);
}

TEST(ObjectPool, AFreedBlockServesTheNextBlockOfItsSizeClass) {
    if (!kPooled) GTEST_SKIP() << "under AddressSanitizer every block is the heap's own";
    ObjectPool pool;
    void* keep = pool.allocate(40);
    void* first = pool.allocate(100);
    pool.release(first, 100);
    // 97 to 112 bytes share a class; 120 does not.
    EXPECT_EQ(pool.allocate(112), first);
    void* other = pool.allocate(120);
    EXPECT_NE(other, first);
    pool.release(first, 112);
    pool.release(other, 120);
    pool.release(keep, 40);
}

TEST(ObjectPool, TheChunksGoBackWithTheLastBlock) {
    ObjectPool pool;
    std::vector<void*> blocks;
    // More than one chunk's worth.
    for (int i = 0; i < 2000; ++i) blocks.push_back(pool.allocate(96));
    if (kPooled) {
        EXPECT_GT(pool.chunkCount(), 1u);
        EXPECT_EQ(pool.liveBlocks(), 2000u);
    }
    for (void* block : blocks) pool.release(block, 96);
    EXPECT_EQ(pool.liveBlocks(), 0u);
    EXPECT_EQ(pool.chunkCount(), 0u);
    // And the pool starts again from a fresh chunk.
    void* again = pool.allocate(96);
    EXPECT_EQ(pool.chunkCount(), kPooled ? 1u : 0u);
    pool.release(again, 96);
}

TEST(ObjectPool, LargeBlocksComeFromTheHeap) {
    ObjectPool pool;
    void* large = pool.allocate(ObjectPool::kMaxPooledBytes + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(pool.liveBlocks(), 0u);
    EXPECT_EQ(pool.chunkCount(), 0u);
    pool.release(large, ObjectPool::kMaxPooledBytes + 1);
}

// Nodes, actions and the lists inside actions come from their pools.
TEST(ObjectPool, NodesActionsAndTheirListsArePooled) {
    if (!kPooled) GTEST_SKIP() << "under AddressSanitizer every block is the heap's own";
    eng::AutoreleasePool pool;
    const std::size_t nodesBefore = eng::Node::pool().liveBlocks();
    const std::size_t actionsBefore = eng::Action::pool().liveBlocks();
    std::vector<eng::RefPtr<eng::Node>> nodes;
    std::vector<eng::RefPtr<eng::Action>> actions;
    for (int i = 0; i < 3; ++i) {
        nodes.emplace_back(eng::Node::create());
        actions.emplace_back(
            eng::Sequence::create(eng::MoveBy::create(1, {1, 0}), eng::MoveBy::create(1, {0, 1})));
    }
    pool.drain();
    EXPECT_EQ(eng::Node::pool().liveBlocks(), nodesBefore + 3);
    // Two moves, the sequence and its two lists, for each.
    EXPECT_EQ(eng::Action::pool().liveBlocks(), actionsBefore + 3 * 5);
    nodes.clear();
    actions.clear();
    EXPECT_EQ(eng::Node::pool().liveBlocks(), nodesBefore);
    EXPECT_EQ(eng::Action::pool().liveBlocks(), actionsBefore);
}

}  // namespace
