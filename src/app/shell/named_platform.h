// The window-system platform the player named for Qt, read as Qt reads it, before the
// application object exists.
#pragma once

namespace orbillo {

// The platform the player named: the value of the last -platform or --platform argument
// followed by one, else a non-empty QT_QPA_PLATFORM (passed in, null when unset); null when none
// was named.
const char* NamedPlatform(const char* platformVariable, int argc, const char* const argv[]);

// Whether the player named a platform at all.
bool PlatformNamed(const char* platformVariable, int argc, const char* const argv[]);

}  // namespace orbillo
