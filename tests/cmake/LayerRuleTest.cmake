# ctest: a file of a layer that includes a header of a layer above (or beside) it fails both the
# layer check and its compiler, which finds no such file on the layer's include path; an include
# that goes down compiles. Each case is a one-line file checked and compiled as a file of the
# layer would be, with the layer's own include directories.
#
# Arguments: RULES (the layer check's rules), SOURCE_DIR, WORK_DIR, COMPILER, and per layer a
# response file of its include directories, LAYER_FLAGS_DIR/<layer>.rsp.
set(cases
    # layer | included header | whether it builds
    "core_widgets|core/scene/COrinSence.h|no"  # the scene builds on the widgets, not back
    "core_services|core/host/CTaskManager.h|no"  # the host calls services, services never the host
    "core_text|core/touch/CQMTouchMgr.h|no"  # layers side by side do not see each other
    "eng_render|engine/nodes/Node.h|no"  # the renderer draws vertices and knows no node
    "core_theme|core/services/Layout.h|no"
    "core_scene|core/widgets/CQMSprite.h|yes"
    "core_host|engine/render/Renderer.h|yes")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 layer)
  list(GET case 1 header)
  list(GET case 2 builds)
  math(EXPR index "${index} + 1")
  set(probe ${WORK_DIR}/probe${index}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")

  execute_process(COMMAND ${CMAKE_COMMAND} -DRULES=${RULES} -DSOURCE_DIR=${SOURCE_DIR} -DPROBE=${probe}
                          -DPROBE_LAYER=${layer} -P ${SOURCE_DIR}/cmake/LayerCheck.cmake
                  RESULT_VARIABLE checked ERROR_VARIABLE check_output OUTPUT_QUIET)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only @${LAYER_FLAGS_DIR}/${layer}.rsp ${probe}
                  RESULT_VARIABLE compiled ERROR_VARIABLE compile_output OUTPUT_QUIET)
  if(builds)
    if(checked OR compiled)
      string(APPEND failures "${layer} including ${header} should build:\n${check_output}${compile_output}\n")
    endif()
  else()
    string(FIND "${check_output}" "includes ${header}, which ${layer} is not built on" named)
    string(FIND "${compile_output}" "${header}: No such file" missing)
    if(NOT checked OR named EQUAL -1)
      string(APPEND failures "the layer check let ${layer} include ${header}:\n${check_output}\n")
    endif()
    if(NOT compiled OR missing EQUAL -1)
      string(APPEND failures "${layer} compiled an include of ${header}:\n${compile_output}\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
