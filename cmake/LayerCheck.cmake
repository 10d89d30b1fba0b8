# The layer check (cmake -P): every include of a library file that names a project folder must
# name one of its own layer's folders or of a layer below (cmake/Layers.cmake), and a detail/
# header only from its own folder. Lists each include that breaks the rule and fails.
#
# RULES: the rules file the configure step writes; SOURCE_DIR: the project. STAMP: touched when
# every file passes. PROBE and PROBE_LAYER: check the one file PROBE as if it were a file of the
# layer PROBE_LAYER, in that layer's first folder, instead of the library's files.
include(${RULES})

set(problems "")

function(check_file file folder layer)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine|core|tools|tests|bench|fuzz)/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    get_filename_component(included_folder ${included} DIRECTORY)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    if(included_folder MATCHES "^(.*)/detail$")
      # A folder's detail/ is its own: nobody else builds on it.
      set(owner ${CMAKE_MATCH_1})
      if(NOT folder STREQUAL owner AND NOT folder STREQUAL "${owner}/detail")
        string(APPEND problems "  ${shown}: includes ${included}, a detail of ${owner}\n")
      endif()
      continue()
    endif()
    list(FIND ${layer}_visible ${included_folder} at)
    if(at EQUAL -1)
      string(APPEND problems "  ${shown}: includes ${included}, which ${layer} is not built on\n")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

if(PROBE)
  list(GET ${PROBE_LAYER}_folders 0 folder)
  check_file(${PROBE} ${folder} ${PROBE_LAYER})
else()
  foreach(layer IN LISTS layers)
    foreach(folder IN LISTS ${layer}_folders)
      file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
      foreach(file IN LISTS files)
        check_file(${file} ${folder} ${layer})
      endforeach()
      file(GLOB files ${SOURCE_DIR}/${folder}/detail/*.h ${SOURCE_DIR}/${folder}/detail/*.cpp)
      foreach(file IN LISTS files)
        check_file(${file} ${folder}/detail ${layer})
      endforeach()
    endforeach()
    foreach(folder IN LISTS ${layer}_root_files)
      file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
      foreach(file IN LISTS files)
        check_file(${file} ${folder} ${layer})
      endforeach()
    endforeach()
  endforeach()
endif()

if(problems)
  message(FATAL_ERROR "Includes that go up the layers (docs/architecture.md):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
