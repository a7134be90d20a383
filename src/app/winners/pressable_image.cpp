// Pressing, letting go and clicking an image control.
#include "app/winners/pressable_image.h"

#include <QMouseEvent>

namespace orbillo {

PressableImage::PressableImage(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
    setPixmap(picture);
    setScaledContents(true);
    // The line is black, whatever the theme, as a single-line border is drawn.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);
    SetPressedLook(false);
}

void PressableImage::SetPressedLook(bool pressed) {
    setFrameStyle(pressed ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void PressableImage::mousePressEvent(QMouseEvent* event) {
    // Any button is taken, so that none reaches the window beneath; only the left one acts.
    event->accept();
    if (event->button() == Qt::LeftButton) SetPressedLook(true);
}

void PressableImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    SetPressedLook(false);
    // Let go elsewhere, the press is taken back, as with a button.
    if (rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace orbillo
