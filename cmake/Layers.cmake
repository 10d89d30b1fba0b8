# The library is built in layers, lowest first (docs/architecture.md draws them). Each layer is
# an object library of one or more source folders that sees the headers of its own folders and
# of the layers it is built on, and no others: its include root holds links to those folders
# only, and the source tree itself is on no layer's include path. An include of a folder above
# (or beside) a layer names a file its compiler cannot find, so it fails to build.
#
#   themecore_layer(<target> FOLDERS <folder>... [ROOT_FILES <folder>] [BELOW <layer>...])
#
# FOLDERS are source folders relative to the project (engine/nodes); their sources are *.cpp
# and detail/*.cpp. ROOT_FILES adds the headers and sources directly in a folder whose
# subfolders belong to other layers (the engine's director and scheduler in engine/). BELOW
# names the layers this one is built on; what they are built on comes with them.
#
# A header that no source of its own layer includes is not compiled there; the layer check
# (themecore_layer_check) reads every file's includes at build time and fails on any that goes
# up, sideways, or into another folder's detail/.
function(themecore_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "ROOT_FILES" "FOLDERS;BELOW")
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  # Made afresh: a folder that left the layer must not stay visible through an old link.
  file(REMOVE_RECURSE ${root})
  set(sources)
  set(patterns)
  foreach(folder IN LISTS layer_FOLDERS)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    list(APPEND patterns ${folder}/*.cpp ${folder}/detail/*.cpp)
  endforeach()
  if(layer_ROOT_FILES)
    file(MAKE_DIRECTORY ${root}/${layer_ROOT_FILES})
    file(GLOB root_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer_ROOT_FILES}/*.h)
    foreach(header IN LISTS root_headers)
      get_filename_component(name ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${layer_ROOT_FILES}/${name} SYMBOLIC)
    endforeach()
    list(APPEND patterns ${layer_ROOT_FILES}/*.cpp)
  endif()
  list(TRANSFORM patterns PREPEND ${PROJECT_SOURCE_DIR}/)
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(TRANSFORM patterns REPLACE "\\.cpp$" ".h")
  file(GLOB headers CONFIGURE_DEPENDS ${patterns})
  add_library(${target} OBJECT ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC themecore_deps ${layer_BELOW})

  # What the layer check needs: the layer's own folders and every folder it may include from.
  set(visible ${layer_FOLDERS} ${layer_ROOT_FILES})
  foreach(below IN LISTS layer_BELOW)
    get_property(below_visible GLOBAL PROPERTY THEMECORE_LAYER_VISIBLE_${below})
    list(APPEND visible ${below_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY THEMECORE_LAYER_VISIBLE_${target} ${visible})
  string(CONCAT rules "list(APPEND layers ${target})\n" "set(${target}_folders ${layer_FOLDERS})\n"
         "set(${target}_root_files ${layer_ROOT_FILES})\n" "set(${target}_visible ${visible})\n")
  set_property(GLOBAL APPEND_STRING PROPERTY THEMECORE_LAYER_RULES "${rules}")
  set_property(GLOBAL APPEND PROPERTY THEMECORE_LAYER_FILES ${sources} ${headers})
  set_property(GLOBAL APPEND PROPERTY THEMECORE_OBJECT_LIBS ${target})
endfunction()

# After every layer is declared: the rules as a file the check reads, and the check itself,
# which runs again whenever a file of a layer changes.
function(themecore_layer_check)
  set(rules ${PROJECT_BINARY_DIR}/layers/rules.cmake)
  get_property(text GLOBAL PROPERTY THEMECORE_LAYER_RULES)
  file(CONFIGURE OUTPUT ${rules} CONTENT "${text}")
  get_property(files GLOBAL PROPERTY THEMECORE_LAYER_FILES)
  set(stamp ${PROJECT_BINARY_DIR}/layers/checked.stamp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/LayerCheck.cmake)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
                             -P ${script}
                     DEPENDS ${files} ${rules} ${script}
                     COMMENT "Checking that every include of the library goes down its layers")
  add_custom_target(themecore_layer_check ALL DEPENDS ${stamp})
endfunction()
