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
set(program ${PREFIX}/${BINDIR}/orbillo)
set(module ${PREFIX}/${LIBDIR}/orbillo/${MODULE})
set(expected ${program} ${desktop} ${metainfo} ${PREFIX}/share/man/man6/orbillo.6.gz ${module})
set(iconSides 16 22 24 32 48 64 128 256 512)
foreach(side IN LISTS iconSides)
  list(APPEND expected ${PREFIX}/share/icons/hicolor/${side}x${side}/apps/orbillo.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${path} OR IS_DIRECTORY ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# A theme's folder promises its size: a picture of another size is stretched by every desktop
# that takes it. A PNG's width and height are the two big-endian words after its signature and
# the header's length and type.
foreach(side IN LISTS iconSides)
  set(icon ${PREFIX}/share/icons/hicolor/${side}x${side}/apps/orbillo.png)
  file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 widthHex)
  string(SUBSTRING "${header}" 8 8 heightHex)
  math(EXPR width "0x${widthHex}")
  math(EXPR height "0x${heightHex}")
  if(NOT width EQUAL side OR NOT height EQUAL side)
    message(FATAL_ERROR "${icon} is ${width}x${height}, not ${side}x${side}")
  endif()
endforeach()

# The program must be one the desktop can start.
execute_process(COMMAND test -x ${program} RESULT_VARIABLE notExecutable)
if(NOT notExecutable EQUAL 0)
  message(FATAL_ERROR "the installed program cannot be run")
endif()

# The installed program looks for its sound module along this way from its own folder; it must
# lead to the module installed, or the game is silent.
get_filename_component(found ${PREFIX}/${BINDIR}/${MODULE_FROM_PROGRAM}/${MODULE} REALPATH)
get_filename_component(installed ${module} REALPATH)
if(NOT found STREQUAL installed)
  message(FATAL_ERROR "the program looks for its sound module at ${found}, installed at ${installed}")
endif()
# Nothing of the module but its one entry is there for the program to see.
execute_process(COMMAND nm -D --defined-only ${module} OUTPUT_VARIABLE symbols RESULT_VARIABLE nmFailed)
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
if(NOT nmFailed EQUAL 0 OR NOT lines MATCHES "orbillo_audio_api")
  message(FATAL_ERROR "the sound module has no entry: ${symbols}")
endif()
foreach(line IN LISTS lines)
  if(NOT line MATCHES " orbillo_audio_api$")
    message(FATAL_ERROR "the sound module shows more than its entry: ${line}")
  endif()
endforeach()

# The entry starts the installed program by name, shows the installed icon and is matched to the
# window by its own id (the window's class); the description launches the entry by its file's name.
file(READ ${desktop} entry)
foreach(line "Exec=orbillo" "Icon=orbillo" "Type=Application" "StartupWMClass=${id}")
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
