// The program's file as the kernel names it, in bytes: Qt's applicationDirPath() gives up on a
// folder whose name is not UTF-8 and answers an empty path, which every later path would make
// the working folder. A name that a QString cannot hold is reached through a descriptor of the
// folder, kept for the run and named by the kernel's /proc/self/fd, in plain ASCII: the run then
// finds its module and keeps its list beside the program as in any other folder.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include "app/shell/program_folder.h"

namespace orbillo {

QString ProgramFolderPath() {
    QByteArray file(4096, '\0');
    for (;;) {
        const ssize_t size = ::readlink("/proc/self/exe", file.data(), file.size());
        if (size < 0) return QCoreApplication::applicationDirPath();
        if (size < file.size()) {
            file.truncate(size);
            break;
        }
        file.resize(file.size() * 2);
    }
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0) return QCoreApplication::applicationDirPath();
    // The root folder keeps its slash.
    const QByteArray folder = slash == 0 ? QByteArray("/") : file.left(slash);
    const QString name = QFile::decodeName(folder);
    if (QFile::encodeName(name) == folder) return name;
    // Opened once, whoever asks how often: the folder it names is the one the program was
    // started from, whatever takes its name later.
    static const int held = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not to be opened: the decoded name names no folder, so nothing is kept beside the program.
    if (held < 0) return name;
    return QStringLiteral("/proc/self/fd/%1").arg(held);
}

}  // namespace orbillo
