// Painting and clicking of the picture boxes of the main window.
#include "app/presentation/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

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

void DrawSunkenFrame(QPainter& p, const QRect& r) {
    // Outer edge: shadow above and left, highlight below and right; inner edge: dark shadow
    // above and left, face below and right.
    p.setPen(kShadow);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(kHighlight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(kDarkShadow);
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    p.setPen(kFace);
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
}

// A white line and a black one twice as wide, just inside the frame: the white parts the mark
// from the frame's dark edge, the black stands out on the grey and on every ball.
void DrawFocusMark(QPainter& p, const QRect& inside) {
    p.setPen(kHighlight);
    p.drawRect(inside.adjusted(0, 0, -1, -1));
    p.setPen(kDarkShadow);
    p.drawRect(inside.adjusted(1, 1, -2, -2));
    p.drawRect(inside.adjusted(2, 2, -3, -3));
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
    p.fillRect(inside, kFace);
    if (hasPicture()) {
        p.save();
        p.setClipRect(inside);
        p.drawPixmap(inside.topLeft(), picture_);
        p.restore();
    }
    if (focusMark_) DrawFocusMark(p, inside);
    if (border_ == Border::Sunken3D) DrawSunkenFrame(p, rect());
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
