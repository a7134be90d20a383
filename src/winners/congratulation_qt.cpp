// The congratulation's caption, its place and its one way of closing.
#include "winners/congratulation_qt.h"

#include <QLabel>
#include <algorithm>

#include "shell/elliptic_region_qt.h"
#include "shell/forms_look_qt.h"

namespace orbillo {

Congratulation::Congratulation(QWidget* owner) : ClickAwayDialog(owner) {
    setObjectName(QStringLiteral("Congratulation"));
    setFixedSize(TwipsToPixels(4605), TwipsToPixels(2295));
    SetBackColor(*this, kNavy);

    // The label takes no click itself: its clicks fall through to the window.
    auto* congrats = new QLabel(QStringLiteral("Congratulations!"), this);
    congrats->setObjectName(QStringLiteral("Congrats"));
    congrats->setGeometry(TwipsRect(360, 840, 3735, 540));
    congrats->setFont(FormsFont(kSansSerif, 24, true));
    SetForeColor(*congrats, kCaptionRed);
    // The design's font drew the caption narrower than its twin does; the label grows to
    // the right, still well inside the ellipse, rather than cut the exclamation mark.
    congrats->resize(std::max(congrats->width(), congrats->sizeHint().width()), congrats->height());

    SetEllipticRegion(*this);
}

}  // namespace orbillo
