# ctest: the library's built objects call GL and EGL only from behind the renderer. Every
# undefined gl* or egl* symbol of an object must come from the renderer's layer, the GL view or
# the wallpaper export's EGL image work; any other object that needs one draws around the
# renderer, its back ends and its count of draw calls. A probe object that calls GL shows the
# check refusing it in a layer above the renderer and letting it pass in the renderer's.
#
# Arguments: NM, COMPILER, WORK_DIR, OBJECT_LISTS (a directory of <layer>.txt files, one object a
# line).
#   layer | objects of it that may call GL
set(allowed "eng_render|." "eng_platform|/GLView\\.cpp\\.o$" "core_host|/TextureExport\\.cpp\\.o$")

# The GL calls of the objects of a layer: the callers allowed are counted in the variable named
# by callers_var, the others named in the one named by failures_var.
function(gl_calls layer objects callers_var failures_var)
  set(may_call "^$")
  foreach(entry IN LISTS allowed)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 allowed_layer)
    if(allowed_layer STREQUAL layer)
      list(GET entry 1 may_call)
    endif()
  endforeach()
  # One line a symbol, each naming its object: "object: U name".
  execute_process(COMMAND ${NM} -A -u ${objects} RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE error)
  if(status)
    message(FATAL_ERROR "${NM} -A -u failed for ${layer}: ${error}")
  endif()
  string(REGEX MATCHALL "[^\n]*:[ \t]+U[ \t]+e?gl[A-Z][A-Za-z0-9_]*" calls "${symbols}")
  set(count ${${callers_var}})
  set(named "${${failures_var}}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^(.*):[ \t]+U[ \t]+([A-Za-z0-9_]+)$" "\\1" object "${call}")
    string(REGEX REPLACE "^(.*):[ \t]+U[ \t]+([A-Za-z0-9_]+)$" "\\2" name "${call}")
    if(object MATCHES "${may_call}")
      math(EXPR count "${count} + 1")
    else()
      string(APPEND named "  ${layer}: ${object} calls ${name}\n")
    endif()
  endforeach()
  set(${callers_var} ${count} PARENT_SCOPE)
  set(${failures_var} "${named}" PARENT_SCOPE)
endfunction()

# The check itself, on a probe that calls GL.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/probe.cpp "#include <GLES2/gl2.h>\nvoid probe() { glFlush(); }\n")
execute_process(COMMAND ${COMPILER} -c ${WORK_DIR}/probe.cpp -o ${WORK_DIR}/probe.cpp.o RESULT_VARIABLE status
                ERROR_VARIABLE error)
if(status)
  message(FATAL_ERROR "the probe does not compile: ${error}")
endif()
set(probe_callers 0)
set(probe_failures "")
gl_calls(core_widgets ${WORK_DIR}/probe.cpp.o probe_callers probe_failures)
if(NOT probe_failures MATCHES "core_widgets: .*probe\\.cpp\\.o calls glFlush")
  message(FATAL_ERROR "the check let a widget call glFlush")
endif()
set(probe_failures "")
gl_calls(eng_render ${WORK_DIR}/probe.cpp.o probe_callers probe_failures)
if(probe_failures OR NOT probe_callers EQUAL 1)
  message(FATAL_ERROR "the check refused the renderer's own GL call:\n${probe_failures}")
endif()

file(GLOB lists ${OBJECT_LISTS}/*.txt)
if(NOT lists)
  message(FATAL_ERROR "no object lists in ${OBJECT_LISTS}")
endif()
set(callers 0)
set(failures "")
foreach(list IN LISTS lists)
  get_filename_component(layer ${list} NAME_WE)
  file(STRINGS ${list} objects)
  if(objects)
    gl_calls(${layer} "${objects}" callers failures)
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "GL called from outside the renderer:\n${failures}")
endif()
# The check looks at the right objects: the GL back end itself calls GL.
if(callers EQUAL 0)
  message(FATAL_ERROR "no object calls GL at all: the object lists miss the renderer")
endif()
