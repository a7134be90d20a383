// The part of the careful file layer that is the same on every system: the names of temporaries
// and kept copies, and the whole-file writes built on NewFile.
#include "core/files/plain_files.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "core/files/plain_files_platform.h"

namespace orbillo {
namespace plain_files {

// The marks stand at a fixed distance from the end, so the code that fills them finds them by
// counting back, whatever dots the path holds. IsTemporaryOf must accept just this shape.
std::string TemporaryPattern(std::string_view path) {
    std::string pattern(path);
    pattern += '.';
    pattern += kTemporaryMarks;
    pattern += kTemporaryEnd;
    return pattern;
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    const std::size_t length = name.size() + 1 + kTemporaryMarks.size() + kTemporaryEnd.size();
    // The length is compared first, which keeps the index of the dot inside the entry. For a name
    // of 5 characters only entries of 5 + 1 + 6 + 4 = 16 go on.
    if (entry.size() != length || entry.substr(0, name.size()) != name ||
        entry[name.size()] != '.' || !entry.ends_with(kTemporaryEnd)) {
        return false;
    }
    for (const char c : entry.substr(name.size() + 1, kTemporaryMarks.size())) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

}  // namespace plain_files

void SleepFor(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }

FileRead ReadRegularFilePatiently(const std::string& path, std::size_t maxBytes, ReadPause pause) {
    // Short at first, so that a file held for an instant costs an instant.
    constexpr std::chrono::milliseconds kFirstPause{10};
    constexpr std::chrono::milliseconds kLongestPause{250};
    FileRead read = ReadRegularFile(path, maxBytes);
    std::chrono::milliseconds waited{0};
    std::chrono::milliseconds next = kFirstPause;
    // With no success the pauses run 10, 20, 40, 80, 160, four times 250, then 190 ms: 1500 in
    // all, and eleven reads at most. Only pauses count, not the time the reads take.
    while (read.error && LackedResources(read.error) && waited < kReadPatience) {
        const std::chrono::milliseconds wait = std::min(next, kReadPatience - waited);
        pause(wait);
        waited += wait;
        next = std::min(next * 2, kLongestPause);
        read = ReadRegularFile(path, maxBytes);
    }
    return read;
}

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            Durability durability) {
    NewFile file(path, durability);
    // A failure here needs no check: the file keeps it, and Commit then returns it without
    // renaming.
    file.Write(bytes);
    return file.Commit();
}

std::error_code KeepAside(const std::string& path, std::string_view label, std::string& keptAs) {
    constexpr int kMostCopies = 1000;
    std::error_code error;
    for (int n = 1; n <= kMostCopies; ++n) {
        std::string candidate = path + "." + std::string(label) + "-" + std::to_string(n);
        // The name is claimed in one step, not looked for first, so a copy made meanwhile by
        // another program is not overwritten.
        error = plain_files::GiveSecondName(path, candidate);
        if (!error) {
            keptAs = std::move(candidate);
            return {};
        }
        if (error != std::errc::file_exists) return error;
    }
    // Reached when all 1000 names are taken: file_exists is returned and keptAs stays as it was.
    return error;
}

}  // namespace orbillo
