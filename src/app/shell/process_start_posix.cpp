// Before Qt starts on X11 or Wayland: the standard descriptors held, the requests to end, the
// file-size limit and the broken pipe taken, a display looked for, and the window system chosen.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/shell/forced_end.h"
#include "app/shell/platform_choice.h"
#include "app/shell/process_start.h"
#include "app/shell/termination_signals.h"
#include "core/files/plain_files.h"

namespace orbillo {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a platform named and without an X or Wayland display, Qt's default platform aborts
// with a page of advice; a player is better served by one line and a plain failure.
bool SomeDisplayMayWork(int argc, char* argv[]) {
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

// A descriptor among 0 to 2 that whoever started the program left closed would go to the next
// file a library opens (the X connection, once), and the warnings meant for standard error
// would be written into it. Each such one is held by /dev/null instead.
void KeepStandardDescriptorsTaken() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null < 0 || null == fd) continue;
        dup2(null, fd);
        close(null);
    }
}

}  // namespace

bool PrepareProcess(int argc, char* argv[]) {
    KeepStandardDescriptorsTaken();
    // The lowest descriptor after those: one the forced end can still use under any limit a
    // run may be given later.
    ForcedEnd::KeepDescriptorSpare();
    // Before anything else: a request to end waits for the run to be able to end in order, for
    // a few seconds at most, and a write beyond the file-size limit fails as a write.
    TakeTerminationSignals();
    IgnoreFileSizeSignal();
    // Standard output and error may be a pipe whose reader has gone (`orbillo | head -c0`, a
    // terminal's pager that was quit): a warning of Qt's written there must fail as a write,
    // not end the run before its list is saved.
    std::signal(SIGPIPE, SIG_IGN);
    if (!SomeDisplayMayWork(argc, argv)) {
        std::fputs("orbillo: no display found (is DISPLAY set?)\n", stderr);
        return false;
    }
    ChoosePlatform(argc, argv);
    return true;
}

}  // namespace orbillo
