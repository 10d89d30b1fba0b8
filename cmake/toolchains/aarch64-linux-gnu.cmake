# arm64 (ARMv8-A, 64 bits): the architecture of current phones.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(THEMECORE_CROSS_TRIPLET aarch64-linux-gnu)
set(THEMECORE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
