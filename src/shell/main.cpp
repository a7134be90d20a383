// The game program: one main window, whose closing ends the run.
#include <QApplication>

#include "shell/form_main.h"
#include "sound/audio_sdl.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbillo"));
    QApplication::setDesktopFileName(QStringLiteral("orbillo"));
    // The window hides itself before its end has run (a congratulation may still show), so
    // the run ends when the window says so, not when the last window disappears.
    QApplication::setQuitOnLastWindowClosed(false);

    // The sound outlives the window, which plays through it until its very end.
    orbillo::AudioSdl audio;
    orbillo::FormMainSetup setup;
    setup.sound = &audio.Effects();
    setup.audio = &audio;
    orbillo::FormMain form(setup);
    QObject::connect(&form, &orbillo::FormMain::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A second run of the program ends as soon as its notice is clicked away, touching
    // nothing of the first.
    if (!form.Load()) return 0;
    return app.exec();
}
