// Windows names the program's file in UTF-16, which Qt takes whole.
#include <QCoreApplication>

#include "app/shell/program_folder.h"

namespace orbillo {

QString ProgramFolderPath() { return QCoreApplication::applicationDirPath(); }

}  // namespace orbillo
