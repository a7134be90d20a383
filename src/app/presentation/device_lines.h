// The game's bevels and boxes drawn in the screen's own pixels, so that each line is a whole
// number of them at every scale and every box's lines are as wide as its neighbour's.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <cmath>

namespace orbillo {

// A widget's rectangle in the pixels of the screen, with the painter turned to paint in them,
// and the width of one of the design's one-pixel lines there.
//
// A line one pixel wide in the design is drawn as a pen of the scale's width, which the
// rasteriser lays across pixel boundaries: at 2x a bevel came out as one, three and two pixels,
// at 1.5x each box's lines were as wide as its place's fraction made them. Here each edge of
// the rectangle is rounded to a screen pixel, so boxes side by side share their edge, and every
// line is the scale rounded to whole pixels, halves down: at 1.5x the lighter line.
struct DevicePixels {
    QRect rect;
    int line = 1;
};

inline DevicePixels PaintInDevicePixels(QPainter& p, const QRect& logical) {
    const QTransform toDevice = p.deviceTransform();
    const QRectF mapped = toDevice.mapRect(QRectF(logical));
    DevicePixels device;
    device.rect = QRect(QPoint(static_cast<int>(std::lround(mapped.left())),
                               static_cast<int>(std::lround(mapped.top()))),
                        QPoint(static_cast<int>(std::lround(mapped.right())) - 1,
                               static_cast<int>(std::lround(mapped.bottom())) - 1));
    device.line = qMax(1, static_cast<int>(std::ceil(toDevice.m11() - 0.5)));
    p.setWorldTransform(toDevice.inverted(), true);
    return device;
}

// One edge of a bevel, each side `line` pixels wide: the top and left in one colour, the
// bottom and right in the other, which takes the two far corners, as a 1x bevel does.
inline void DrawEdge(QPainter& p, const QRect& r, int line, const QColor& topLeft,
                     const QColor& bottomRight) {
    p.fillRect(QRect(r.left(), r.top(), r.width() - line, line), topLeft);
    p.fillRect(QRect(r.left(), r.top(), line, r.height() - line), topLeft);
    p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
    p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), bottomRight);
}

inline void DrawBox(QPainter& p, const QRect& r, int line, const QColor& color) {
    DrawEdge(p, r, line, color, color);
}

// The rectangle `steps` lines inside.
inline QRect Inside(const QRect& r, int line, int steps = 1) {
    const int d = line * steps;
    return r.adjusted(d, d, -d, -d);
}

}  // namespace orbillo
