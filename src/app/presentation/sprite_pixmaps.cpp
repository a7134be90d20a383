// Loading of the ball sprites, each when first asked for, and of the pictures of the main
// window.
#include "app/presentation/sprite_pixmaps.h"

#include <QFile>
#include <QPainter>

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

QPixmap LoadPicture(const QString& name, qreal devicePixelRatio) {
    const QString base = QStringLiteral(":/pictures/") + name;
    // The reader gives an @2x file a device pixel ratio of 2 by its name.
    if (devicePixelRatio > 1.0 && QFile::exists(base + QStringLiteral("@2x.png"))) {
        QPixmap sharp(base + QStringLiteral("@2x.png"));
        if (!sharp.isNull()) return sharp;
    }
    return QPixmap(base + QStringLiteral(".png"));
}

SpritePixmaps::SpritePixmaps(qreal devicePixelRatio)
    : devicePixelRatio_(devicePixelRatio),
      table_(PreviewSprite(kColorCount - 1) + 1),
      loaded_(table_.size(), false) {}

const QPixmap& SpritePixmaps::Sprite(int k) const {
    QPixmap& picture = table_.at(k);
    if (loaded_[k] || (!IsBoardSprite(k) && !IsPreviewSprite(k))) return picture;
    loaded_[k] = true;
    ++decoded_;
    picture = LoadPicture(QStringLiteral("ball_%1").arg(k), devicePixelRatio_);
    if (picture.isNull()) picture = PlainBall(k, devicePixelRatio_);
    return picture;
}

}  // namespace orbillo
