// Painting and clicking of the picture boxes of the main window.
#include "app/presentation/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/presentation/device_lines.h"
#include "app/presentation/qt_color.h"

namespace orbillo {
namespace {

constexpr int kFrameWidth = 2;

// The greys of the sunken two-pixel frame and the box's face; fixed, so that the board looks
// the same under every desktop theme.
const QColor kFace = ToQColor(kFaceColor);
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);

// Outer edge: shadow above and left, highlight below and right; inner edge: dark shadow above
// and left, face below and right.
void DrawSunkenFrame(QPainter& p, const QRect& r, int line) {
    DrawEdge(p, r, line, kShadow, kHighlight);
    DrawEdge(p, Inside(r, line), line, kDarkShadow, kFace);
}

// A white line and a black one twice as wide, just inside the frame: the white parts the mark
// from the frame's dark edge, the black stands out on the grey and on every ball.
void DrawFocusMark(QPainter& p, const QRect& inside, int line) {
    DrawBox(p, inside, line, kHighlight);
    DrawBox(p, Inside(inside, line), line, kDarkShadow);
    DrawBox(p, Inside(inside, line, 2), line, kDarkShadow);
}

}  // namespace

PictureBox::PictureBox(Border border, QWidget* parent) : QWidget(parent), border_(border) {
    // Every pixel is painted here, so Qt need not clear the box before a synchronous repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QPixmap& picture, int id) {
    picture_ = picture;
    id_ = id;
    update();
}

void PictureBox::clearPicture() {
    picture_ = QPixmap();
    id_ = -1;
    update();
}

void PictureBox::setFocusMark(bool shown) {
    if (shown == focusMark_) return;
    focusMark_ = shown;
    update();
}

QPoint PictureBox::clientOrigin() const {
    return border_ == Border::Sunken3D ? QPoint(kFrameWidth, kFrameWidth) : QPoint(0, 0);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPoint origin = clientOrigin();
    const QRect inside = rect().adjusted(origin.x(), origin.y(), -origin.x(), -origin.y());
    // The whole box, since the frame's lines may be narrower than its place at some scales.
    p.fillRect(rect(), kFace);
    if (hasPicture()) {
        p.save();
        p.setClipRect(inside);
        p.drawPixmap(inside.topLeft(), picture_);
        p.restore();
    }
    const DevicePixels device = PaintInDevicePixels(p, rect());
    const int frame = border_ == Border::Sunken3D ? kFrameWidth : 0;
    if (focusMark_) DrawFocusMark(p, Inside(device.rect, device.line, frame), device.line);
    if (border_ == Border::Sunken3D) DrawSunkenFrame(p, device.rect, device.line);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A click is a left press on this box and its release over it; a press dragged off the box
    // and let go elsewhere clicks nothing.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked();
}

}  // namespace orbillo
