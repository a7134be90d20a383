// The elliptic outline of the borderless small windows: nothing outside the ellipse inscribed
// in the window's outer rectangle is drawn or takes a click.
#pragma once

#include <QRegion>
#include <QSize>

class QWidget;

namespace orbillo {

// The ellipse's box in pixels for a window of this outer size in twips: each side converted
// at the screen's twips per pixel, then taken to the nearest whole pixel, halves to even.
QSize EllipseSize(float widthTwips, float heightTwips);

// The ellipse inscribed in a box of this size, row by row of pixels: a row belongs to it as
// far as the ellipse spans at the row's middle, so that it is as high and as wide as the box
// and the same upside down.
QRegion EllipseRegion(const QSize& box);

// Shapes the window as that ellipse. The window must have its size and its controls, and must
// not be shown yet: natively on Wayland it is made see-through outside the ellipse.
void SetEllipticRegion(QWidget& form);

}  // namespace orbillo
