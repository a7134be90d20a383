# The Windows install: a folder a player runs the game from, and the installer made from it.
# `cmake --install build-windows --prefix DIR` fills DIR with orbillo.exe, its sound module, the
# libraries they load and Qt's plugins, all stripped, with the licences and a README; the
# target orbillo-installer makes build-windows/Orbillo-VERSION-setup.exe of such a folder.
# Included by src/app/CMakeLists.txt after windows-program.cmake.
find_program(ORBILLO_MAKENSIS makensis REQUIRED)

# Everything at the top of the folder: Windows looks for a program's libraries beside it first,
# and Qt for its plugins in platforms/ and styles/ beside the program, so neither PATH nor a
# qt.conf is needed.
install(TARGETS orbillo RUNTIME DESTINATION .)
install(TARGETS orbillo_audio LIBRARY DESTINATION .)
# The platform plugin makes the windows, the style draws menus and buttons as Windows does. The
# pictures are PNG, which Qt Gui reads itself: no image format plugin.
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)

# The libraries all of these load, found by walking their import tables (the script tells why
# not TARGET_RUNTIME_DLLS alone: it knows Qt's, but SDL2 and Vorbis come from pkg-config with no
# DLL named, MinGW's runtime is no target, and the plugins' needs are not the program's).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(compiler_runtime ${libgcc} DIRECTORY)
set(mingw_runtime /usr/${ORBILLO_MINGW_TRIPLET}/lib)
install(CODE "
  set(ORBILLO_DLL_FOLDERS [[${ORBILLO_WINDOWS_PREFIX}/bin;${compiler_runtime};${mingw_runtime}]])
  set(ORBILLO_OBJDUMP [[${CMAKE_OBJDUMP}]])
  set(ORBILLO_STRIP [[${CMAKE_STRIP}]])")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/windows-runtime-dlls.cmake)

# What a player reads: the README and the game's licence beside the program, the licences of
# everything that comes with it in licenses/.
configure_file(${PROJECT_SOURCE_DIR}/assets/windows/README.txt.in
  ${ORBILLO_WINDOWS_DIR}/README.txt @ONLY)
install(FILES ${ORBILLO_WINDOWS_DIR}/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
if(NOT IS_DIRECTORY ${ORBILLO_WINDOWS_PREFIX}/share/licenses/Qt)
  message(FATAL_ERROR "${ORBILLO_WINDOWS_PREFIX} holds no licences: made by an older "
    "scripts/windows-deps.sh?")
endif()
install(DIRECTORY ${ORBILLO_WINDOWS_PREFIX}/share/licenses/ DESTINATION licenses)
install(FILES ${PROJECT_SOURCE_DIR}/assets/windows/licenses/Fluid-R3-soundfont.txt
  DESTINATION licenses)
# MinGW's runtime libraries are Debian's, whose copyright files name their licences: GCC's
# runtime under the GPL 3 with the GCC Runtime Library Exception, winpthreads under the MIT and
# BSD licences.
foreach(package_file
    gcc-mingw-w64-x86-64-posix-runtime:gcc-runtime-copyright.txt
    mingw-w64-x86-64-dev:winpthreads-copyright.txt)
  string(REPLACE : ";" package_file ${package_file})
  list(GET package_file 0 package)
  list(GET package_file 1 name)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "no ${copyright}: is ${package} installed?")
  endif()
  install(FILES ${copyright} DESTINATION licenses/MinGW-w64 RENAME ${name})
endforeach()
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses/MinGW-w64 RENAME GPL-3.txt)

# The installer: the install tree made afresh, its list of files, and makensis. The picture on
# the first and last pages is the game's poster, in the size and format the Modern UI wants.
set(installer_dir ${PROJECT_BINARY_DIR}/installer)
set(ORBILLO_INSTALL_TREE ${installer_dir}/tree)
set(ORBILLO_INSTALLER ${PROJECT_BINARY_DIR}/Orbillo-${PROJECT_VERSION}-setup.exe)
set(side_picture ${ORBILLO_WINDOWS_DIR}/installer-side.bmp)
add_custom_command(OUTPUT ${side_picture}
  COMMAND ${ORBILLO_CONVERT} ${PROJECT_SOURCE_DIR}/assets/pictures/poster.png
          -resize 164x314^ -gravity center -extent 164x314 -background white -flatten
          BMP3:${side_picture}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/poster.png
  VERBATIM)
add_custom_target(orbillo-installer
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORBILLO_INSTALL_TREE}
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${ORBILLO_INSTALL_TREE}
  COMMAND ${CMAKE_COMMAND} -DTREE=${ORBILLO_INSTALL_TREE} -DLISTS=${installer_dir}
          -P ${PROJECT_SOURCE_DIR}/cmake/windows-installer-lists.cmake
  COMMAND ${ORBILLO_MAKENSIS} -V2 -NOCD
          -DVERSION=${PROJECT_VERSION} -DVERSION_QUAD=${ORBILLO_VERSION_QUAD}
          -DPUBLISHER=${ORBILLO_PUBLISHER} -DCOPYRIGHT=${ORBILLO_COPYRIGHT}
          -DTREE=${ORBILLO_INSTALL_TREE} -DLISTS=${installer_dir} -DICON=${ORBILLO_ICO}
          -DSIDE_PICTURE=${side_picture} -DOUTFILE=${ORBILLO_INSTALLER}
          ${PROJECT_SOURCE_DIR}/assets/windows/orbillo.nsi
  DEPENDS ${side_picture} ${ORBILLO_ICO}
  BYPRODUCTS ${ORBILLO_INSTALLER}
  COMMENT "Making ${ORBILLO_INSTALLER}"
  VERBATIM)
add_dependencies(orbillo-installer orbillo orbillo_audio)
# The tests of the program and its installer (tests/windows_installer) know them by these names.
foreach(name ORBILLO_INSTALLER ORBILLO_INSTALL_TREE ORBILLO_PUBLISHER ORBILLO_COPYRIGHT)
  set(${name} ${${name}} PARENT_SCOPE)
endforeach()
