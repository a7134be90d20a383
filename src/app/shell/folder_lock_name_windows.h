// The name of the kernel object that stands for a folder's lock on Windows, made from the
// folder's identity, so that every way of reaching the folder meets the same object.
#pragma once

#include <string>

namespace orbillo {

// The name for the folder at path; empty when the folder cannot be opened or asked, with
// error set to the system's code.
std::wstring FolderLockName(const std::wstring& folder, unsigned long& error);

}  // namespace orbillo
