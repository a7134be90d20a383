// Reading, writing, keeping aside and tidying the game's own files on Windows calls, on wide
// paths: the promises of plain_files.h kept with what Windows has in place of lstat, O_NOFOLLOW,
// mkstemps and rename.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/files/plain_files.h"
#include "core/files/plain_files_platform.h"
#include "core/files/wide_paths.h"

namespace orbillo {
namespace {

using plain_files::IsTemporaryOf;
using plain_files::kTemporaryEnd;
using plain_files::kTemporaryMarks;
using plain_files::TemporaryPattern;

std::error_code Refused(std::errc why) { return std::make_error_code(why); }

// The reasons the rest of the program tells apart (a missing file, a name taken, no room, too
// many handles) are the portable ones it compares with std::errc, as on POSIX; any other keeps
// Windows' own code, so the player reads Windows' own words for it.
std::error_code WindowsError(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return Refused(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
            return Refused(std::errc::permission_denied);
        case ERROR_WRITE_PROTECT:
            return Refused(std::errc::read_only_file_system);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return Refused(std::errc::file_exists);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Refused(std::errc::no_space_on_device);
        case ERROR_TOO_MANY_OPEN_FILES:
            return Refused(std::errc::too_many_files_open);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return Refused(std::errc::not_enough_memory);
        case ERROR_FILENAME_EXCED_RANGE:
            return Refused(std::errc::filename_too_long);
        default:
            return {static_cast<int>(code), std::system_category()};
    }
}

std::error_code LastError() { return WindowsError(GetLastError()); }

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

// Whether the path names a device and no file, so that it is not even opened: opening a device
// may already do something (a serial line raises its signals, the console waits for a key). The
// DOS device names stand in every folder and with any extension ("nul.txt" is the null device
// too); the device and NT namespaces ("\\.\", "\\?\", "\??\") the game never writes itself.
bool NamesADevice(std::wstring_view path) {
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
        (path[2] == L'.' || path[2] == L'?') && IsSeparator(path[3])) {
        return true;
    }
    if (path.starts_with(L"\\??\\")) return true;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) start = i + 1;
    }
    if (start == 0 && path.size() >= 2 && path[1] == L':') start = 2;
    std::wstring base(path.substr(start, path.substr(start).find_first_of(L".:")));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (wchar_t& c : base) c = Upper(c);
    for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (base == device) return true;
    }
    if (base.size() != 4 || (!base.starts_with(L"COM") && !base.starts_with(L"LPT"))) return false;
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits one to three.
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
           digit == L'\u00B3';
}

// The wide form of a path the game may open, or nothing for a name that is no file's.
std::optional<std::wstring> FilePath(const std::string& path) {
    std::optional<std::wstring> wide = WidePath(path);
    if (wide && (wide->empty() || NamesADevice(*wide))) return std::nullopt;
    return wide;
}

// Why an entry with these attributes is not read. A reparse point is a symbolic link or a
// junction (or a file another program stands in for): never read through.
std::error_code NotRegular(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        return Refused(std::errc::too_many_symbolic_link_levels);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Refused(std::errc::is_a_directory);
    if (attributes & FILE_ATTRIBUTE_DEVICE) return Refused(std::errc::invalid_argument);
    return {};
}

// The names of temporaries this process has tried, counted across threads: the sound thread
// writes its files while the game may save.
std::atomic<std::uint32_t> temporariesTried{0};

// Makes the new file pattern names ("NAME.XXXXXX.tmp"), its marks filled in, or fails. The marks
// come from the process id and a count, not chance: nobody has to guess them, since CREATE_NEW
// opens nothing that is there already (a file, a link, a stale temporary), and a name that is
// taken only moves on to the next.
HANDLE MakeTemporary(std::string& pattern, std::error_code& error) {
    constexpr std::string_view kMarkCharacters =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr int kTries = 100;
    const std::size_t marks = pattern.size() - kTemporaryEnd.size() - kTemporaryMarks.size();
    std::optional<std::wstring> wide = FilePath(pattern);
    if (!wide) {
        error = Refused(std::errc::invalid_argument);
        return INVALID_HANDLE_VALUE;
    }
    const std::size_t wideMarks = wide->size() - kTemporaryEnd.size() - kTemporaryMarks.size();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Spread over the names, so that the next count is not the next name a stale file holds.
        std::uint64_t value = ((std::uint64_t{GetCurrentProcessId()} << 32) | temporariesTried++) *
                              0x9E3779B97F4A7C15ull;
        for (std::size_t i = 0; i < kTemporaryMarks.size(); ++i) {
            const char mark = kMarkCharacters[value % kMarkCharacters.size()];
            value /= kMarkCharacters.size();
            pattern[marks + i] = mark;
            (*wide)[wideMarks + i] = static_cast<wchar_t>(mark);
        }
        const HANDLE file = CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = LastError();
        if (error != std::errc::file_exists) return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    const std::optional<std::wstring> wide = FilePath(path);
    if (!wide) {
        result.error = Refused(std::errc::invalid_argument);
        return result;
    }
    // Looked at before it is opened, as lstat does: the attributes of a link are its own.
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        result.error = LastError();
        return result;
    }
    if (const std::error_code why = NotRegular(attributes)) {
        result.error = why;
        return result;
    }
    // The link itself is opened, never what it points to; and should the name reach a pipe
    // after all, its server may not act as this user.
    const HANDLE file =
        CreateFileW(wide->c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN |
                        SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = LastError();
        return result;
    }
    // Something else may have taken the name since it was looked at.
    BY_HANDLE_FILE_INFORMATION opened{};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        result.error = Refused(std::errc::invalid_argument);
    } else if (!GetFileInformationByHandle(file, &opened)) {
        result.error = LastError();
    } else if (const std::error_code why = NotRegular(opened.dwFileAttributes)) {
        result.error = why;
    } else if (((std::uint64_t{opened.nFileSizeHigh} << 32) | opened.nFileSizeLow) > maxBytes) {
        result.error = Refused(std::errc::file_too_large);
    }
    // A file may still grow while it is read; one byte more than the bound tells.
    std::string bytes(result.error ? 0 : maxBytes + 1, '\0');
    std::size_t done = 0;
    while (!result.error && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, chunk, &got, nullptr)) {
            result.error = LastError();
        }
        if (got == 0) break;
        done += got;
    }
    CloseHandle(file);
    if (!result.error && done > maxBytes) result.error = Refused(std::errc::file_too_large);
    if (!result.error) {
        bytes.resize(done);
        result.bytes = std::move(bytes);
    }
    return result;
}

bool LackedResources(const std::error_code& error) {
    if (error.category() == std::generic_category()) {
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
    if (error.category() != std::system_category()) return false;
    switch (static_cast<DWORD>(error.value())) {
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_NO_SYSTEM_RESOURCES:
        case ERROR_NONPAGED_SYSTEM_RESOURCES:
        case ERROR_PAGED_SYSTEM_RESOURCES:
        case ERROR_WORKING_SET_QUOTA:
        case ERROR_PAGEFILE_QUOTA:
        case ERROR_COMMITMENT_LIMIT:
        // Another program holds the file without sharing it (a scanner, a backup, an editor):
        // that says nothing of the file either, and it lets go again.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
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
    // A device's name stays one with any extension: its temporary would be the device as well.
    if (!FilePath(path_)) {
        error_ = Refused(std::errc::invalid_argument);
        return;
    }
    // The file takes the permissions its folder hands down, as any file made there would.
    const HANDLE file = MakeTemporary(temporary_, error_);
    if (file != INVALID_HANDLE_VALUE) handle_ = reinterpret_cast<std::intptr_t>(file);
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
    if (handle_ != -1) {
        CloseHandle(AsHandle(std::exchange(handle_, -1)));
        DeleteFileW(WidePath(temporary_).value_or(std::wstring()).c_str());
    }
}

void NewFile::Write(std::string_view bytes) {
    std::size_t done = 0;
    while (!error_ && done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(AsHandle(handle_), bytes.data() + done, chunk, &written, nullptr)) {
            error_ = LastError();
        } else if (written == 0) {
            error_ = Refused(std::errc::io_error);
        } else {
            done += written;
        }
    }
}

std::error_code NewFile::Commit() {
    if (!error_ && durability_ == Durability::Lasting && !FlushFileBuffers(AsHandle(handle_))) {
        error_ = LastError();
    }
    if (!error_) {
        const std::wstring temporary = WidePath(temporary_).value_or(std::wstring());
        if (!CloseHandle(AsHandle(std::exchange(handle_, -1)))) error_ = LastError();
        // A link under the name is replaced as an entry, never followed; a folder is not
        // replaced at all, which Windows tells as a denied access: the player is told that a
        // folder stands there instead.
        if (!error_ && !MoveFileExW(temporary.c_str(), WidePath(path_)->c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error_ = LastError();
            if (error_ == std::errc::permission_denied && IsFolder(path_)) {
                error_ = Refused(std::errc::is_a_directory);
            }
        }
        if (error_) DeleteFileW(temporary.c_str());
    }
    Discard();
    return error_;
}

namespace plain_files {

std::error_code GiveSecondName(const std::string& path, const std::string& secondName) {
    const std::optional<std::wstring> from = FilePath(path);
    const std::optional<std::wstring> to = FilePath(secondName);
    if (!from || !to) return Refused(std::errc::invalid_argument);
    // The hard link is made of the entry itself, a link included; a move without
    // MOVEFILE_REPLACE_EXISTING never takes a name that stands.
    if (CreateHardLinkW(to->c_str(), from->c_str(), nullptr) ||
        MoveFileExW(from->c_str(), to->c_str(), 0)) {
        return {};
    }
    return LastError();
}

}  // namespace plain_files

bool EntryExists(const std::string& path) {
    const std::optional<std::wstring> wide = WidePath(path);
    return wide && !wide->empty() && GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::string& path) {
    const std::optional<std::wstring> wide = WidePath(path);
    if (!wide || wide->empty()) return false;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::error_code RemoveFile(const std::string& path) {
    const std::optional<std::wstring> wide = FilePath(path);
    if (!wide) return Refused(std::errc::invalid_argument);
    return DeleteFileW(wide->c_str()) ? std::error_code() : LastError();
}

bool CanWriteIn(const std::string& folder, std::string_view name) {
    std::string probe = TemporaryPattern(folder + "/" + std::string(name));
    std::error_code error;
    const HANDLE file = MakeTemporary(probe, error);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    DeleteFileW(WidePath(probe)->c_str());
    return true;
}

int RemoveStaleTemporaries(const std::string& folder, const std::vector<std::string_view>& names) {
    const std::optional<std::wstring> wide = WidePath(folder);
    if (!wide || wide->empty()) return 0;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileExW((*wide + L"\\*").c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int removed = 0;
    do {
        const std::optional<std::string> entryName = Utf8Path(entry.cFileName);
        bool ours = false;
        for (const std::string_view name : names) {
            ours = ours || (entryName && IsTemporaryOf(*entryName, name));
        }
        // Only a file of ours: a folder or a link of that name is somebody else's.
        if (!ours ||
            (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
            continue;
        }
        if (DeleteFileW((*wide + L"\\" + entry.cFileName).c_str())) ++removed;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return removed;
}

// Windows has no signal for a write beyond a size limit: such a write (a disk quota, a full
// disk) already fails as a write, with ERROR_DISK_FULL.
void IgnoreFileSizeSignal() {}

}  // namespace orbillo
