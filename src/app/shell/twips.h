// Places and sizes given in twips (1/1440 inch) as pixels, at 15 twips to the pixel: the 96
// dots per inch the layout is measured for.
#pragma once

#include <QRect>
#include <cmath>

#include "core/shell/window_geometry.h"

namespace orbillo {

inline int TwipsToPixels(float twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// Both edges are rounded rather than the width, so that boxes side by side in twips stay
// side by side in pixels, without a gap or an overlap.
inline QRect TwipsRect(float left, float top, float width, float height) {
    const int l = TwipsToPixels(left);
    const int t = TwipsToPixels(top);
    return QRect(l, t, TwipsToPixels(left + width) - l, TwipsToPixels(top + height) - t);
}

// A font size in points as pixels at the 96 dots per inch the layout is drawn for, so that
// captions keep their place on a screen that reports another density.
inline int PointsToPixels(double points) { return static_cast<int>(std::lround(points * 96 / 72)); }

}  // namespace orbillo
