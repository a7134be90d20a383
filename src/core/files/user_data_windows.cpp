// The data home of this process on Windows: the user's roaming application data folder, which
// the shell knows (the environment's APPDATA may be missing or stale; the known folder is not).
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "core/files/user_data.h"
#include "core/files/wide_paths.h"

namespace orbillo {

std::string DataHome() {
    PWSTR folder = nullptr;
    std::string home;
    if (SUCCEEDED(
            SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        home = Utf8Path(folder).value_or(std::string());
    }
    // Freed whether or not the call succeeded, as the shell asks.
    CoTaskMemFree(folder);
    return home;
}

}  // namespace orbillo
