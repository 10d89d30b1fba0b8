# ctest: the library's built objects call GL and EGL only from behind the renderer. Every
# undefined gl* or egl* symbol of an object must come from the renderer's layer, the GL view or
# the wallpaper export's EGL image work; any other object that needs one draws around the
# renderer, its back ends and its count of draw calls.
#
# Arguments: NM, OBJECT_LISTS (a directory of <layer>.txt files, one object a line).
#   layer | objects of it that may call GL
set(allowed "eng_render|." "eng_platform|/GLView\\.cpp\\.o$" "core_host|/TextureExport\\.cpp\\.o$")

file(GLOB lists ${OBJECT_LISTS}/*.txt)
if(NOT lists)
  message(FATAL_ERROR "no object lists in ${OBJECT_LISTS}")
endif()
set(callers 0)
set(failures "")
foreach(list IN LISTS lists)
  get_filename_component(layer ${list} NAME_WE)
  file(STRINGS ${list} objects)
  if(NOT objects)
    continue()
  endif()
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
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^(.*):[ \t]+U[ \t]+([A-Za-z0-9_]+)$" "\\1" object "${call}")
    string(REGEX REPLACE "^(.*):[ \t]+U[ \t]+([A-Za-z0-9_]+)$" "\\2" name "${call}")
    if(object MATCHES "${may_call}")
      math(EXPR callers "${callers} + 1")
    else()
      string(APPEND failures "  ${layer}: ${object} calls ${name}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "GL called from outside the renderer:\n${failures}")
endif()
# The check looks at the right objects: the GL back end itself calls GL.
if(callers EQUAL 0)
  message(FATAL_ERROR "no object calls GL at all: the object lists miss the renderer")
endif()
