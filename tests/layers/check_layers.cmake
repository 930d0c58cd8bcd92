# Fails when a source folder includes a header from a folder that does not stand below it.
# Run as: cmake -DSOURCE_DIR=<checkout> -P check_layers.cmake
#
# The stack, lowest layer first; folders of one layer (joined by |) are peers and do not include
# each other.
set(LAYERS
  codepage|results|platform
  textentry|imaging|voice
  facedetect
  reference
  widgetkit
  panes
  control
  registration
  varnock
  host|cli|tools)

set(rank 0)
set(folders "")
foreach(layer IN LISTS LAYERS)
  string(REPLACE "|" ";" members "${layer}")
  list(APPEND folders ${members})
  foreach(folder IN LISTS members)
    set(rank_of_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# Every folder that holds sources must have a place in the stack.
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build|tests|htmls|resources)")
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.cpp)
    if(sources AND NOT DEFINED rank_of_${entry})
      list(APPEND faults "${entry}/ holds sources but has no place in the stack")
    endif()
  endif()
endforeach()

foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.in)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*$" "\\1" target "${line}")
      if(target STREQUAL folder)
        continue()
      endif()
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
      if(NOT DEFINED rank_of_${target})
        list(APPEND faults "${shown}: includes ${target}/, which has no place in the stack")
      elseif(NOT rank_of_${target} LESS rank_of_${folder})
        list(APPEND faults "${shown}: ${folder}/ includes ${target}/, which does not stand below it")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the stack:\n  ${text}")
endif()
list(LENGTH LAYERS count)
message(STATUS "Every include points down the stack of ${count} layers")
