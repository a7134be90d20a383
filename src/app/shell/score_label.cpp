// Drawing the score with its halo.
#include "app/shell/score_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace orbillo {
namespace {

// Wide enough that the pixels next to a digit's edge are the halo's, not the poster's.
constexpr int kHaloWidth = 2;

const QColor kDarkHalo(20, 26, 72);
const QColor kLightHalo(255, 255, 255);

// Undoes the sRGB curve for a channel from 0 to 1, because the weights in Luminance hold for
// linear light only.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// From 1 for equal luminances to 21 for black and white, in either argument order; the 0.05 keeps
// the divisor above zero.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// paintEvent draws the text literally, so the inherited size hints must not measure it as markup.
ScoreLabel::ScoreLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QSize ScoreLabel::sizeHint() const { return QLabel::sizeHint() + QSize(kHaloWidth, kHaloWidth); }

QSize ScoreLabel::minimumSizeHint() const {
    return QLabel::minimumSizeHint() + QSize(kHaloWidth, kHaloWidth);
}

QColor ScoreLabel::HaloFor(const QColor& digits) {
    // Yellow (255, 255, 0) has about 15.4 against the navy and 1.07 against white, so it gets
    // navy; a tie does too.
    return Contrast(digits, kDarkHalo) >= Contrast(digits, kLightHalo) ? kDarkHalo : kLightHalo;
}

void ScoreLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty()) return;
    const QColor ink = palette().color(QPalette::WindowText);
    const QRect inside = contentsRect();
    QPainterPath digits;
    // addText takes the baseline, hence the ascent below the top.
    digits.addText(inside.left(), inside.top() + fontMetrics().ascent(), font(), text());
    QPainterPathStroker halo;
    // The stroke straddles the outline: of 4 pixels, 2 fall outside.
    halo.setWidth(2 * kHaloWidth);
    halo.setJoinStyle(Qt::RoundJoin);
    halo.setCapStyle(Qt::RoundCap);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(halo.createStroke(digits), HaloFor(ink));
    // Filled last, to cover the halo's inner half.
    p.fillPath(digits, ink);
}

}  // namespace orbillo
