// How the careful file layer's POSIX body finds the held folders (held_folder.h): a path whose
// folder is held is reached through the folder's descriptor, any other by its name.
#pragma once

#include <string>

namespace orbillo::held_folders {

struct Place {
    // The held folder's descriptor, or AT_FDCWD.
    int folder;
    // The file's name in it, or the whole path.
    std::string name;
};

// Where the file at path is reached: through the descriptor of its folder when that is held.
Place PlaceOf(const std::string& path);

// The descriptor the folder at path is held by, or -1 when it is not held.
int DescriptorOf(const std::string& path);

// A new descriptor of the folder at path, through its held descriptor when it is held; -1 (and
// errno) when it cannot be opened.
int OpenFolder(const std::string& path);

}  // namespace orbillo::held_folders
