#include "core/files/user_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orbillo {
namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The home folder the user database holds for this process's user, or nothing.
std::string DatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0) size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
        return {};
    }
    return found->pw_dir ? found->pw_dir : "";
}

}  // namespace

std::string DataHome(const char* xdgDataHome, const char* home, const char* databaseHome) {
    if (Absolute(xdgDataHome)) return xdgDataHome;
    const char* chosen = Absolute(home) ? home : databaseHome;
    if (!Absolute(chosen)) return {};
    std::string base = chosen;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The root of the file system is nobody's home to fill with dot-folders.
    if (base.empty()) return {};
    return base + "/.local/share";
}

std::string DataHome() {
    const char* home = std::getenv("HOME");
    // Asked only when the environment gives no home, as the rules say.
    const std::string database = Absolute(home) ? std::string() : DatabaseHome();
    return DataHome(std::getenv("XDG_DATA_HOME"), home, database.c_str());
}

}  // namespace orbillo
