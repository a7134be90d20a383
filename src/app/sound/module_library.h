// Opening the sound module's file and finding its entry: the system's loader, one file per
// platform.
#pragma once

#include <string>

namespace orbillo::module_library {

// The library at path (UTF-8), loaded with the libraries it links; null when it does not load.
void* Open(const std::string& file);
// The address of the function of this name in it, or null.
void* Entry(void* library, const char* name);
void Close(void* library);

}  // namespace orbillo::module_library
