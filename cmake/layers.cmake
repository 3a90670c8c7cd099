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
