#pragma once
// Guard times and memory bounds that hold for a plain build need room under a sanitizer or an
// emulator. TSan runs instrumented code several times slower and keeps shadow memory beside every
// heap page, handing pages back to the system late. A cross build's tests run under qemu-user
// (THEMECORE_TEST_EMULATOR_SLOWDOWN, tests/CMakeLists.txt): the target's code and its llvmpipe
// shaders run many times slower, and the resident pages of the process are the emulator's, which
// keeps pages the program has long unmapped. Tests scale their guards with these, never skip.
#include <cstddef>

#if defined(__SANITIZE_THREAD__)
#define THEMECORE_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define THEMECORE_TEST_TSAN 1
#endif
#endif

#if defined(THEMECORE_TEST_TSAN)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(THEMECORE_TEST_EMULATOR_SLOWDOWN)
#include <malloc.h>
#endif

namespace testsupport {

#if defined(THEMECORE_TEST_TSAN)
// TSan's own figure for instrumented code is 5-15 times slower; big copies sit at the low end.
inline constexpr int kGuardTimeFactor = 5;
inline constexpr bool kCountLiveHeap = true;
#elif defined(THEMECORE_TEST_EMULATOR_SLOWDOWN)
inline constexpr int kGuardTimeFactor = THEMECORE_TEST_EMULATOR_SLOWDOWN;
inline constexpr bool kCountLiveHeap = true;
#else
inline constexpr int kGuardTimeFactor = 1;
inline constexpr bool kCountLiveHeap = false;
#endif

// Bytes of heap the program holds now, as its allocator counts them (TSan's, or under emulation
// the C library's: small blocks in use plus blocks mapped on their own); 0 when kCountLiveHeap
// is false, where the resident pages tell.
inline std::size_t liveHeapBytes() {
#if defined(THEMECORE_TEST_TSAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(THEMECORE_TEST_EMULATOR_SLOWDOWN)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

}  // namespace testsupport
