# The Windows side of orbillo.exe: a program of the GUI subsystem, which opens no console window,
# with its icon, its version and its manifest as resources. Included by src/app/CMakeLists.txt.
find_program(ORBILLO_ICOTOOL icotool REQUIRED)
find_program(ORBILLO_CONVERT convert REQUIRED)

# What Explorer's properties, the installer and the list of installed programs say of the game,
# each from the one place that holds it: the version from the project, the copyright line and
# its holder from the licence.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ORBILLO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [-0-9, ]+ " "" ORBILLO_PUBLISHER "${ORBILLO_COPYRIGHT}")
set(ORBILLO_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE . , ORBILLO_VERSION_COMMAS ${ORBILLO_VERSION_QUAD})

set(ORBILLO_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(pictures ${PROJECT_SOURCE_DIR}/assets/pictures)
set(ORBILLO_ICO ${ORBILLO_WINDOWS_DIR}/orbillo.ico)
set(ORBILLO_MANIFEST ${ORBILLO_WINDOWS_DIR}/orbillo.manifest)
# The sizes Windows draws a program's icon at, from the pictures of the game's icon. 16 and 24
# pixels have none of their own: each is the average of every four by four pixels of the
# picture four times as large, which keeps the drawing's lines as the generator drew them. PNG
# stays PNG only at 256, where Windows expects it; without the time chunks ImageMagick writes,
# the icon has the same bytes in every build.
add_custom_command(OUTPUT ${ORBILLO_ICO}
  COMMAND ${ORBILLO_CONVERT} ${pictures}/icon_64.png -filter box -resize 16x16
          -define png:exclude-chunks=date,time ${ORBILLO_WINDOWS_DIR}/icon_16.png
  COMMAND ${ORBILLO_CONVERT} ${pictures}/icon_48@2x.png -filter box -resize 24x24
          -define png:exclude-chunks=date,time ${ORBILLO_WINDOWS_DIR}/icon_24.png
  COMMAND ${ORBILLO_ICOTOOL} --create --output=${ORBILLO_ICO}
          ${ORBILLO_WINDOWS_DIR}/icon_16.png ${ORBILLO_WINDOWS_DIR}/icon_24.png
          ${pictures}/icon_32.png ${pictures}/icon_48.png ${pictures}/icon_64.png
          --raw=${pictures}/icon_256.png
  DEPENDS ${pictures}/icon_64.png ${pictures}/icon_48@2x.png ${pictures}/icon_32.png
          ${pictures}/icon_48.png ${pictures}/icon_256.png
  VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/assets/windows/orbillo.manifest.in ${ORBILLO_MANIFEST} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/windows/orbillo.rc.in
  ${ORBILLO_WINDOWS_DIR}/orbillo.rc @ONLY)
# windres reads the files the script names without telling the build of them.
set_source_files_properties(${ORBILLO_WINDOWS_DIR}/orbillo.rc PROPERTIES
  OBJECT_DEPENDS "${ORBILLO_ICO};${ORBILLO_MANIFEST}")
target_sources(orbillo PRIVATE ${ORBILLO_WINDOWS_DIR}/orbillo.rc)

# Started from Explorer or the Start menu, a console program opens a console window beside the
# game. Qt's entry point library, which Qt Core links into every WIN32_EXECUTABLE, gives such a
# program the main() it has. orbillo-sim stays a console program: it is used from one.
set_target_properties(orbillo PROPERTIES WIN32_EXECUTABLE ON)

# The linker stamps each Windows file with the time it was linked; without the stamp a build
# gives the same bytes each time, as the Debian package does.
target_link_options(orbillo PRIVATE -Wl,--no-insert-timestamp)
target_link_options(orbillo_audio PRIVATE -Wl,--no-insert-timestamp)
