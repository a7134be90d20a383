// UTF-8 paths to and from the UTF-16 of Windows calls, by the system's own conversions.
#include <windows.h>

#include <climits>

#include "core/files/wide_paths.h"

namespace orbillo {

// Both conversions ask the system twice: first for the length the result will have, then to fill a
// string of exactly that length. The flags make a malformed sequence fail the call instead of
// being swapped for a replacement character, so a bad name never turns quietly into another one.
std::optional<std::wstring> WidePath(std::string_view utf8) {
    if (utf8.find('\0') != std::string_view::npos || utf8.size() > INT_MAX) return std::nullopt;
    // The system call takes a length of zero as an error, so without this an empty path would be
    // told as malformed.
    if (utf8.empty()) return std::wstring();
    const int length = static_cast<int>(utf8.size());
    const int needed =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (needed <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                            needed) != needed) {
        return std::nullopt;
    }
    return wide;
}

std::optional<std::string> Utf8Path(std::wstring_view wide) {
    if (wide.size() > INT_MAX) return std::nullopt;
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    // Counted from an explicit length, so no terminator is included: the single unit U+00E9 needs
    // 2 bytes.
    const int needed = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length,
                                           nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::nullopt;
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, utf8.data(), needed,
                            nullptr, nullptr) != needed) {
        return std::nullopt;
    }
    return utf8;
}

}  // namespace orbillo
