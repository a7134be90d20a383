// The congratulation's caption, its place and its one way of closing.
#include "app/winners/congratulation.h"

#include <QLabel>
#include <algorithm>

#include "app/shell/elliptic_region.h"
#include "app/shell/window_look.h"

namespace orbillo {

Congratulation::Congratulation(QWidget* owner) : ClickAwayDialog(owner) {
    setObjectName(QStringLiteral("Congratulation"));
    setFixedSize(TwipsToPixels(4605), TwipsToPixels(2295));
    SetBackColor(*this, kNavy);

    // The label takes no click itself: its clicks fall through to the window.
    auto* congrats = new QLabel(QStringLiteral("Congratulations!"), this);
    congrats->setObjectName(QStringLiteral("Congrats"));
    congrats->setGeometry(TwipsRect(360, 840, 3735, 540));
    congrats->setFont(GameFont(kSansSerif, 24, true));
    SetForeColor(*congrats, kCaptionRed);
    // The label's box fits the caption in MS Sans Serif, which draws it narrower than
    // Liberation Sans does; the label grows to the right, still well inside the ellipse,
    // rather than cut the exclamation mark.
    congrats->resize(std::max(congrats->width(), congrats->sizeHint().width()), congrats->height());

    setAccessibleName(congrats->text());
    SetEllipticRegion(*this);
}

}  // namespace orbillo
