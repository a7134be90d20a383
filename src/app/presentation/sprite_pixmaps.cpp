// Loading of the ball sprites, each when first asked for, and of the pictures of the main
// window.
#include "app/presentation/sprite_pixmaps.h"

#include <QFile>
#include <QPainter>
#include <utility>

#include "app/presentation/qt_color.h"
#include "core/presentation/sprites.h"

namespace orbillo {
namespace {

constexpr int kBoardSpriteSide = 36;
constexpr int kPreviewSpriteSide = 24;

// A picture missing from the resources still shows a ball of its colour, so that no square
// that holds a ball ever looks empty to the player.
QPixmap PlainBall(int k, qreal devicePixelRatio) {
    const int side = IsPreviewSprite(k) ? kPreviewSpriteSide : kBoardSpriteSide;
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(ToQColor(kFaceColor));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(kBallColors[SpriteColor(k)]));
    p.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    return pixmap;
}

}  // namespace

QString PictureFile(const QString& name, qreal devicePixelRatio) {
    const QString base = QStringLiteral(":/pictures/") + name;
    if (devicePixelRatio > 1.0 && QFile::exists(base + QStringLiteral("@2x.png"))) {
        return base + QStringLiteral("@2x.png");
    }
    return base + QStringLiteral(".png");
}

QPixmap LoadPicture(const QString& name, qreal devicePixelRatio) {
    // The reader gives an @2x file a device pixel ratio of 2 by its name.
    const QString file = PictureFile(name, devicePixelRatio);
    QPixmap picture(file);
    // An @2x file that cannot be read leaves its 1x twin.
    const QString plain = PictureFile(name, 1.0);
    if (picture.isNull() && file != plain) picture = QPixmap(plain);
    return picture;
}

// Short of the pixmap, which only the window's thread makes; a picture left out here is
// loaded as LoadPicture loads it when first drawn.
std::map<int, QImage> ReadDealtBalls(qreal devicePixelRatio) {
    std::map<int, QImage> pictures;
    for (int color = 0; color < kColorCount; ++color) {
        for (const int k : {BoardSprite(color, 0), PreviewSprite(color)}) {
            QImage picture(PictureFile(QStringLiteral("ball_%1").arg(k), devicePixelRatio));
            if (!picture.isNull()) pictures.emplace(k, std::move(picture));
        }
    }
    return pictures;
}

SpritePixmaps::SpritePixmaps(qreal devicePixelRatio)
    : devicePixelRatio_(devicePixelRatio),
      table_(PreviewSprite(kColorCount - 1) + 1),
      loaded_(table_.size(), false) {}

const QPixmap& SpritePixmaps::Sprite(int k) const {
    QPixmap& picture = table_.at(k);
    if (loaded_[k] || (!IsBoardSprite(k) && !IsPreviewSprite(k))) return picture;
    loaded_[k] = true;
    ++made_;
    if (const auto read = read_.find(k); read != read_.end()) {
        picture = QPixmap::fromImage(std::move(read->second));
        read_.erase(read);
    } else {
        picture = LoadPicture(QStringLiteral("ball_%1").arg(k), devicePixelRatio_);
    }
    if (picture.isNull()) picture = PlainBall(k, devicePixelRatio_);
    return picture;
}

void SpritePixmaps::TakeRead(std::map<int, QImage> pictures) {
    for (auto& [k, picture] : pictures) {
        if (!loaded_.at(k)) read_.insert_or_assign(k, std::move(picture));
    }
}

}  // namespace orbillo
