// The folder the program file lies in, where a build keeps its list and finds its sound module:
// the system's own word, one file per platform.
#pragma once

#include <QString>

namespace orbillo {

// Absolute, and never empty where the system tells the program's file at all; empty (nothing
// is beside the program) where it does not. Never the working folder.
QString ProgramFolderPath();

}  // namespace orbillo
