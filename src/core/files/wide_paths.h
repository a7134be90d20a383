// The program's paths, UTF-8 everywhere, as the UTF-16 that Windows calls take, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbillo {

// Nothing when the bytes are not UTF-8, or hold a NUL: such a path names no file, and cut at the
// NUL it would name another.
std::optional<std::wstring> WidePath(std::string_view utf8);

// Nothing when the text is not UTF-16 (a lone surrogate, which a Windows name may hold).
std::optional<std::string> Utf8Path(std::wstring_view wide);

}  // namespace orbillo
