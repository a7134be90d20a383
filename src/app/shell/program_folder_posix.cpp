// The program's file as the kernel names it, in bytes: Qt's applicationDirPath() gives up on a
// folder whose name is not UTF-8 and answers an empty path, which every later path would make
// the working folder. Such a name is decoded as Qt decodes file names, so it names no folder
// the game finds, and the run keeps nothing beside the program.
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
    return QFile::decodeName(slash == 0 ? QByteArray("/") : file.left(slash));
}

}  // namespace orbillo
