// The game program: one main window, whose closing ends the run.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "app/shell/display_guard.h"
#include "app/shell/display_loss.h"
#include "app/shell/form_main.h"
#include "app/shell/platform_choice.h"
#include "app/shell/termination_signals.h"
#include "app/sound/module_audio.h"
#include "core/files/plain_files.h"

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

int main(int argc, char* argv[]) {
    KeepStandardDescriptorsTaken();
    // Before anything else: a request to end waits for the run to be able to end in order, for
    // a few seconds at most, and a write beyond the file-size limit fails as a write.
    orbillo::TakeTerminationSignals();
    orbillo::IgnoreFileSizeSignal();
    if (!SomeDisplayMayWork(argc, argv)) {
        std::fputs("orbillo: no display found (is DISPLAY set?)\n", stderr);
        return 1;
    }
    orbillo::ChoosePlatform(argc, argv);
    std::optional<orbillo::DisplayGuard> displayGuard(std::in_place, argc, argv);
    QApplication app(argc, argv);
    displayGuard.reset();
    // The window is named by the desktop entry's id, so a desktop matches it to the entry and
    // its icon: X11's class is the application's name, Wayland's app id the desktop file's.
    // The game's folders keep their own name, orbillo (FormMain).
    QApplication::setApplicationName(QStringLiteral("io.orbillo.Orbillo"));
    QApplication::setDesktopFileName(QStringLiteral("io.orbillo.Orbillo"));
    // The window hides itself before its end has run (a congratulation may still show), so
    // the run ends when the window says so, not when the last window disappears.
    QApplication::setQuitOnLastWindowClosed(false);

    // The sound outlives the window, which plays through it until its very end.
    orbillo::ModuleAudio audio;
    orbillo::FormMainSetup setup;
    setup.sound = &audio.Effects();
    setup.audio = &audio;
    orbillo::FormMain form(setup);
    QObject::connect(&form, &orbillo::FormMain::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Asked to end by the system (kill, Ctrl+C, a closed terminal): end as a session end
    // does, with the list saved and the made files removed, never refused.
    orbillo::TerminationSignals termination;
    QObject::connect(&termination, &orbillo::TerminationSignals::requested, &form,
                     &orbillo::FormMain::endSession);
    // The display gone: Qt ends the process at once; the run ends first, as a close does.
    orbillo::DisplayLossWatch displayLoss([&form] { form.EndAtOnce(); });
    // A second run of the program ends as soon as its notice is clicked away, touching
    // nothing of the first.
    if (!form.Load()) return 0;
    return app.exec();
}
