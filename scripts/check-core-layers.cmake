# Fails when a file of the core includes a header of a folder above its own. The folders form
# layers: foundations, then the formats, then drawing, then documents. Within a layer a folder
# may use only those listed before it, so the graph has no circle.
set(order
  foundations
  # formats
  images model3do track cameras ailines archive
  # drawing
  draw drawing view3d
  # documents
  documents)
file(GLOB_RECURSE files RELATIVE "${CORE_DIR}" "${CORE_DIR}/*.h" "${CORE_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${f}")
  list(FIND order "${folder}" rank)
  if(rank EQUAL -1)
    list(APPEND bad "${f}: folder ${folder} has no place in the layers")
    continue()
  endif()
  file(STRINGS "${CORE_DIR}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z0-9]+/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([a-z0-9]+)/.*$" "\\1" target "${line}")
    list(FIND order "${target}" targetRank)
    if(targetRank GREATER rank OR targetRank EQUAL -1)
      list(APPEND bad "${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Core includes that point up the layers:\n${text}")
endif()
