# Runs the program where no display can be had: none set, one that nobody answers, a platform
# that does not exist. Each time it says so on one line of stderr naming the problem and ends
# with a plain failure, not a signal or a core dump, having written no file in its folder.
set(display_env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
    --unset=XDG_SESSION_TYPE)
# A display number with no server behind it.
set(silent 4321)
while(EXISTS /tmp/.X11-unix/X${silent})
  math(EXPR silent "${silent} + 1")
endwhile()

set(cases "none" "unanswered" "unknown_platform")
set(env_none "")
set(line_none "orbillo: no display found (is DISPLAY set?)\n")
set(env_unanswered "DISPLAY=:${silent}")
set(line_unanswered "orbillo: cannot open the display (DISPLAY \":${silent}\")\n")
set(env_unknown_platform "QT_QPA_PLATFORM=nosuchplatform")
set(line_unknown_platform "orbillo: cannot open the display (platform \"nosuchplatform\")\n")

set(failures "")
foreach(name IN LISTS cases)
  set(folder ${WORK}/${name})
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  file(COPY ${PROGRAM} DESTINATION ${folder})
  get_filename_component(program_name ${PROGRAM} NAME)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${display_env} ${env_${name}} ${folder}/${program_name}
    WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT result STREQUAL "1")
    string(APPEND failures "${name}: expected exit code 1, got '${result}'\nstderr:\n${err}\n")
  endif()
  if(NOT err STREQUAL "${line_${name}}")
    string(APPEND failures "${name}: expected the line\n${line_${name}}got:\n${err}\n")
  endif()
  if(NOT out STREQUAL "")
    string(APPEND failures "${name}: expected nothing on stdout, got:\n${out}\n")
  endif()
  file(GLOB written RELATIVE ${folder} ${folder}/*)
  if(NOT written STREQUAL program_name)
    string(APPEND failures "${name}: files written beside the program: ${written}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
