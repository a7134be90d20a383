// The game program: one main window, whose closing ends the run.
#include <QApplication>
#include <optional>

#include "app/shell/display_guard.h"
#include "app/shell/display_loss.h"
#include "app/shell/form_main.h"
#include "app/shell/process_start.h"
#include "app/shell/screen_check.h"
#include "app/shell/termination_signals.h"
#include "app/sound/module_audio.h"

int main(int argc, char* argv[]) {
    if (!orbillo::PrepareProcess(argc, argv)) return 1;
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
    // A screen the windows cannot be drawn on is told before anything is made or read.
    if (!orbillo::CheckScreen()) return 1;

    // The sound outlives the window, which plays through it until its very end.
    orbillo::ModuleAudio audio;
    orbillo::FormMainSetup setup;
    setup.sound = &audio.Effects();
    setup.audio = &audio;
    orbillo::FormMain form(setup);
    QObject::connect(&form, &orbillo::FormMain::ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Asked to end by the system (on Linux kill, Ctrl+C, a closed terminal; on Windows the end
    // of the session, since the windowed program has no console): end as a session end does,
    // with the list saved and the made files removed, never refused.
    orbillo::TerminationSignals termination;
    QObject::connect(&termination, &orbillo::TerminationSignals::requested, &form,
                     &orbillo::FormMain::endSession);
    // The display gone: Qt ends the process at once; the run ends first, as a close does.
    orbillo::DisplayLossWatch displayLoss([&form] { form.EndAtOnce(); });
    // A second run of the program ends as soon as its notice is clicked away, touching
    // nothing of the first.
    if (!form.Load()) return 0;
    const int status = app.exec();
    // The run is over, saved and cleaned up; the sound's thread and device go with the
    // destructors, and a sound that never comes back must not keep the process for ever.
    orbillo::EndWithinGrace(status);
    return status;
}
