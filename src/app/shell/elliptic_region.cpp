// The ellipse of a window as its mask: Qt then neither paints nor delivers clicks outside it,
// and the window system cuts the window to the same shape. Qt's own elliptic region leaves
// out the top row of pixels; this one keeps the box's every edge.
#include "app/shell/elliptic_region.h"

#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/shell/window_geometry.h"

namespace orbillo {
namespace {

// The program never leaves the default rounding mode, which takes halves to the even neighbour.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

QSize EllipseSize(float widthTwips, float heightTwips) {
    return QSize(RoundHalfEven(widthTwips / kTwipsPerPixel),
                 RoundHalfEven(heightTwips / kTwipsPerPixel));
}

QRegion EllipseRegion(const QSize& box) {
    QRegion region;
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    if (a <= 0 || b <= 0) return region;
    for (int y = 0; y < box.height(); ++y) {
        const double t = (y + 0.5 - b) / b;
        const double half = a * std::sqrt(std::max(0.0, 1 - t * t));
        const int left = static_cast<int>(std::lround(a - half));
        const int right = static_cast<int>(std::lround(a + half));
        if (right > left) region += QRect(left, y, right - left, 1);
    }
    return region;
}

void SetEllipticRegion(QWidget& form) {
    const QSize outer = form.frameGeometry().size();
    const QSize box = EllipseSize(static_cast<float>(outer.width()) * kTwipsPerPixel,
                                  static_cast<float>(outer.height()) * kTwipsPerPixel);
    form.setMask(EllipseRegion(box));
}

}  // namespace orbillo
