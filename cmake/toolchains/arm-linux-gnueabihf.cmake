# armhf (ARMv7-A, 32 bits, hardware floating point): older phones. long, size_t and pointers are
# 32 bits wide here, char is unsigned as on arm64.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(THEMECORE_CROSS_TRIPLET arm-linux-gnueabihf)
set(THEMECORE_CROSS_QEMU qemu-arm)
# An ARMv7 without NEON. Debian's armhf code (ours included) never assumes NEON, but llvmpipe
# uses it where the processor has it, and there its bilinear texture sampling under qemu-arm 7.2
# returns the first texel for every pixel: a small C program that draws a 2x2 texture with
# GL_LINEAR shows it, with no code of ours involved. Without NEON llvmpipe draws as on arm64.
set(THEMECORE_CROSS_QEMU_ARGS -cpu max,neon=off)
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
