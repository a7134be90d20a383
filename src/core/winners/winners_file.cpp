// Encoding, decoding, reading and writing of the winners file.
#include "core/winners/winners_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/files/plain_files.h"
#include "core/winners/cp1251.h"

namespace orbillo {
namespace {

constexpr int kFieldsPerLine = kNamePlaces + 2;
constexpr std::int32_t kLargestOffset = 1001;

// Half to even, as the file's reader has always rounded.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// The numbers of the file in order: a comma or a line end ends a number. Anything that is
// not a whole 32-bit number makes the file unreadable.
std::optional<std::vector<std::int32_t>> ReadNumbers(std::string_view bytes, std::size_t wanted) {
    std::vector<std::int32_t> numbers;
    std::size_t i = 0;
    const auto skipBlanks = [&](bool lineEnds) {
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' ||
                                    (lineEnds && (bytes[i] == '\r' || bytes[i] == '\n')))) {
            ++i;
        }
    };
    while (numbers.size() < wanted) {
        skipBlanks(true);
        if (i >= bytes.size()) return std::nullopt;
        bool negative = false;
        if (bytes[i] == '-' || bytes[i] == '+') negative = bytes[i++] == '-';
        const std::size_t digitsStart = i;
        std::int64_t value = 0;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
            value = value * 10 + (bytes[i++] - '0');
            if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
                return std::nullopt;
            }
        }
        if (i == digitsStart) return std::nullopt;
        if (negative) value = -value;
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        numbers.push_back(static_cast<std::int32_t>(value));
        skipBlanks(false);
        if (i < bytes.size()) {
            if (bytes[i] == ',') {
                ++i;
            } else if (bytes[i] != '\r' && bytes[i] != '\n') {
                return std::nullopt;
            }
        }
    }
    return numbers;
}

}  // namespace

std::string PadScore(std::int32_t n) {
    const std::string t = std::to_string(n);
    if (t.size() >= 2 && t.size() <= 5) return std::string(6 - t.size(), '_') + t;
    return t;
}

std::int32_t WinnersOffset(float r) {
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(r) * 1000.0 + 1.0));
}

std::string EncodeWinners(const WinnersList& list, std::int32_t offset) {
    std::array<std::int32_t, kWinnerRows> scores{};
    for (int i = 0; i < kWinnerRows; ++i) {
        scores[i] = std::clamp(list.WinnerScores[i], std::int32_t{0}, kHighestScore);
    }
    const std::int32_t best = *std::max_element(scores.begin(), scores.end());
    offset = std::clamp(offset, std::int32_t{1},
                        std::min(kLargestOffset, std::numeric_limits<std::int32_t>::max() - best));
    std::string out;
    for (int i = 0; i < kWinnerRows; ++i) {
        const std::vector<char32_t> name = DecodeUtf8(list.WinnerNames[i]);
        for (int p = 0; p < kNamePlaces; ++p) {
            const int code = p < static_cast<int>(name.size()) ? ToCp1251(name[p]) : 0;
            out += std::to_string(code + offset);
            out += ',';
        }
        out += std::to_string(scores[i] + offset);
        out += ',';
        out += std::to_string(2 * offset);
        out += "\r\n";
    }
    return out;
}

std::optional<WinnersList> DecodeWinners(std::string_view bytes) {
    const auto numbers = ReadNumbers(bytes, std::size_t{kWinnerRows} * kFieldsPerLine);
    if (!numbers) return std::nullopt;
    WinnersList list;
    for (int i = 0; i < kWinnerRows; ++i) {
        const std::int32_t* f = numbers->data() + i * kFieldsPerLine;
        const double half = f[kFieldsPerLine - 1] / 2.0;
        std::string name;
        for (int p = 0; p < kNamePlaces; ++p) {
            const double code = RoundHalfEven(f[p] - half);
            if (code == 0) break;
            if (code < 0 || code > 255) return std::nullopt;
            name += EncodeUtf8(FromCp1251(static_cast<unsigned char>(code)));
        }
        const double score = RoundHalfEven(f[kNamePlaces] - half);
        if (score < 0 || score > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        list.WinnerNames[i] = std::move(name);
        list.WinnerScores[i] = static_cast<std::int32_t>(std::min<double>(score, kHighestScore));
    }
    return list;
}

std::optional<WinnersList> LoadWinnersFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const FileRead file = ReadRegularFile(path, kLargestWinnersFile);
    if (file.error) return std::nullopt;
    return DecodeWinners(file.bytes);
}

WinnersRead ReadWinnersFile(const std::string& path) {
    WinnersRead read;
    if (path.empty()) return read;
    const FileRead file = ReadRegularFilePatiently(path, kLargestWinnersFile);
    if (!file.error) read.list = DecodeWinners(file.bytes);
    read.unread = !read.list && !file.Missing();
    return read;
}

WinnersSave SaveWinnersFile(const std::string& path, const WinnersList& list, std::int32_t offset,
                            FoundAtStart found) {
    WinnersSave save;
    // What stands under the name is read before the new file is made, so that a save that can
    // open one file at a time (a run whose descriptors are nearly all taken) needs no second.
    std::optional<FileRead> old;
    if (EntryExists(path) && !IsFolder(path)) {
        old = ReadRegularFilePatiently(path, kLargestWinnersFile);
    }
    NewFile file(path, Durability::Lasting);
    file.Write(EncodeWinners(list, offset));
    save.error = file.Error();
    // The list this run started from may have come from a file it could not read; the player
    // may still want that one, so it is kept, whatever it has become since. A folder under the
    // name is not replaced at all. A list that cannot be read now only for want of descriptors
    // or memory, or held by another program, may be a good one: nothing tells, so it stays as it
    // is, and the save has failed.
    if (!save.error && EntryExists(path) && !IsFolder(path)) {
        // Come since it was looked for: looked at now.
        if (!old) old = ReadRegularFilePatiently(path, kLargestWinnersFile);
        if (old->error && LackedResources(old->error)) {
            save.error = old->error;
        } else if (found == FoundAtStart::Unread || old->error || !DecodeWinners(old->bytes)) {
            save.error = KeepAside(path, "unreadable", save.keptAs);
        }
    }
    if (!save.error) save.error = file.Commit();
    return save;
}

}  // namespace orbillo
