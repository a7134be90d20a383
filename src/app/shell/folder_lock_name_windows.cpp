// A folder is known by its volume's serial number and its file index, which another spelling,
// a junction, a mapped drive or a short name all lead to alike. The object lives in Global\, so
// that runs in other sessions (another user switched to, a remote desktop) meet it too.
#include "app/shell/folder_lock_name_windows.h"

#include <windows.h>

#include <cwchar>

namespace orbillo {

std::wstring FolderLockName(const std::wstring& folder, unsigned long& error) {
    error = 0;
    // No access beyond the attributes, and every share mode: looking at the folder keeps no
    // other program from using it, renaming or removing it.
    HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    if (!known) error = GetLastError();
    CloseHandle(handle);
    if (!known) return {};
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_DIRECTORY;
        return {};
    }
    wchar_t name[64];
    std::swprintf(name, sizeof name / sizeof name[0], L"Global\\orbillo-folder-%08lx-%08lx%08lx",
                  info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    return name;
}

}  // namespace orbillo
