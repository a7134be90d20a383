// On Windows a folder cannot be renamed while a program runs from it or holds a file in it open,
// so its name keeps naming it for the run: nothing is held.
#include <utility>

#include "core/files/held_folder.h"

namespace orbillo {

HeldFolder::HeldFolder(std::string path) : path_(std::move(path)) {}

HeldFolder::~HeldFolder() = default;

}  // namespace orbillo
