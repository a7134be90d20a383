// The controls of the already-open notice, its sound and its one way of closing.
#include "app/shell/already_open_notice.h"

#include <QLabel>

#include "app/presentation/sprite_pixmaps.h"
#include "app/shell/elliptic_region.h"
#include "app/shell/window_look.h"

namespace orbillo {

AlreadyOpenNotice::AlreadyOpenNotice(Sound& sound, const std::string& refusalFile, QWidget* owner)
    : ClickAwayDialog(owner) {
    setObjectName(QStringLiteral("frmAlreadyOpen"));
    setFixedSize(TwipsToPixels(4170), TwipsToPixels(1020));
    SetBackColor(*this, kNavy);

    // Neither the icon nor the caption takes a click: theirs fall through to the window.
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(LoadPicture(QStringLiteral("icon_64"), devicePixelRatioF()));
    image->setScaledContents(true);
    image->setGeometry(TwipsRect(120, 120, 840, 840));

    auto* caption = new QLabel(QStringLiteral("I'm already open"), this);
    caption->setObjectName(QStringLiteral("LblOrbillo"));
    caption->setFont(GameFont(kSansSerif, 22.5, true));
    SetForeColor(*caption, kCaptionRed);
    caption->move(TwipsToPixels(600), TwipsToPixels(360));
    // In Liberation Sans, where MS Sans Serif is missing, the caption is wider than its place
    // and would run out of the ellipse's right end; it is made smaller until it keeps the
    // margin it has on the left.
    QFont font = caption->font();
    while (caption->sizeHint().width() > width() - 2 * caption->x() && font.pixelSize() > 8) {
        font.setPixelSize(font.pixelSize() - 1);
        caption->setFont(font);
    }
    caption->adjustSize();
    setAccessibleName(caption->text());

    SetEllipticRegion(*this);
    sound.PlayEffect(refusalFile);
}

}  // namespace orbillo
