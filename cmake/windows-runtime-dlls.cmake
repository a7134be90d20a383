# Run by `cmake --install` of the Windows build: puts beside the installed program every library
# that the installed programs, libraries and plugins load, and those these load in turn, then
# strips every one of them.
#
# A library is looked for as Windows looks for it, whatever the case of its name, in
# ORBILLO_DLL_FOLDERS (the built libraries, the compiler's runtime, MinGW's), in that order. One
# of Windows' own is left to the system; any other that is not found fails the install, since
# the game would not start on a player's machine. (file(GET_RUNTIME_DEPENDENCIES) would walk
# the same tables, but it lowers the case of every name and then misses Qt6Core.dll on a disk
# that tells cases apart.)
#
# Set by the caller: ORBILLO_DLL_FOLDERS, ORBILLO_OBJDUMP, ORBILLO_STRIP.
cmake_policy(VERSION 3.25)

# What the game's files and their libraries import from Windows itself; each is part of
# Windows 10 and 11. A new import fails the install until it is known to be one of these.
set(system_libraries
  advapi32 authz comdlg32 d3d9 d3d11 dwmapi dxgi gdi32 imm32 kernel32 mpr msvcrt netapi32 ole32
  oleaut32 setupapi shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32)

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The libraries at hand, by the lower-case name Windows would match them by.
foreach(folder IN LISTS ORBILLO_DLL_FOLDERS)
  file(GLOB libraries "${folder}/*.dll")
  foreach(library IN LISTS libraries)
    get_filename_component(name "${library}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED at_${key})
      set(at_${key} "${library}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE shipped "${root}/*.exe" "${root}/*.dll")
set(present "")
foreach(file IN LISTS shipped)
  get_filename_component(name "${file}" NAME)
  string(TOLOWER "${name}" key)
  list(APPEND present ${key})
endforeach()

set(queue ${shipped})
while(queue)
  list(POP_FRONT queue file)
  execute_process(COMMAND ${ORBILLO_OBJDUMP} -p "${file}"
    OUTPUT_VARIABLE dump ERROR_VARIABLE error RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${ORBILLO_OBJDUMP} cannot read ${file}: ${error}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: *" "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    string(REGEX REPLACE "\\.dll$" "" base "${key}")
    # api-ms-win-* are the API sets through which Windows 8 and later offer their own functions.
    if(key IN_LIST present OR base IN_LIST system_libraries OR key MATCHES "^api-ms-win-")
      continue()
    endif()
    if(NOT DEFINED at_${key})
      get_filename_component(from "${file}" NAME)
      message(FATAL_ERROR "${from} loads ${name}, which is not one of Windows' own libraries "
        "and is in none of: ${ORBILLO_DLL_FOLDERS}")
    endif()
    file(INSTALL "${at_${key}}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
    get_filename_component(copied "${at_${key}}" NAME)
    list(APPEND present ${key})
    list(APPEND shipped "${root}/${copied}")
    list(APPEND queue "${root}/${copied}")
  endforeach()
endwhile()

# The PE header's time stamp of a file, which strip would set to the time it strips at.
function(pe_time_stamp file out)
  file(READ "${file}" at OFFSET 60 LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" at "${at}")
  math(EXPR at "0x${at} + 8")
  file(READ "${file}" stamp OFFSET ${at} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" stamp "${stamp}")
  math(EXPR stamp "0x${stamp}")
  set(${out} ${stamp} PARENT_SCOPE)
endfunction()

# The libraries come with their symbols and the program with its debugging information, which a
# player has no use for: without them the folder is less than half as large. Each keeps the time
# stamp it was linked with (none, for the game's own), so the folder has the same bytes at every
# install, and so has the installer made from it.
foreach(file IN LISTS shipped)
  pe_time_stamp("${file}" stamp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${stamp}
                          ${ORBILLO_STRIP} --strip-unneeded "${file}"
    ERROR_VARIABLE error RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${ORBILLO_STRIP} cannot strip ${file}: ${error}")
  endif()
endforeach()
