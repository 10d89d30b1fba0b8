/*
 * Drives the picture cache from prefetch to take and checks each stage against a plain decode of
 * the same file. Prefetching queues paths for worker threads, waitIdle lets the workers come to
 * rest, and take then hands a finished picture over or returns false, which leaves the decode to
 * the caller. The cache is one shared instance, so the fixture clears it and restores its memory
 * bound between tests. Other tests cover the directory walk that feeds the queue and the
 * header-only size check.
 */
#include "engine/platform/DecodedImageCache.h"

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using eng::DecodedImageCache;
using eng::Image;

// Returns the normalized spelling, so the paths the tests pass in have one form; the test of clear
// also asks with an untidy spelling on purpose.
std::string fixture(const std::string& name) {
    return eng::FileUtils::normalizePath(testsupport::fixturePath("prefetch/" + name));
}

// Gives each test an empty cache. The instance outlives the tests, so entries, running decodes and
// a lowered bound would otherwise carry over into the next one.
class DecodedImageCacheTest : public testing::Test {
  protected:
    void SetUp() override { cache().clear(); }
    void TearDown() override {
        // Waiting comes first so that no worker is still busy with this test's pictures when the
        // entries are cleared and the bound is put back.
        cache().waitIdle();
        cache().clear();
        // Tests lower the bound to 100, 540 or 0 bytes; left in place, that would starve the tests
        // that follow.
        cache().setMaxBytes(DecodedImageCache::kDefaultMaxBytes);
    }
    static DecodedImageCache& cache() { return DecodedImageCache::getInstance(); }
};

TEST_F(DecodedImageCacheTest, PrefetchedPicturesMatchADirectDecode) {
    const char* names[] = {"rgb8.png", "palette8_trns.png", "sub/gray_alpha8.png", "sub/halves16x8.jpg"};
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(fixture(name));
    cache().prefetch(paths);
    // The decodes run on other threads, so without this wait the count below would depend on
    // timing.
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), paths.size());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Image direct, prefetched;
        ASSERT_TRUE(direct.initWithImageFile(path));
        ASSERT_TRUE(cache().take(path, prefetched));
        EXPECT_EQ(prefetched.getWidth(), direct.getWidth());
        EXPECT_EQ(prefetched.getHeight(), direct.getHeight());
        EXPECT_EQ(prefetched.hasAlpha(), direct.hasAlpha());
        EXPECT_EQ(prefetched.hasPremultipliedAlpha(), direct.hasPremultipliedAlpha());
        EXPECT_EQ(prefetched.getFileType(), direct.getFileType());
        EXPECT_EQ(prefetched.pixels(), direct.pixels());
        // Handed out once: a second request decodes on its own.
        Image again;
        EXPECT_FALSE(cache().take(path, again));
    }
    // Four takes have emptied the cache: a picture's bytes stop counting once it is handed over.
    EXPECT_EQ(cache().heldBytes(), 0u);
}

TEST_F(DecodedImageCacheTest, WorkersLogNothingAndMakeNoEngineObject) {
    // Only the difference matters, so objects kept alive by other tests do not disturb the
    // comparison.
    const std::size_t objectsBefore = eng::Ref::liveObjectCount();
    // Capturing starts before the prefetch and lasts to the end, so the counts below cover both
    // the workers' attempt and the caller's own decode.
    testsupport::LogCapture log;
    cache().prefetch({fixture("truncated.png"), fixture("rgb8.png"), fixture("missing.png")});
    cache().waitIdle();
    EXPECT_EQ(eng::Ref::liveObjectCount(), objectsBefore);
    EXPECT_TRUE(log.lines().empty());
    // The failed picture is left to the caller, whose own decode logs why, once.
    Image image;
    EXPECT_FALSE(cache().take(fixture("truncated.png"), image));
    EXPECT_FALSE(image.initWithImageFile(fixture("truncated.png")));
    // A count of one proves the worker's failed attempt added no line of its own; with both
    // logging it would be two.
    EXPECT_EQ(log.count("cannot decode picture"), 1u);
    EXPECT_EQ(log.count("PNG decoding failed"), 1u);
}

TEST_F(DecodedImageCacheTest, MemoryStaysWithinTheBound) {
    // rgb8.png is 4 × 2 (32 bytes decoded), halves16x8.jpg 16 × 8 (512 bytes).
    cache().setMaxBytes(100);
    // The picture that can never fit (512 > 100) is queued first on purpose: it must not block the
    // 32-byte one behind it.
    cache().prefetch({fixture("sub/halves16x8.jpg"), fixture("rgb8.png")});
    cache().waitIdle();
    EXPECT_LE(cache().heldBytes(), 100u);
    EXPECT_EQ(cache().readyCount(), 1u);
    Image image;
    EXPECT_FALSE(cache().take(fixture("sub/halves16x8.jpg"), image));
    EXPECT_TRUE(cache().take(fixture("rgb8.png"), image));
    EXPECT_EQ(cache().heldBytes(), 0u);
}

// A picture that fits the bound alone, but not beside those held, waits in the queue: taking a
// decoded picture gives it room, and it is then decoded as if it had had room all along.
TEST_F(DecodedImageCacheTest, APictureWithoutRoomWaitsUntilOneIsTaken) {
    // 512 and 32 bytes decoded: either fits alone, not both.
    constexpr std::size_t kBound = 540;
    const std::vector<std::string> paths = {fixture("sub/halves16x8.jpg"), fixture("rgb8.png")};
    // Together the pictures need 512 + 32 = 544 bytes, four more than the bound allows.
    cache().setMaxBytes(kBound);
    cache().prefetch(paths);
    // Idle does not mean the queue is empty: this returns while one picture still waits for room,
    // as the Queued check below shows.
    cache().waitIdle();
    ASSERT_EQ(cache().readyCount(), 1u);
    // Which picture gets the room first depends on the workers, so the roles are read from the
    // cache instead of being assumed.
    const bool firstReady = cache().holding(paths[0]) == DecodedImageCache::Holding::Ready;
    const std::string& ready = paths[firstReady ? 0 : 1];
    const std::string& waiting = paths[firstReady ? 1 : 0];
    EXPECT_EQ(cache().holding(waiting), DecodedImageCache::Holding::Queued);
    Image taken;
    ASSERT_TRUE(cache().take(ready, taken));
    // The take above made room and so set off the second decode; this waits for it.
    cache().waitIdle();
    EXPECT_EQ(cache().holding(waiting), DecodedImageCache::Holding::Ready);
    EXPECT_LE(cache().heldBytes(), kBound);
    Image later, direct;
    ASSERT_TRUE(cache().take(waiting, later));
    ASSERT_TRUE(direct.initWithImageFile(waiting));
    EXPECT_EQ(later.pixels(), direct.pixels());
    EXPECT_EQ(cache().heldBytes(), 0u);
}

TEST_F(DecodedImageCacheTest, TakingWhileWorkersRunGivesWholePicturesOrNone) {
    const std::vector<std::string> paths = {fixture("sub/halves16x8.jpg"), fixture("rgb8.png"),
                                            fixture("palette8_trns.png"), fixture("sub/gray_alpha8.png")};
    // Reference pixels, decoded before any prefetch and kept in the same order as the paths, so
    // one index serves both.
    std::vector<std::vector<uint8_t>> direct;
    for (const std::string& path : paths) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        direct.push_back(image.pixels());
    }
    // Asked for at once, each picture is queued, being decoded or ready: whichever, what is
    // handed out is the whole picture, and what a worker finishes late is dropped.
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        // No waitIdle here: the takes below are meant to race with the workers.
        cache().prefetch(paths);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Image image;
            // The starting point shifts by one each round (round 1 asks for 1, 2, 3, 0), so each
            // picture gets its turn at being asked for first, when its decode has had the least
            // time.
            if (cache().take(paths[(i + round) % paths.size()], image)) {
                EXPECT_EQ(image.pixels(), direct[(i + round) % paths.size()]);
            }
        }
    }
    cache().waitIdle();
    // The last round asked for all four paths after its prefetch, so nothing may remain: a picture
    // was either taken, or given up when take returned false.
    EXPECT_EQ(cache().readyCount(), 0u);
    EXPECT_EQ(cache().heldBytes(), 0u);
}

TEST_F(DecodedImageCacheTest, AZeroBoundTurnsPrefetchingOff) {
    cache().setMaxBytes(0);
    cache().prefetch({fixture("rgb8.png")});
    // Both ways into the queue, by name and by directory, have to respect the zero bound.
    cache().prefetchDirectory(testsupport::fixturePath("prefetch"));
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 0u);
    Image image;
    EXPECT_FALSE(cache().take(fixture("rgb8.png"), image));
}

TEST_F(DecodedImageCacheTest, ClearForgetsEverything) {
    cache().prefetch({fixture("rgb8.png"), fixture("palette8_trns.png")});
    // Lets the decodes finish, so that clear has ready pictures to drop and not just queued names.
    cache().waitIdle();
    cache().clear();
    EXPECT_EQ(cache().readyCount(), 0u);
    EXPECT_EQ(cache().heldBytes(), 0u);
    Image image;
    EXPECT_FALSE(cache().take(fixture("rgb8.png"), image));
    // Names that differ only lexically find the same entry.
    cache().prefetch({fixture("rgb8.png")});
    cache().waitIdle();
    // The path collapses to prefetch/rgb8.png, the name that was queued, so take has to normalize
    // what it is given.
    EXPECT_TRUE(cache().take(testsupport::fixturePath("prefetch/./sub/../rgb8.png"), image));
}

TEST_F(DecodedImageCacheTest, ListsPicturesUnderADirectoryWithoutFollowingLinks) {
    namespace fs = std::filesystem;
    const fs::path root = testsupport::outputPath("prefetch-list");
    std::error_code error;
    // Leftovers of an earlier run would otherwise show up in the listing or stand in the way of
    // the new link.
    fs::remove_all(root, error);
    fs::create_directories(root / "a" / "b", error);
    // The upper-case extension here and the .jpeg below check that pictures are recognized by more
    // than the plain lower-case spellings.
    fs::copy_file(fixture("rgb8.png"), root / "top.PNG", error);
    fs::copy_file(fixture("sub/halves16x8.jpg"), root / "a" / "b" / "deep.jpeg", error);
    fs::copy_file(fixture("notes.txt"), root / "a" / "notes.txt", error);
    // A link to a picture outside: the loaders decide about links, the prefetch reads none.
    fs::create_symlink(fixture("palette8_trns.png"), root / "a" / "outside.png", error);
    std::vector<std::string> listed = DecodedImageCache::listPictures(root.string());
    // Directory entries come in no fixed order, so the list is sorted before it is compared.
    std::sort(listed.begin(), listed.end());
    const std::vector<std::string> expected = {
        eng::FileUtils::normalizePath((root / "a" / "b" / "deep.jpeg").string()),
        eng::FileUtils::normalizePath((root / "top.PNG").string()),
    };
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(DecodedImageCache::listPictures((root / "missing").string()).empty());
    EXPECT_TRUE(DecodedImageCache::listPictures("").empty());

    // Named outright, a link is still not read, nor a file beyond the size a worker may hold.
    const fs::path big = root / "big.png";
    std::ofstream(big).put('x');
    fs::resize_file(big, DecodedImageCache::kMaxFileBytes + 1, error);
    // The link's target decodes well in the first test, so it is the link itself that keeps this
    // picture out.
    cache().prefetch({(root / "a" / "outside.png").string(), big.string()});
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 0u);
    EXPECT_EQ(cache().heldBytes(), 0u);
}

// A walk lists at most kMaxListedFiles pictures and goes at most kMaxListDepth levels down,
// whether it runs on one thread or its directories are read by the workers side by side.
TEST_F(DecodedImageCacheTest, AWalkStaysWithinItsBoundsAlsoAcrossWorkers) {
    namespace fs = std::filesystem;
    const fs::path root = testsupport::outputPath("prefetch-bounds");
    std::error_code error;
    fs::remove_all(root, error);
    const std::size_t perDirectory = 16;
    // Four directories more than the limit fills. Even when the division rounds down, that makes
    // at least 49 pictures too many (64 less a remainder of at most 15).
    const std::size_t directories = DecodedImageCache::kMaxListedFiles / perDirectory + 4;
    for (std::size_t d = 0; d < directories; ++d) {
        const fs::path directory = root / ("d" + std::to_string(d));
        fs::create_directories(directory, error);
        for (std::size_t i = 0; i < perDirectory; ++i)
            fs::copy_file(fixture("rgb8.png"), directory / ("p" + std::to_string(i) + ".png"), error);
    }
    fs::path deep = root;
    // The loop includes the limit itself, so the picture lies kMaxListDepth + 1 levels below root:
    // one too deep from there, but just within reach from root/deeper.
    for (int level = 0; level <= DecodedImageCache::kMaxListDepth; ++level) deep /= "deeper";
    fs::create_directories(deep, error);
    fs::copy_file(fixture("rgb8.png"), deep / "too-deep.png", error);
    ASSERT_FALSE(error) << error.message();

    const std::vector<std::string> listed = DecodedImageCache::listPictures(root.string());
    // Equality, not an upper bound: the walk must fill its limit as well as stop at it.
    EXPECT_EQ(listed.size(), DecodedImageCache::kMaxListedFiles);
    EXPECT_EQ(
        std::count_if(listed.begin(), listed.end(),
                      [](const std::string& path) { return path.find("too-deep") != std::string::npos; }),
        0);
    // From one level down the deep picture is within reach.
    EXPECT_EQ(DecodedImageCache::listPictures(root / "deeper").size(), 1u);

    cache().prefetchDirectory(root.string());
    cache().waitIdle();
    // Workers reading directories side by side must share one count, or together they would pass
    // the limit. At 32 bytes a picture, the default memory bound is not what stops them.
    EXPECT_EQ(cache().readyCount(), DecodedImageCache::kMaxListedFiles);
    // Drops the first walk's pictures, so the count of one below belongs to the second walk alone.
    cache().clear();
    cache().prefetchDirectory((root / "deeper").string());
    cache().waitIdle();
    EXPECT_EQ(cache().readyCount(), 1u);
}

// Checks that the size is read from the leading bytes for PNG and JPEG, and that unusable input is
// refused with both sizes set to zero.
TEST(ImagePeekSizeTest, HeaderSizesWithoutDecoding) {
    struct Case {
        const char* file;
        bool ok;
        int width, height;
    };
    const Case cases[] = {
        {"prefetch/rgb8.png", true, 4, 2},
        {"prefetch/sub/halves16x8.jpg", true, 16, 8},
        {"prefetch/notes.txt", false, 0, 0},
        {"images/huge_header.png", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes;
        ASSERT_TRUE(eng::FileUtils::getInstance().readFile(testsupport::fixturePath(c.file), bytes));
        // Starting at -1 shows that a refusal really writes 0 to both and does not just leave them
        // untouched.
        int width = -1, height = -1;
        EXPECT_EQ(
            Image::peekSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width, height),
            c.ok);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Cut short: no size.
        EXPECT_FALSE(Image::peekSize(reinterpret_cast<const uint8_t*>(bytes.data()), 10, width, height));
    }
}

}  // namespace
