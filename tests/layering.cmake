# Reads every include of the three rooms: the core sees only itself and the standard library,
# the headless driver only the core and itself, and the window program never the driver. Inside
# the window program, the sound module (app/sound/module) sees only itself, the table that is
# its door and SDL, and the rest of the program never SDL. In the core and the driver, the
# system's own headers (<unistd.h>, <windows.h>: anything but the standard library) belong to
# the files of one system, NAME_posix.cpp or NAME_windows.cpp.
# Run by CTest as layering.includes; fails naming each file and include that crosses a wall.
file(GLOB_RECURSE sources ${SRC}/*.h ${SRC}/*.cpp)
set(errors "")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel ${SRC} ${file})
  string(REGEX MATCH "^[a-z]+" room "${rel}")
  set(module FALSE)
  if(rel MATCHES "^app/sound/module/")
    set(module TRUE)
  endif()
  file(STRINGS ${file} includes REGEX "^#include ")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include [<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    if(line MATCHES "^#include \"")
      if(room STREQUAL "core" AND NOT header MATCHES "^core/")
        string(APPEND errors "  ${rel}: ${header}\n")
      elseif(room STREQUAL "sim" AND NOT header MATCHES "^(core|sim)/")
        string(APPEND errors "  ${rel}: ${header}\n")
      elseif(module AND NOT header MATCHES "^app/sound/(module/|audio_module_abi\\.h$)")
        string(APPEND errors "  ${rel}: ${header}\n")
      elseif(room STREQUAL "app" AND NOT header MATCHES "^(core|app)/|\\.moc$")
        string(APPEND errors "  ${rel}: ${header}\n")
      endif()
    elseif(NOT room STREQUAL "app" AND header MATCHES "^(Q|SDL)")
      string(APPEND errors "  ${rel}: <${header}>\n")
    elseif(NOT room STREQUAL "app" AND header MATCHES "\\.h$"
           AND NOT rel MATCHES "_(posix|windows)\\.cpp$")
      string(APPEND errors "  ${rel}: <${header}>\n")
    elseif(module AND header MATCHES "^Q")
      string(APPEND errors "  ${rel}: <${header}>\n")
    elseif(room STREQUAL "app" AND NOT module AND header MATCHES "^SDL")
      string(APPEND errors "  ${rel}: <${header}>\n")
    endif()
  endforeach()
endforeach()
if(errors)
  message(FATAL_ERROR "includes that cross a room's wall:\n${errors}")
endif()
