// Names are kept in UTF-8 in memory and stored as single bytes of the Cyrillic set
// Windows-1251, the set the name fonts declare.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbillo {

// The characters of a UTF-8 text as Unicode code points; a byte that is not valid UTF-8
// counts as one character U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t codePoint);

// The byte of a character in Windows-1251, or '?' when the set cannot hold it.
unsigned char ToCp1251(char32_t codePoint);
char32_t FromCp1251(unsigned char byte);

}  // namespace orbillo
