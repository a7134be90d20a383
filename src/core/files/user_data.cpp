// The data home by the XDG base directory rules, from what the environment and the user
// database say: the same arithmetic on every system, and tested on each.
#include "core/files/user_data.h"

namespace orbillo {
namespace {

bool Absolute(const char* path) { return path && path[0] == '/'; }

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

}  // namespace orbillo
