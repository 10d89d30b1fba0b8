# A toolchain file that defines an Android system the way the NDK's does (CMAKE_SYSTEM_NAME
# Android, so CMake sets ANDROID; the compiler defines __ANDROID__), with the build machine's
# compiler and, in place of the NDK's sysroot, STUB_SYSROOT: the stub EGL, GLESv2 and log
# libraries and the jni.h that tests/android/ConfigureForAndroid.cmake lays there. Version 1 keeps
# CMake from looking for an NDK it does not have. The build machine's Debian libraries stand in
# for the image, font and XML libraries an Android build brings along.
set(CMAKE_SYSTEM_NAME Android)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER ${STUB_C_COMPILER})
set(CMAKE_CXX_COMPILER ${STUB_CXX_COMPILER})
set(CMAKE_C_FLAGS_INIT -D__ANDROID__)
set(CMAKE_CXX_FLAGS_INIT -D__ANDROID__)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES STUB_SYSROOT STUB_C_COMPILER STUB_CXX_COMPILER)

# The stub sysroot first, so EGL, GLESv2 and log resolve to the stubs, never to Mesa's libraries.
list(PREPEND CMAKE_LIBRARY_PATH ${STUB_SYSROOT}/usr/lib)
list(PREPEND CMAKE_INCLUDE_PATH ${STUB_SYSROOT}/usr/include)
# An NDK build has no pkg-config; one left on the path must not be needed.
set(PKG_CONFIG_EXECUTABLE /nonexistent/pkg-config)
