// The ball pictures, each decoded from the program's resources the first time it is drawn and
// kept for the run, and the loading of the other pictures at the screen's density.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <map>
#include <vector>

namespace orbillo {

// The picture ":/pictures/<name>.png", or its @2x twin when the screen has more than one
// device pixel per pixel, so that it is drawn sharp at the same size.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio);

// The file LoadPicture reads first for this ratio.
QString PictureFile(const QString& name, qreal devicePixelRatio);

// The pictures of the balls the first deal may show, every colour at rest and previewed, read
// from the files LoadPicture reads, by sprite number; on any thread. A picture that cannot be
// read is left out.
std::map<int, QImage> ReadDealtBalls(qreal devicePixelRatio);

class SpritePixmaps {
public:
    explicit SpritePixmaps(qreal devicePixelRatio);

    // The picture of board sprite 100 + 10 * colour + frame or preview sprite
    // 1000 + 111 * colour; never a null picture for those numbers.
    const QPixmap& Sprite(int k) const;
    // Pictures already read (ReadDealtBalls), each made a sprite when first asked for.
    void TakeRead(std::map<int, QImage> pictures);
    // How many sprites have been made so far.
    int Made() const { return made_; }

private:
    qreal devicePixelRatio_;
    // A game shows few of the 28 pictures at first, and some of them not for a long while.
    mutable std::vector<QPixmap> table_;
    mutable std::vector<bool> loaded_;
    mutable std::map<int, QImage> read_;
    mutable int made_ = 0;
};

}  // namespace orbillo
