// The ball pictures, each decoded from the program's resources the first time it is drawn and
// kept for the run, and the loading of the other pictures at the screen's density.
#pragma once

#include <QPixmap>
#include <QString>
#include <vector>

namespace orbillo {

// The picture ":/pictures/<name>.png", or its @2x twin when the screen has more than one
// device pixel per pixel, so that it is drawn sharp at the same size.
QPixmap LoadPicture(const QString& name, qreal devicePixelRatio);

class SpritePixmaps {
public:
    explicit SpritePixmaps(qreal devicePixelRatio);

    // The picture of board sprite 100 + 10 * colour + frame or preview sprite
    // 1000 + 111 * colour; never a null picture for those numbers.
    const QPixmap& Sprite(int k) const;
    // How many pictures have been decoded so far.
    int Decoded() const { return decoded_; }

private:
    qreal devicePixelRatio_;
    // A game shows few of the 28 pictures at first, and some of them not for a long while.
    mutable std::vector<QPixmap> table_;
    mutable std::vector<bool> loaded_;
    mutable int decoded_ = 0;
};

}  // namespace orbillo
