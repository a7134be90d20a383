// The ball pictures, loaded once from the program's resources into a table indexed by sprite
// number, and the loading of the other pictures at the screen's density.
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

private:
    std::vector<QPixmap> table_;
};

}  // namespace orbillo
