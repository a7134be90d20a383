// The pictures of the main window's start that cost the most to decode, decoded on a
// thread of their own while the window is being built.
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <thread>

#include "app/shell/large_icon.h"

namespace orbillo {

class PicturesInAdvance {
public:
    // Starts the decoding for a screen of this ratio, on a thread of its own when one can be
    // had.
    explicit PicturesInAdvance(qreal devicePixelRatio);
    ~PicturesInAdvance();
    PicturesInAdvance(const PicturesInAdvance&) = delete;
    PicturesInAdvance& operator=(const PicturesInAdvance&) = delete;

    // Each waited for, and taken once. The poster for a window of this ratio, as LoadPicture
    // makes it; the pictures of the sizes the window's icon lists, for ProgramIcon; its large
    // sizes, for HandOverLargeIcon.
    QPixmap TakePoster(qreal devicePixelRatio);
    QList<QImage> TakeIconPictures();
    LargeIconPictures TakeLargeIcon();

private:
    void Read();
    // Until the pictures have been read.
    void Wait();

    qreal devicePixelRatio_;
    QImage poster_;
    QList<QImage> icon_;
    LargeIconPictures largeIcon_;
    // Set by the reader, read once it has been joined.
    bool read_ = false;
    std::thread reader_;
};

}  // namespace orbillo
