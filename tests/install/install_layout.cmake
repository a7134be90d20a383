# Installs the build into an empty prefix and checks each file a desktop and man expect, and that
# the desktop entry, the description and the icons agree on their names.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(id io.orbillo.Orbillo)
set(desktop ${PREFIX}/share/applications/${id}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${id}.metainfo.xml)
set(expected ${PREFIX}/bin/orbillo ${desktop} ${metainfo} ${PREFIX}/share/man/man6/orbillo.6.gz)
foreach(side 32 48 64 128 256)
  list(APPEND expected ${PREFIX}/share/icons/hicolor/${side}x${side}/apps/orbillo.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The program must be one the desktop can start.
execute_process(COMMAND test -x ${PREFIX}/bin/orbillo RESULT_VARIABLE notExecutable)
if(NOT notExecutable EQUAL 0)
  message(FATAL_ERROR "the installed program cannot be run")
endif()

# The entry starts the installed program by name and shows the installed icon; the description
# launches the entry by its file's name.
file(READ ${desktop} entry)
foreach(line "Exec=orbillo" "Icon=orbillo" "Type=Application")
  if(NOT entry MATCHES "(^|\n)${line}(\n|$)")
    message(FATAL_ERROR "${desktop} lacks the line ${line}")
  endif()
endforeach()
file(READ ${metainfo} description)
foreach(tag "<id>${id}</id>" "<launchable type=\"desktop-id\">${id}.desktop</launchable>"
            "<binary>orbillo</binary>")
  string(FIND "${description}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${metainfo} lacks ${tag}")
  endif()
endforeach()
