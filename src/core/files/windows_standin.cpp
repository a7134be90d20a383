// STAND-IN, to be dropped at the merge: a plain Windows body of the file layer and the data
// home, only so the window program links until the core's own Windows port lands. Paths are
// UTF-8, as the header says; no link or device checks beyond what the calls give.
#include <io.h>
#include <windows.h>
// The file layer has its own ReplaceFile.
#undef ReplaceFile

#include <cerrno>
#include <string>
#include <utility>

#include "core/files/plain_files.h"
#include "core/files/user_data.h"

namespace orbillo {
namespace {

// New contents are written to a temporary beside the target and moved over its name only at the
// commit, so until then the old file stands as it was. The first failure is held in error_, makes
// the later steps do nothing, and comes back from Commit. An fd_ of -1 means that no temporary is
// open, which lets Discard run after Commit and again from the destructor. Paths stay UTF-8 in the
// members and are widened at each call.
std::wstring Wide(const std::string& path) {
    if (path.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                        nullptr, nullptr);
    return text;
}

// To be asked right after the call that failed, since a later Windows call may overwrite the
// thread's code.
std::error_code Last() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// A failed lookup gives INVALID_FILE_ATTRIBUTES, which has every bit set: callers must compare
// with it before testing a single attribute.
DWORD Attributes(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

// Process 1234 with the counter at 3 gives 12343, filled up to "123430", so "save" becomes
// "save.123430.tmp". The largest number is 999999, so the resize pads but never cuts.
std::string TemporaryName(const std::string& path) {
    static unsigned counter = 0;
    std::string marks = std::to_string(GetCurrentProcessId() % 100000 * 10 + counter++ % 10);
    marks.resize(6, '0');
    return path + "." + marks + ".tmp";
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    const DWORD attributes = Attributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        result.error = std::make_error_code(std::errc::no_such_file_or_directory);
        return result;
    }
    // Told apart here because opening a folder this way would only be answered as a denied access.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.error = std::make_error_code(std::errc::is_a_directory);
        return result;
    }
    // Sharing for reading only keeps writers out while the handle is open, so the size taken next
    // still holds when the bytes are read.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        result.error = Last();
        return result;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    // Checked before the buffer is made, so the bound also limits the memory taken; a file of
    // exactly maxBytes passes.
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        CloseHandle(file);
        result.error = std::make_error_code(std::errc::file_too_large);
        return result;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // An empty file skips the read and succeeds with no bytes.
    if (!bytes.empty() &&
        !ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
        result.error = Last();
    }
    CloseHandle(file);
    if (!result.error) {
        bytes.resize(got);
        result.bytes = std::move(bytes);
    }
    return result;
}

bool LackedResources(const std::error_code&) { return false; }

// The temporary's name is built from path_, as the parameter has been moved from by then; this
// holds only while path_ is declared before temporary_.
NewFile::NewFile(std::string path, Durability durability)
    : path_(std::move(path)), temporary_(TemporaryName(path_)), durability_(durability) {
    if (path_.empty()) {
        error_ = std::make_error_code(std::errc::no_such_file_or_directory);
        return;
    }
    // CREATE_NEW fails on a name already taken instead of emptying that file, and a share mode of
    // 0 keeps others from opening the temporary while it is written.
    HANDLE file = CreateFileW(Wide(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = Last();
        return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
}

NewFile::~NewFile() { Discard(); }

void NewFile::Discard() {
    if (fd_ >= 0) {
        // Closed before the delete, which would fail on a file still open without sharing.
        CloseHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)));
        fd_ = -1;
        DeleteFileW(Wide(temporary_).c_str());
    }
}

void NewFile::Write(std::string_view bytes) {
    // After a failure further writes are skipped, so a caller may write several pieces and look
    // only at what Commit returns.
    if (error_ || fd_ < 0) return;
    DWORD done = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), bytes.data(),
                   static_cast<DWORD>(bytes.size()), &done, nullptr) ||
        done != bytes.size()) {
        error_ = Last();
    }
}

std::error_code NewFile::Commit() {
    if (!error_ && fd_ >= 0) {
        HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
        // Flushed before the move, or a power cut could leave the final name on contents that
        // never reached the disk.
        if (durability_ == Durability::Lasting && !FlushFileBuffers(file)) error_ = Last();
        // The handle shares nothing, so the move below would be refused while it is open.
        CloseHandle(file);
        fd_ = -1;
        if (!error_ && !MoveFileExW(Wide(temporary_).c_str(), Wide(path_).c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error_ = Last();
        }
        // Discard no longer does this, since fd_ is already -1.
        if (error_) DeleteFileW(Wide(temporary_).c_str());
    }
    // Does its work when an earlier error skipped the block above: the temporary is still open
    // then, and is closed and deleted.
    Discard();
    return error_;
}

std::error_code ReplaceFile(const std::string& path, std::string_view bytes,
                            Durability durability) {
    NewFile file(path, durability);
    file.Write(bytes);
    return file.Commit();
}

std::error_code KeepAside(const std::string& path, std::string_view label, std::string& keptAs) {
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = path + "." + std::string(label) + "-" + std::to_string(n);
        // TRUE refuses a name that exists, so no earlier copy is overwritten: with "save.bad-1"
        // there, "save" is kept as "save.bad-2". The original stays in place.
        if (CopyFileW(Wide(path).c_str(), Wide(candidate).c_str(), TRUE)) {
            keptAs = std::move(candidate);
            return {};
        }
        // Only a taken name is worth another number; any other failure would meet the next one
        // too.
        if (GetLastError() != ERROR_FILE_EXISTS) return Last();
    }
    return std::make_error_code(std::errc::file_exists);
}

bool EntryExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CanWriteIn(const std::string& folder, std::string_view name) {
    const std::string probe = TemporaryName(folder + "/" + std::string(name));
    // Writing is tested by really making a file, which the system deletes as its handle closes.
    HANDLE file = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

int RemoveStaleTemporaries(const std::string&, std::initializer_list<std::string_view>) {
    return 0;
}

void IgnoreFileSizeSignal() {}

std::string DataHome(const char*, const char*, const char*) { return {}; }

std::string DataHome() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", buffer, MAX_PATH);
    // Zero means unset or empty. A value too long for the buffer gives the size it would need, so
    // it is refused as well.
    if (n == 0 || n >= MAX_PATH) return {};
    return Narrow(std::wstring(buffer, n));
}

}  // namespace orbillo
