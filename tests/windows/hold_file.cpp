// Holds a file open without sharing it, as a scanner, a backup or a cloud client does, until it
// is told to let go. Another program that opens the file meanwhile meets a sharing violation.
//   hold_file.exe FILE HELD LET_GO
// makes the file HELD once FILE is held, then waits until a file LET_GO exists, lets go and ends
// with 0; 1 when FILE cannot be opened, 2 when told nothing within ten minutes. Plain Windows
// calls, linked statically, so it runs with no library beside it.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace {

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 4) return 1;
    const HANDLE held = CreateFileW(args[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 1;
    const HANDLE told = CreateFileW(args[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (told == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(told);
    for (int waited = 0; !Exists(args[3]); waited += 50) {
        if (waited >= 600000) return 2;
        Sleep(50);
    }
    CloseHandle(held);
    return 0;
}
