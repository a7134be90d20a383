// The pictures of the main window's start that cost the most to decode, decoded on a
// thread of their own while the window is being built.
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <future>
#include <map>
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

    // Each taken once, and waited for alone: the pictures of the sizes the window's icon lists,
    // for ProgramIcon; the poster for a window of this ratio, as LoadPicture makes it; the
    // balls of the first deal, for SpritePixmaps (none when they could not be read ahead); the
    // icon's large sizes, for HandOverLargeIcon.
    QList<QImage> TakeIconPictures();
    QPixmap TakePoster(qreal devicePixelRatio);
    std::map<int, QImage> TakeDealtBalls();
    LargeIconPictures TakeLargeIcon();

private:
    void Read();

    qreal devicePixelRatio_;
    // In the order they are needed and read: the icon's small sizes at the end of the window's
    // making, the poster by the first layout, the balls by the first deal, the icon's large
    // sizes once the window is drawn.
    std::promise<QList<QImage>> iconRead_;
    std::promise<QImage> posterRead_;
    std::promise<std::map<int, QImage>> ballsRead_;
    std::promise<LargeIconPictures> largeIconRead_;
    std::future<QList<QImage>> icon_ = iconRead_.get_future();
    std::future<QImage> poster_ = posterRead_.get_future();
    std::future<std::map<int, QImage>> balls_ = ballsRead_.get_future();
    std::future<LargeIconPictures> largeIcon_ = largeIconRead_.get_future();
    bool reading_ = false;
    std::thread reader_;
};

}  // namespace orbillo
