#pragma once
// Guard times and memory bounds that hold for a plain build need room under a sanitizer: TSan
// runs instrumented code several times slower and keeps shadow memory beside every heap page,
// handing pages back to the system late. Tests scale their guards with these, never skip.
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
#endif

namespace testsupport {

#if defined(THEMECORE_TEST_TSAN)
inline constexpr bool kThreadSanitizer = true;
// TSan's own figure for instrumented code is 5-15 times slower; big copies sit at the low end.
inline constexpr int kGuardTimeFactor = 5;
#else
inline constexpr bool kThreadSanitizer = false;
inline constexpr int kGuardTimeFactor = 1;
#endif

// Bytes of heap the program holds now, as the sanitizer's allocator counts them; 0 without TSan.
inline std::size_t sanitizerHeapBytes() {
#if defined(THEMECORE_TEST_TSAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

}  // namespace testsupport
