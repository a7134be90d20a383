// Reading the platform's name from the environment's value and the arguments.
#include "app/shell/named_platform.h"

#include <cstring>

namespace orbillo {

const char* NamedPlatform(const char* platformVariable, int argc, const char* const argv[]) {
    const char* named = platformVariable && *platformVariable ? platformVariable : nullptr;
    // Qt reads "-platform NAME" and "--platform NAME"; a last argument without its value
    // names nothing.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            named = argv[i + 1];
        }
    }
    return named;
}

bool PlatformNamed(const char* platformVariable, int argc, const char* const argv[]) {
    return NamedPlatform(platformVariable, argc, argv) != nullptr;
}

}  // namespace orbillo
