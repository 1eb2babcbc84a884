# Checks that the folders of a module are layers: every include of one of
# the module's headers in a product file (not a test, not a test helper)
# runs to the file's own folder or to one below it.
#
#   cmake -DMODULE=doorkit -DSOURCE_DIR=<dir of the module>
#         -DLAYERS="os;text;..." (lowest first)
#         -DFACE="channel.h=os;door_kit.h=kit;..." (the public headers, each
#          with the folder whose layer it belongs to)
#         -P CheckFolderLayers.cmake
#
# A header of the module that is neither in a folder nor in the face table,
# a product file outside the layers, and an include that runs upwards each
# fail the check, and every fault is listed.
cmake_minimum_required(VERSION 3.25)

foreach(entry ${FACE})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 header)
  list(GET pair 1 layer)
  set(face_layer_${header} ${layer})
endforeach()

set(rank 0)
foreach(layer ${LAYERS})
  set(rank_${layer} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
set(edges 0)
# Every face header is in the table, and is checked with its layer's files.
file(GLOB face_headers RELATIVE ${SOURCE_DIR}/include/${MODULE} ${SOURCE_DIR}/include/${MODULE}/*.h)
foreach(header ${face_headers})
  if(DEFINED face_layer_${header})
    list(APPEND face_files_${face_layer_${header}} ${SOURCE_DIR}/include/${MODULE}/${header})
  else()
    list(APPEND faults "include/${MODULE}/${header}: a face header in no layer")
  endif()
endforeach()
foreach(layer ${LAYERS})
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cc)
  list(FILTER files EXCLUDE REGEX "_test\\.cc$")
  list(APPEND files ${face_files_${layer}})
  foreach(file ${files})
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    file(STRINGS ${file} includes REGEX "^#include \"${MODULE}/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"${MODULE}/([^\"]+)\".*" "\\1" target "${line}")
      set(folder "")
      if(target MATCHES "^([a-z0-9_]+)/[^/]+\\.h$")
        set(folder ${CMAKE_MATCH_1})
      endif()
      if(folder AND DEFINED rank_${folder})
        set(to ${folder})
      elseif(DEFINED face_layer_${target})
        set(to ${face_layer_${target}})
      else()
        list(APPEND faults "${shown}: includes ${MODULE}/${target}, which is in no layer")
        continue()
      endif()
      math(EXPR edges "${edges} + 1")
      if(rank_${to} GREATER rank_${layer})
        list(APPEND faults "${shown} (${layer}) includes ${MODULE}/${target} from the higher layer ${to}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB stray ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cc)
foreach(file ${stray})
  list(APPEND faults "${file}: a product file outside the layers")
endforeach()

list(LENGTH faults fault_count)
if(fault_count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${MODULE}: ${fault_count} include(s) break the layers (${LAYERS}):\n  ${text}")
endif()
message(STATUS "${MODULE}: ${edges} includes, every one within its layer or to a lower one (${LAYERS})")
