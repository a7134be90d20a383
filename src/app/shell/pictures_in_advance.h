// The pictures of the main window's start that cost the most to decode, decoded on a
// thread of their own while the window is being built.
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <future>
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

    // Each taken once, and waited for alone: the poster for a window of this ratio, as
    // LoadPicture makes it; the pictures of the sizes the window's icon lists, for ProgramIcon;
    // its large sizes, for HandOverLargeIcon.
    QPixmap TakePoster(qreal devicePixelRatio);
    QList<QImage> TakeIconPictures();
    LargeIconPictures TakeLargeIcon();

private:
    void Read();

    qreal devicePixelRatio_;
    // In the order they are needed and read: the poster by the first layout, the icon's small
    // sizes at the end of the window's making, its large ones once it is drawn.
    std::promise<QImage> posterRead_;
    std::promise<QList<QImage>> iconRead_;
    std::promise<LargeIconPictures> largeIconRead_;
    std::future<QImage> poster_ = posterRead_.get_future();
    std::future<QList<QImage>> icon_ = iconRead_.get_future();
    std::future<LargeIconPictures> largeIcon_ = largeIconRead_.get_future();
    bool reading_ = false;
    std::thread reader_;
};

}  // namespace orbillo
