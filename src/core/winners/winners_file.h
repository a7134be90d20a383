// The winners file: ten lines of 24 numbers, every character code and score shifted by an
// offset that is drawn anew at each save and stored along, so the file reads as noise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbillo {

inline constexpr int kWinnerRows = 10;
inline constexpr int kNamePlaces = 22;

struct WinnersList {
    std::array<std::string, kWinnerRows> WinnerNames{};
    std::array<std::int32_t, kWinnerRows> WinnerScores{};
};

// The score as the list shows it: two to five digits are filled with '_' to six characters.
std::string PadScore(std::int32_t n);

// The offset K of a save from one uniform draw: r * 1000 + 1, rounded half to even.
std::int32_t WinnersOffset(float r);

// The whole file for the list under offset K.
std::string EncodeWinners(const WinnersList& list, std::int32_t offset);

// The list a file holds, or nothing when it is short, not made of numbers, or decodes to a
// character outside 0..255 or a negative score.
std::optional<WinnersList> DecodeWinners(std::string_view bytes);

// Reads the file at path; nothing when it is missing, unreadable or damaged.
std::optional<WinnersList> LoadWinnersFile(const std::string& path);

// Replaces the file at path whole through a temporary file beside it; on failure the old
// file stays as it was and the result is false.
bool SaveWinnersFile(const std::string& path, const WinnersList& list, std::int32_t offset);

}  // namespace orbillo
