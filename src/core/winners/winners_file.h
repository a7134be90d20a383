// The winners file: ten lines of 24 numbers, every character code and score shifted by an
// offset that is drawn anew at each save and stored along, so the file reads as noise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace orbillo {

inline constexpr int kWinnerRows = 10;
inline constexpr int kNamePlaces = 22;
// The best score the list holds: the file stores each score plus an offset of at least 1 in a
// 32-bit field, so a score stops here, and a best score near it lowers the offset.
inline constexpr std::int32_t kHighestScore = 2147483646;
// A list the game writes takes under 3 kB; a file much larger is damage, not a list.
inline constexpr std::size_t kLargestWinnersFile = 64 * 1024;

struct WinnersList {
    std::array<std::string, kWinnerRows> WinnerNames{};
    std::array<std::int32_t, kWinnerRows> WinnerScores{};
};

// The score as the list shows it: two to five digits are filled with '_' to six characters.
std::string PadScore(std::int32_t n);

// The offset K of a save from one uniform draw: r * 1000 + 1, rounded half to even.
std::int32_t WinnersOffset(float r);

// The whole file for the list under offset K (1 to 1001), which the reader always reads back
// to the same list: K is lowered as far as the best score needs to keep every field within 32
// bits, and a score beyond kHighestScore is written as kHighestScore.
std::string EncodeWinners(const WinnersList& list, std::int32_t offset);

// The list a file holds, or nothing when it is short, not made of numbers, or decodes to a
// character outside 0..255 or a negative score. A score above kHighestScore reads as it.
std::optional<WinnersList> DecodeWinners(std::string_view bytes);

// Reads the regular file at path, at most kLargestWinnersFile bytes of it; nothing when it is
// missing, not a regular file (a link, a pipe, a device), too large, unreadable or damaged.
std::optional<WinnersList> LoadWinnersFile(const std::string& path);

// What start-up found under the list's name.
struct WinnersRead {
    // The list, when the file was read whole and holds one.
    std::optional<WinnersList> list;
    // Something stood there that gave no list: damaged, no plain file, or not read at all (held
    // by another program, no descriptor or memory to read it with, no permission). The list the
    // run shows in its place is not that one, so a save must not simply replace it.
    bool unread = false;
};

// The list at path as start-up reads it: as LoadWinnersFile does, but patiently
// (ReadRegularFilePatiently), so that a file held for a moment is still read.
WinnersRead ReadWinnersFile(const std::string& path);

// What the run found at start-up under the name it saves to.
enum class FoundAtStart {
    // The list it read, or nothing at all.
    ListOrNothing,
    // An entry it could not read (WinnersRead::unread).
    Unread,
};

// How a save ended.
struct WinnersSave {
    // Empty when the file was written.
    std::error_code error;
    // Where the entry that stood under the name was kept, when it could not be read as a list;
    // empty when there was nothing to keep.
    std::string keptAs;

    explicit operator bool() const { return !error; }
};

// Replaces the file at path whole through a temporary file beside it. Whatever stands under the
// name and is not a list that can be read is first kept beside it as "Winn.unreadable-N", so a
// list that only this program could not read is never lost; one that cannot be read now for want
// of descriptors or memory (tried patiently) fails the save instead. After a start-up that found
// an entry it could not read, whatever stands there is kept aside, list or not: the run's list
// was never its successor. On failure the old file stays as it was.
WinnersSave SaveWinnersFile(const std::string& path, const WinnersList& list, std::int32_t offset,
                            FoundAtStart found = FoundAtStart::ListOrNothing);

}  // namespace orbillo
