// Reading, writing, keeping aside and tidying the game's own files on POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/files/plain_files.h"
#include "core/files/plain_files_platform.h"

namespace orbillo {
namespace {

using plain_files::IsTemporaryOf;
using plain_files::kTemporaryEnd;
using plain_files::TemporaryPattern;

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Refused(std::errc why) { return std::make_error_code(why); }

// Why an entry that is not a regular file is not read.
std::error_code NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return Refused(std::errc::is_a_directory);
    if (S_ISLNK(mode)) return Refused(std::errc::too_many_symbolic_link_levels);
    return Refused(std::errc::invalid_argument);
}

// The process's file-creation mask, read without setting it: umask() sets as it reads, and
// the sound library's thread may be making files meanwhile. Read with plain calls, which need
// nothing but the one descriptor they may not get.
mode_t CreationMask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 022;
    char status[4096];
    const ssize_t got = ::read(fd, status, sizeof status - 1);
    ::close(fd);
    if (got <= 0) return 022;
    status[got] = '\0';
    const char* line = std::strstr(status, "\nUmask:");
    if (!line) return 022;
    return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8) & 0777);
}

// mkostemps fills the marks with letters and digits.
int MakeTemporary(std::string& pattern) {
    return mkostemps(pattern.data(), static_cast<int>(kTemporaryEnd.size()), O_CLOEXEC);
}

// NewFile keeps its descriptor in a field wide enough for a Windows handle.
int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // Looked at before it is opened: opening a device may already do something.
    struct stat entry {};
    if (lstat(path.c_str(), &entry) != 0) {
        result.error = LastError();
        return result;
    }
    if (!S_ISREG(entry.st_mode)) {
        result.error = NotRegular(entry.st_mode);
        return result;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    if (handle_ < 0) {
        error_ = LastError();
        return;
    }
    // The mode a file made by open() would have had; mkstemps makes it private.
    if (fchmod(Descriptor(handle_), 0666 & ~CreationMask()) != 0) error_ = LastError();
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
    if (handle_ >= 0) {
        close(Descriptor(handle_));
        handle_ = -1;
        unlink(temporary_.c_str());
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
        if (!error_ && std::rename(temporary_.c_str(), path_.c_str()) != 0) error_ = LastError();
        if (error_) unlink(temporary_.c_str());
    }
    Discard();
    return error_;
}

namespace plain_files {

std::error_code GiveSecondName(const std::string& path, const std::string& secondName) {
    // A hard link keeps the entry under both names until the new file takes the old name; where
    // links cannot be made the entry moves, but never over another.
    if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, secondName.c_str(), 0) == 0 ||
        renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, secondName.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    return LastError();
}

}  // namespace plain_files

bool EntryExists(const std::string& path) {
    struct stat entry {};
    return lstat(path.c_str(), &entry) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat entry {};
    return lstat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

bool CanWriteIn(const std::string& folder, std::string_view name) {
    std::string probe = TemporaryPattern(folder + "/" + std::string(name));
    const int fd = MakeTemporary(probe);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string_view>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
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
