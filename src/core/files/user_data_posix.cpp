// The data home of this process on POSIX: its environment and its user's entry in the user
// database, by the XDG base directory rules.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/files/user_data.h"

namespace orbillo {
namespace {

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

std::string DataHome() {
    const char* home = std::getenv("HOME");
    // Asked only when the environment gives no home, as the rules say.
    const bool absoluteHome = home && home[0] == '/';
    const std::string database = absoluteHome ? std::string() : DatabaseHome();
    return DataHome(std::getenv("XDG_DATA_HOME"), home, database.c_str());
}

}  // namespace orbillo
