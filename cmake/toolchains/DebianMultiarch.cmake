# Shared by the Debian cross toolchains: a cross compiler for TRIPLET, the target's libraries from
# Debian's multiarch packages in their usual folders (/usr/lib/TRIPLET, /usr/include), and the
# user-mode emulator that runs what the build makes: the packaged-picture drawer, test discovery
# and ctest. scripts/setup installs all of it when THEMECORE_CROSS names the architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${THEMECORE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${THEMECORE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${THEMECORE_CROSS_TRIPLET})

# The target's own loader and libraries live under / in their multiarch folders, which is where
# the emulator looks for them by default. THEMECORE_CROSS_QEMU_ARGS: options for the emulated CPU.
find_program(THEMECORE_CROSS_EMULATOR ${THEMECORE_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${THEMECORE_CROSS_EMULATOR} ${THEMECORE_CROSS_QEMU_ARGS})

# pkg-config must read the target's .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${THEMECORE_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
