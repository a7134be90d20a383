// Encoding, decoding, reading and writing of the winners file.
#include "core/winners/winners_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <vector>

#include "core/winners/cp1251.h"

namespace orbillo {
namespace {

constexpr int kFieldsPerLine = kNamePlaces + 2;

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
    std::string out;
    for (int i = 0; i < kWinnerRows; ++i) {
        const std::vector<char32_t> name = DecodeUtf8(list.WinnerNames[i]);
        for (int p = 0; p < kNamePlaces; ++p) {
            const int code = p < static_cast<int>(name.size()) ? ToCp1251(name[p]) : 0;
            out += std::to_string(code + offset);
            out += ',';
        }
        out += std::to_string(std::int64_t{list.WinnerScores[i]} + offset);
        out += ',';
        out += std::to_string(2 * std::int64_t{offset});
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
        list.WinnerScores[i] = static_cast<std::int32_t>(score);
    }
    return list;
}

std::optional<WinnersList> LoadWinnersFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // A real winners file is a few kilobytes; a huge file is damage, not a list.
    constexpr std::streamsize kMaxBytes = 1 << 20;
    std::string bytes(static_cast<std::size_t>(kMaxBytes), '\0');
    in.read(bytes.data(), kMaxBytes);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return DecodeWinners(bytes);
}

bool SaveWinnersFile(const std::string& path, const WinnersList& list, std::int32_t offset) {
    if (path.empty()) return false;
    const std::string bytes = EncodeWinners(list, offset);
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; the list is not secret, so keep the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace orbillo
