// The game program: one main window, whose closing ends the run.
#include <QApplication>

#include "shell/form_main.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbillo"));
    QApplication::setDesktopFileName(QStringLiteral("orbillo"));
    // The window hides itself before its end has run (a congratulation may still show), so
    // the run ends when the window says so, not when the last window disappears.
    QApplication::setQuitOnLastWindowClosed(false);

    orbillo::FormMain form;
    QObject::connect(&form, &orbillo::FormMain::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form.Load();
    return app.exec();
}
