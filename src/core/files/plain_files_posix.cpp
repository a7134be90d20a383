// Reading, writing, keeping aside and tidying the game's own files on POSIX calls. A file in a
// held folder is reached through the folder's descriptor, with the *at calls; any other by name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <utility>

#include "core/files/held_folder_posix.h"
#include "core/files/plain_files.h"
#include "core/files/plain_files_platform.h"

namespace orbillo {
namespace {

using held_folders::Place;
using held_folders::PlaceOf;
using plain_files::IsTemporaryOf;
using plain_files::kTemporaryEnd;
using plain_files::kTemporaryMarks;
using plain_files::TemporaryPattern;

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Refused(std::errc why) { return std::make_error_code(why); }

// Why an entry that is not a regular file is not read.
std::error_code NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return Refused(std::errc::is_a_directory);
    if (S_ISLNK(mode)) return Refused(std::errc::too_many_symbolic_link_levels);
    return Refused(std::errc::invalid_argument);
}

// Marks for a temporary's name, different at each call and in each process: made here, since
// mkostemps takes a path and never a folder's descriptor. The first is a capital, so that they
// never meet the forced end's, made of small letters and digits.
void FillMarks(std::string& pattern) {
    static std::atomic<std::uint64_t> calls{0};
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // splitmix64 of the process and the call: neighbouring calls give unlike names.
    std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) + calls.fetch_add(1);
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    const std::size_t first = pattern.size() - kTemporaryEnd.size() - kTemporaryMarks.size();
    pattern[first] = kDigits[36 + x % 26];
    x /= 26;
    for (std::size_t i = first + 1; i < first + kTemporaryMarks.size(); ++i) {
        pattern[i] = kDigits[x % 62];
        x /= 62;
    }
}

// Makes a new file under pattern, its marks filled, and opens it for writing, with the mode
// (after the creation mask) of any file the program makes: never an entry that stands there.
int MakeTemporary(std::string& pattern) {
    constexpr int kTries = 100;
    for (int i = 0; i < kTries; ++i) {
        FillMarks(pattern);
        const Place place = PlaceOf(pattern);
        const int fd = ::openat(place.folder, place.name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR)) return fd;
    }
    return -1;
}

int Unlink(const std::string& path) {
    const Place place = PlaceOf(path);
    return ::unlinkat(place.folder, place.name.c_str(), 0);
}

int StatOf(const std::string& path, struct stat& entry) {
    const Place place = PlaceOf(path);
    return ::fstatat(place.folder, place.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW);
}

// NewFile keeps its descriptor in a field wide enough for a Windows handle.
int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Looked at before it is opened: opening a device may already do something.
    struct stat entry {};
    if (StatOf(path, entry) != 0) {
        result.error = LastError();
        return result;
    }
    if (!S_ISREG(entry.st_mode)) {
        result.error = NotRegular(entry.st_mode);
        return result;
    }
    const Place place = PlaceOf(path);
    const int fd = openat(place.folder, place.name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = LastError();
        return result;
    }
    // Something else may have taken the name since it was looked at.
    struct stat opened {};
    if (fstat(fd, &opened) != 0) {
        result.error = LastError();
    } else if (!S_ISREG(opened.st_mode)) {
        result.error = NotRegular(opened.st_mode);
    } else if (static_cast<std::size_t>(opened.st_size) > maxBytes) {
        result.error = Refused(std::errc::file_too_large);
    }
    // A file may still grow while it is read; one byte more than the bound tells.
    std::string bytes(result.error ? 0 : maxBytes + 1, '\0');
    std::size_t done = 0;
    while (!result.error && done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result.error = LastError();
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    if (!result.error && done > maxBytes) result.error = Refused(std::errc::file_too_large);
    if (!result.error) {
        bytes.resize(done);
        result.bytes = std::move(bytes);
    }
    return result;
}

bool LackedResources(const std::error_code& error) {
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return false;
    switch (error.value()) {
        case EMFILE:
        case ENFILE:
        case ENOMEM:
        case ENOBUFS:
        case EAGAIN:
        case EINTR:
            return true;
        default:
            return false;
    }
}

NewFile::NewFile(std::string path, Durability durability)
    : path_(std::move(path)), temporary_(TemporaryPattern(path_)), durability_(durability) {
    if (path_.empty()) {
        error_ = Refused(std::errc::no_such_file_or_directory);
        return;
    }
    handle_ = MakeTemporary(temporary_);
    if (handle_ < 0) error_ = LastError();
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
    if (handle_ >= 0) {
        close(Descriptor(handle_));
        handle_ = -1;
        Unlink(temporary_);
    }
}

void NewFile::Write(std::string_view bytes) {
    std::size_t done = 0;
    while (!error_ && done < bytes.size()) {
        const ssize_t n = write(Descriptor(handle_), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = LastError();
        } else if (n == 0) {
            error_ = Refused(std::errc::io_error);
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
}

std::error_code NewFile::Commit() {
    if (!error_ && durability_ == Durability::Lasting && fsync(Descriptor(handle_)) != 0)
        error_ = LastError();
    if (!error_) {
        const int fd = Descriptor(std::exchange(handle_, -1));
        if (close(fd) != 0) error_ = LastError();
        const Place from = PlaceOf(temporary_);
        const Place to = PlaceOf(path_);
        if (!error_ && renameat(from.folder, from.name.c_str(), to.folder, to.name.c_str()) != 0)
            error_ = LastError();
        if (error_) Unlink(temporary_);
    }
    Discard();
    return error_;
}

namespace plain_files {

std::error_code GiveSecondName(const std::string& path, const std::string& secondName) {
    // A hard link keeps the entry under both names until the new file takes the old name; where
    // links cannot be made the entry moves, but never over another.
    const Place from = PlaceOf(path);
    const Place to = PlaceOf(secondName);
    if (linkat(from.folder, from.name.c_str(), to.folder, to.name.c_str(), 0) == 0 ||
        renameat2(from.folder, from.name.c_str(), to.folder, to.name.c_str(), RENAME_NOREPLACE) ==
            0) {
        return {};
    }
    return LastError();
}

}  // namespace plain_files

bool EntryExists(const std::string& path) {
    struct stat entry {};
    return StatOf(path, entry) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat entry {};
    return StatOf(path, entry) == 0 && S_ISDIR(entry.st_mode);
}

std::error_code RemoveFile(const std::string& path) {
    return Unlink(path) == 0 ? std::error_code() : LastError();
}

bool CanWriteIn(const std::string& folder, std::string_view name) {
    std::string probe = TemporaryPattern(folder + "/" + std::string(name));
    const int fd = MakeTemporary(probe);
    if (fd < 0) return false;
    close(fd);
    Unlink(probe);
    return true;
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string_view>& names) {
    const int fd = held_folders::OpenFolder(folder);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        bool ours = false;
        for (const std::string_view name : names) ours = ours || IsTemporaryOf(entryName, name);
        if (!ours) continue;
        // Only a file of ours: a folder or a link of that name is somebody else's.
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace orbillo
