// The forced end's system calls on Windows: plain Win32 calls on wide paths in fixed buffers,
// since the forced end runs on the end watch's thread while the main thread may hold any lock
// of the C and C++ libraries.
#include <windows.h>

#include <cstring>
#include <string>

#include "app/shell/folder_lock_name_windows.h"
#include "app/shell/forced_end_system.h"

namespace orbillo::forced_end_system {
namespace {

// Wide paths take at most one unit per byte of their UTF-8.
constexpr int kWideUnits = static_cast<int>(kPathBytes);
wchar_t gLockName[64];
wchar_t gWide[2][kWideUnits];

// The path as the wide calls take it, in one of two fixed buffers; false when it does not fit
// or is no UTF-8.
bool Widen(const char* path, int buffer) {
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, gWide[buffer], kWideUnits);
    return units > 0;
}

}  // namespace

void PrepareLockTest(const char* lockFolder) {
    gLockName[0] = L'\0';
    if (!*lockFolder) return;
    unsigned long error = 0;
    const int units = MultiByteToWideChar(CP_UTF8, 0, lockFolder, -1, nullptr, 0);
    if (units <= 0) return;
    std::wstring folder(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, lockFolder, -1, folder.data(), units);
    folder.resize(static_cast<std::size_t>(units - 1));
    const std::wstring name = FolderLockName(folder, error);
    if (name.size() < sizeof gLockName / sizeof gLockName[0]) {
        std::memcpy(gLockName, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    }
}

// Windows has no limit on handles that a run could meet halfway: nothing is kept aside.
void KeepDescriptorSpare() {}
void UseDescriptorSpare() {}

void TemporaryMarks(char marks[6]) {
    constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned long id = GetCurrentProcessId();
    for (int i = 5; i >= 0; --i) {
        marks[i] = kDigits[id % 36];
        id /= 36;
    }
}

// The folder's lock is free when this run can make its object now; it then keeps it until the
// process is gone.
bool LockFree() {
    if (!gLockName[0]) return false;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, gLockName);
    return mutex && GetLastError() != ERROR_ALREADY_EXISTS;
}

void Pause() { Sleep(50); }

void Say(const char* text) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(err, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

void Remove(const char* path) {
    if (Widen(path, 0)) DeleteFileW(gWide[0]);
}

void RemoveFolder(const char* path) {
    if (Widen(path, 0)) RemoveDirectoryW(gWide[0]);
}

// As the careful file layer writes: a new file beside the name, on the disk before it is moved
// over it, so that a cut leaves the old list whole.
bool Save(const char* temporary, const char* path, const char* bytes, std::size_t size) {
    if (!Widen(temporary, 0) || !Widen(path, 1)) return false;
    // A temporary of this name can only be left by an earlier forced end of the same process
    // id; the lock says no other run writes here.
    DeleteFileW(gWide[0]);
    HANDLE file = CreateFileW(gWide[0], GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::size_t done = 0;
    while (done < size) {
        DWORD n = 0;
        if (!WriteFile(file, bytes + done, static_cast<DWORD>(size - done), &n, nullptr) || !n) {
            break;
        }
        done += n;
    }
    bool saved = done == size && FlushFileBuffers(file);
    saved = CloseHandle(file) && saved;
    saved = saved &&
            MoveFileExW(gWide[0], gWide[1], MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!saved) DeleteFileW(gWide[0]);
    return saved;
}

// At once, with nothing of the libraries' own ends: the main thread is stuck in one of them.
void Leave(int status) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));
}

}  // namespace orbillo::forced_end_system
