// The poster's decoding was a seventh of the instructions from the program's start to its window
// drawn, the icon's small sizes a fortieth, the eight balls of the first deal a forty-fifth (0.3
// ms, before the window showed); beside the menus, the fonts and the layout they cost no time.
// The deal's colours are drawn only later, so every colour is read: 14 small pictures. The icon's
// large sizes, as many instructions as all of that again, come last: they are handed over once the
// window is drawn. A plain thread, not a QThread or Qt's pool: those start an event loop each,
// whose wake-up takes a descriptor that a cramped run may not have. The reader makes the same
// pixels as LoadPicture's, and neither the opaque poster nor the straight-alpha icon needs a
// conversion, which Qt could hand to its pool.
#include "app/shell/pictures_in_advance.h"

#include <QImageReader>
#include <QString>
#include <system_error>
#include <utility>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/program_icon.h"

namespace orbillo {
namespace {

const QString kPoster = QStringLiteral("poster");

}  // namespace

PicturesInAdvance::PicturesInAdvance(qreal devicePixelRatio) : devicePixelRatio_(devicePixelRatio) {
#ifdef Q_OS_WIN
    // Under MinGW a thread's end frees its thread_local storage before it runs the variables'
    // destructors. The first look for the image plugins matches the names in their folder with
    // a regular expression, which leaves Qt Core's thread_local JIT stack to the looking thread:
    // on the reader's thread, the stack's destructor now and then read freed memory and crashed.
    QImageReader::supportedImageFormats();
#endif
    try {
        reader_ = std::thread([this] { Read(); });
        reading_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: each is decoded when it is taken, as they once were.
    }
}

PicturesInAdvance::~PicturesInAdvance() {
    if (reader_.joinable()) reader_.join();
}

// Each is handed over as soon as it is read, so that each taker waits for its own pictures alone,
// not for those read after them.
void PicturesInAdvance::Read() {
    iconRead_.set_value(ReadListedIconPictures());
    posterRead_.set_value(QImageReader(PictureFile(kPoster, devicePixelRatio_), "png").read());
    ballsRead_.set_value(ReadDealtBalls(devicePixelRatio_));
    largeIconRead_.set_value(ReadLargeIcon());
}

QPixmap PicturesInAdvance::TakePoster(qreal devicePixelRatio) {
    QImage poster = reading_ && poster_.valid() ? poster_.get() : QImage();
    // Read for another screen, or not at all: read again, as it always was.
    if (poster.isNull() || (devicePixelRatio > 1.0) != (devicePixelRatio_ > 1.0)) {
        return LoadPicture(kPoster, devicePixelRatio);
    }
    return QPixmap::fromImage(std::move(poster));
}

QList<QImage> PicturesInAdvance::TakeIconPictures() {
    if (reading_ && icon_.valid()) return icon_.get();
    return ReadListedIconPictures();
}

// Read for the ratio the sprites were made for too. Nothing when there was no reader: the sprites
// then read each picture as it is first drawn.
std::map<int, QImage> PicturesInAdvance::TakeDealtBalls() {
    if (reading_ && balls_.valid()) return balls_.get();
    return {};
}

LargeIconPictures PicturesInAdvance::TakeLargeIcon() {
    if (reading_ && largeIcon_.valid()) return largeIcon_.get();
    return ReadLargeIcon();
}

}  // namespace orbillo
