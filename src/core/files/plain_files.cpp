// The part of the careful file layer that is the same on every system: the names of temporaries
// and kept copies, and the whole-file writes built on NewFile.
#include "core/files/plain_files.h"

#include <utility>

#include "core/files/plain_files_platform.h"

namespace orbillo {
namespace plain_files {

std::string TemporaryPattern(std::string_view path) {
    std::string pattern(path);
    pattern += '.';
    pattern += kTemporaryMarks;
    pattern += kTemporaryEnd;
    return pattern;
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
    const std::size_t length = name.size() + 1 + kTemporaryMarks.size() + kTemporaryEnd.size();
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

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            Durability durability) {
    NewFile file(path, durability);
    file.Write(bytes);
    return file.Commit();
}

std::error_code KeepAside(const std::string& path, std::string_view label, std::string& keptAs) {
    constexpr int kMostCopies = 1000;
    std::error_code error;
    for (int n = 1; n <= kMostCopies; ++n) {
        std::string candidate = path + "." + std::string(label) + "-" + std::to_string(n);
        error = plain_files::GiveSecondName(path, candidate);
        if (!error) {
            keptAs = std::move(candidate);
            return {};
        }
        if (error != std::errc::file_exists) return error;
    }
    return error;
}

}  // namespace orbillo
