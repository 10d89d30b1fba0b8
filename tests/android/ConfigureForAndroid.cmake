# ctest: configures the project for an Android system (tests/android/StubAndroidToolchain.cmake)
# against a stub sysroot of EGL, GLESv2 and log libraries built here, checks that the library
# links those and that nothing but the library is built, then compiles the platform code under
# __ANDROID__. Arguments: SOURCE_DIR, WORK_DIR, C_COMPILER, CXX_COMPILER, JNI_INCLUDE_DIR, and
# LAUNCHER (the compiler cache, may be empty).
file(REMOVE_RECURSE ${WORK_DIR})
set(sysroot ${WORK_DIR}/sysroot)
file(MAKE_DIRECTORY ${sysroot}/usr/lib ${sysroot}/usr/include)
set(stub_libraries EGL GLESv2 log)
foreach(name IN LISTS stub_libraries)
  execute_process(COMMAND ${C_COMPILER} -shared -fPIC -o ${sysroot}/usr/lib/lib${name}.so
                          ${SOURCE_DIR}/tests/android/stubs/${name}.c
                  RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "building the stub lib${name}.so failed: ${status}")
  endif()
endforeach()
# The NDK's sysroot carries jni.h; the JDK's is used as it is.
file(CREATE_LINK ${JNI_INCLUDE_DIR}/jni.h ${sysroot}/usr/include/jni.h SYMBOLIC)
file(CREATE_LINK ${JNI_INCLUDE_DIR}/linux/jni_md.h ${sysroot}/usr/include/jni_md.h SYMBOLIC)

set(build_dir ${WORK_DIR}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build_dir} -G Ninja
                        --toolchain ${SOURCE_DIR}/tests/android/StubAndroidToolchain.cmake
                        -DSTUB_SYSROOT=${sysroot} -DSTUB_C_COMPILER=${C_COMPILER}
                        -DSTUB_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_C_COMPILER_LAUNCHER=${LAUNCHER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
                RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring for Android failed: ${status}")
endif()

# The shared library's link step names each stub, and no GL library of the build machine.
file(READ ${build_dir}/build.ninja ninja)
string(REGEX MATCH "build libthemecore\\.so:[^\n]*\n(  [^\n]*\n)*" link_step "${ninja}")
if(NOT link_step)
  message(FATAL_ERROR "no link step for libthemecore.so")
endif()
foreach(name IN LISTS stub_libraries)
  string(FIND "${link_step}" "${sysroot}/usr/lib/lib${name}.so" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "libthemecore.so does not link the stub lib${name}.so:\n${link_step}")
  endif()
endforeach()
if(link_step MATCHES "-linux-gnu/lib(EGL|GLESv2|GL|jvm)\\.so")
  message(FATAL_ERROR "libthemecore.so links a library of the build machine:\n${link_step}")
endif()
foreach(host_only test_engine themecore_draw_assets themecore-host bench_)
  string(FIND "${ninja}" "${host_only}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "an Android build has no ${host_only}")
  endif()
endforeach()

# The code that differs on Android: the log, the GL view, the host's entry points.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build_dir} --target eng_base eng_platform core_host
                RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "compiling the platform code for Android failed: ${status}")
endif()
