// Where the user's own data goes: by the XDG base directory rules on POSIX, in the roaming
// application data folder on Windows.
#pragma once

#include <string>

namespace orbillo {

// The data home: $XDG_DATA_HOME when it is an absolute path (a relative one is ignored, as the
// rules say), else .local/share in the home folder. The home is $HOME when that is an absolute
// path, else the one the user database gives (a service started without HOME still has its
// user's home); empty when neither names one, or only the root of the file system, and nothing
// is to be written then.
std::string DataHome(const char* xdgDataHome, const char* home, const char* databaseHome);

// The data home of this process: on POSIX its environment and its user's entry in the user
// database, by the rules above; on Windows the user's roaming application data folder
// (FOLDERID_RoamingAppData), in UTF-8, where a program keeps what follows its user from machine
// to machine. Empty when there is none.
std::string DataHome();

}  // namespace orbillo
