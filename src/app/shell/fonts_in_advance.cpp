// Reading the system's fonts into Qt's database took 3.7 ms of the 19 from the program's start
// to its window drawn, on the window's thread, while nothing else went on. The actions, the
// menus, the controls, the window system's window and the run's files need no font, and the
// window makes them all before it asks for one. Qt makes the database once under its own lock,
// on whichever thread asks first, and every font on any thread waits until it is complete.
// Not on Windows: MinGW's thread-local storage is freed before its destructors run when a
// thread ends (see PicturesInAdvance), and the font code of Qt's Windows platform is not known
// to leave none behind.
#include "app/shell/fonts_in_advance.h"

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

namespace orbillo {

FontsInAdvance::FontsInAdvance() {
#ifndef Q_OS_WIN
    try {
        maker_ = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first font makes the database, as it always did.
    }
#endif
}

FontsInAdvance::~FontsInAdvance() {
    if (maker_.joinable()) maker_.join();
}

}  // namespace orbillo
