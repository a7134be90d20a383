// Little- and big-endian byte appenders shared by the RIFF and MIDI writers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orbillo::sound_gen {

using Bytes = std::vector<std::uint8_t>;

// Appends the characters alone, with no length or terminator, so a four-character tag takes
// exactly four bytes.
inline void PutTag(Bytes& out, std::string_view tag) {
    for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Low byte first: 0x1234 goes out as 34 12.
inline void PutLe16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutLe32(Bytes& out, std::uint32_t v) {
    // The cast keeps just the low eight bits of each shifted value, so no mask is needed.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void PutBe16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

inline void PutBe32(Bytes& out, std::uint32_t v) {
    // Starts at the top byte, so 6 becomes 00 00 00 06.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace orbillo::sound_gen
