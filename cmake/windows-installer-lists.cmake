# Writes the two halves of the installer's file list from the install tree TREE into the folder
# LISTS: install.nsh puts every file in its folder, uninstall.nsh removes each of them by name and
# then each folder, the deepest first, if it is empty. One list for both, so that the
# uninstaller removes exactly what the installer installed and never a folder wholesale.
#   cmake -DTREE=DIR -DLISTS=DIR -P windows-installer-lists.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${TREE}" "${TREE}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "nothing installed in ${TREE}")
endif()

set(install "")
set(uninstall "")
set(folders "")
set(current "")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE / \\ windows_file "${file}")
  string(REPLACE / \\ windows_folder "${folder}")
  if(NOT folder STREQUAL current OR install STREQUAL "")
    string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    set(current "${folder}")
  endif()
  string(APPEND install "File \"${TREE}/${file}\"\n")
  string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
  # Every folder on the way, so that one holding only folders goes too.
  while(folder)
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# A folder sorts before what it holds, so the reverse order takes the inner ones first.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  string(REPLACE / \\ windows_folder "${folder}")
  string(APPEND uninstall "RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

file(WRITE "${LISTS}/install.nsh" "${install}")
file(WRITE "${LISTS}/uninstall.nsh" "${uninstall}")
