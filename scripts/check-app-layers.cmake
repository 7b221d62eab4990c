# Fails when a file of the editor includes a header of a layer it may not use. The layers:
# shared pieces (the files at the top of src/app and dialogs/: documents and views, the frame
# interface, undo binding, menus, dialogs, host services), then the frame (the main window and
# its document handling), then the track windows (track/) and the 3DO, AI-line and image
# windows (views/), which use the shared pieces only and never each other or the frame. main.cpp
# and EditorMain (the start it runs) put them together and may include anything. An include that names no file of src/app is
# the core's or a library's.
set(frame_files MainWindow.h MainWindow.cpp DocumentWindows.cpp AppCommands.cpp NewDocument.cpp
                RecoveryCopies.cpp
                HelpWindow.h HelpWindow.cpp)

function(layer_of path out)
  string(REGEX MATCH "^[^/]+/" folder "${path}")
  if(folder STREQUAL "track/")
    set(${out} track PARENT_SCOPE)
  elseif(folder STREQUAL "views/")
    set(${out} views PARENT_SCOPE)
  elseif(folder STREQUAL "")
    list(FIND frame_files "${path}" i)
    if(path MATCHES "^(main\\.cpp|EditorMain\\.(h|cpp))$")
      set(${out} main PARENT_SCOPE)
    elseif(i GREATER -1)
      set(${out} frame PARENT_SCOPE)
    else()
      set(${out} shared PARENT_SCOPE)
    endif()
  else()
    set(${out} shared PARENT_SCOPE) # dialogs/, tools/
  endif()
endfunction()

set(allowed_shared shared)
set(allowed_frame shared frame)
set(allowed_track shared track)
set(allowed_views shared views)
set(allowed_main shared frame track views main)

file(GLOB_RECURSE files RELATIVE "${APP_DIR}" "${APP_DIR}/*.h" "${APP_DIR}/*.cpp")
set(bad "")
foreach(f IN LISTS files)
  layer_of("${f}" layer)
  get_filename_component(dir "${f}" DIRECTORY)
  file(STRINGS "${APP_DIR}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" inc "${line}")
    # As the compiler looks: beside the file first, then from the top of src/app.
    if(NOT dir STREQUAL "" AND EXISTS "${APP_DIR}/${dir}/${inc}")
      set(target "${dir}/${inc}")
    elseif(EXISTS "${APP_DIR}/${inc}")
      set(target "${inc}")
    else()
      continue()
    endif()
    layer_of("${target}" target_layer)
    list(FIND allowed_${layer} "${target_layer}" ok)
    if(ok EQUAL -1)
      list(APPEND bad "${f} (${layer}): ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Editor includes across its layers:\n${text}")
endif()
