// What the careful file layer's shared part (plain_files.cpp) and each system's body
// (plain_files_posix.cpp, plain_files_windows.cpp) give one another: the names of temporaries
// and the one call that keeping aside needs of the system.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace orbillo::plain_files {

inline constexpr std::string_view kTemporaryEnd = ".tmp";
// Filled with letters and digits when the temporary is made.
inline constexpr std::string_view kTemporaryMarks = "XXXXXX";

// "PATH.XXXXXX.tmp": the temporary of a file at path, its marks still to be filled.
std::string TemporaryPattern(std::string_view path);

// Whether a folder's entry is a temporary of the file name: the name, a dot, six letters or
// digits, ".tmp".
bool IsTemporaryOf(std::string_view entry, std::string_view name);

// Gives the entry at path the second name secondName, never writing over anything: file_exists
// when secondName is taken. A hard link where the system makes one, so the entry stays under
// path as well; else the entry moves.
std::error_code GiveSecondName(const std::string& path, const std::string& secondName);

}  // namespace orbillo::plain_files
