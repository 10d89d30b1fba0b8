# ctest: installs the build into a fresh prefix, builds tests/package/consumer against it with
# find_package(themecore), and runs the consumer. Arguments: BUILD_DIR, SOURCE_DIR, WORK_DIR, and
# for a cross build TOOLCHAIN_FILE and the EMULATOR that runs the consumer.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE status OUTPUT_QUIET)
if(status)
  message(FATAL_ERROR "install failed: ${status}")
endif()
foreach(expected lib/libthemecore.so lib/cmake/themecore/themecoreConfig.cmake include/themecore/engine/base/Ref.h
                 include/themecore/core/theme/CXmlData.h bin/themecore share/themecore/themes/default/lwp.xml)
  if(NOT EXISTS ${WORK_DIR}/prefix/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# Only the public headers: no folder's detail/, and every header of ours that an installed one
# includes is installed too, so a consumer never needs the source tree.
set(include_root ${WORK_DIR}/prefix/include/themecore)
file(GLOB_RECURSE installed_headers RELATIVE ${include_root} ${include_root}/*.h)
foreach(header IN LISTS installed_headers)
  if(header MATCHES "(^|/)detail/")
    message(FATAL_ERROR "an internal header is installed: ${header}")
  endif()
  file(STRINGS ${include_root}/${header} includes REGEX "^#include \"(engine|core)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    if(NOT EXISTS ${include_root}/${included})
      message(FATAL_ERROR "${header} includes ${included}, which is not installed")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package/consumer -B ${WORK_DIR}/build
                        -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
                RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring the consumer failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "building the consumer failed: ${status}")
endif()
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/build/consumer RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(status OR NOT out STREQUAL "42.5\n")
  message(FATAL_ERROR "the consumer failed: ${status} '${out}'")
endif()
