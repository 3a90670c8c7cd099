# The game's layers as libraries whose links are the allowed arrows (docs/engine.md, "Build
# targets"). Each layer is made of every source in its folders, so a new file needs no edit here.
#
#   tessaly_layer(NAME FOLDERS dir... [LINKS lib...] [USES lib...] [EXCLUDE file...]
#                 [SOURCES file...])
#
# builds the static library NAME from FOLDERS' *.cpp (less EXCLUDE, plus SOURCES, both relative to
# the source folder) and links it PUBLIC to LINKS, the layers directly below it (and what every
# user needs with them), and PRIVATE to USES, the outside libraries only its own sources include.
# Unless TESSALY_LINK_CHECK is off, the layer's own objects are also linked whole with nothing but
# LINKS and USES into the program link_check_NAME, so that a call into a layer it may not use fails
# to link even when the final program would happen to bring that layer in.
option(TESSALY_LINK_CHECK "Link each layer alone with its allowed links (native builds)" ON)
set(TESSALY_LINK_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/link_check_main.cpp)

function(tessaly_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS;USES;EXCLUDE;SOURCES")
  set(sources)
  foreach(folder ${arg_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  foreach(file ${arg_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${arg_LINKS} PRIVATE ${arg_USES} tessaly_warnings)
  set_target_properties(${name} PROPERTIES TESSALY_FOLDERS "${arg_FOLDERS}")
  if(TESSALY_LINK_CHECK AND NOT EMSCRIPTEN)
    add_executable(link_check_${name} ${TESSALY_LINK_CHECK_MAIN} $<TARGET_OBJECTS:${name}>)
    target_link_libraries(link_check_${name} PRIVATE ${arg_LINKS} ${arg_USES})
  endif()
endfunction()

#   tessaly_upward_edge(FROM layer TO layer FILES file...)
#
# A link against the order that the layer FROM still needs because FILES (relative to the source
# folder) still call into TO. Each of FILES must still include a header of TO's folders: when one
# no longer does, configuring stops and says which file to strike, and when none does, the edge
# itself, so that the list of upward edges only shrinks.
function(tessaly_upward_edge)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "FROM;TO" "FILES")
  get_target_property(folders ${arg_TO} TESSALY_FOLDERS)
  list(JOIN folders "|" alternatives)
  foreach(file ${arg_FILES})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${file} includes
         REGEX "^[ \t]*#[ \t]*include[ \t]+\"(${alternatives})/[^/\"]+\"")
    if(NOT includes)
      message(FATAL_ERROR "${file} no longer includes a header of ${arg_TO} (${folders}): remove "
                          "it from the upward edge ${arg_FROM} -> ${arg_TO} in CMakeLists.txt "
                          "(and the edge when it was the last file)")
    endif()
  endforeach()
  target_link_libraries(${arg_FROM} PUBLIC ${arg_TO})
  if(TARGET link_check_${arg_FROM})
    target_link_libraries(link_check_${arg_FROM} PRIVATE ${arg_TO})
  endif()
endfunction()
