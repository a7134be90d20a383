// Painting of the toolbar's graphical buttons.
#include "app/shell/graphical_button.h"

#include <QPainter>

namespace orbillo {
namespace {

const QColor kHighlight(255, 255, 255);
const QColor kLight(223, 223, 223);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);

void DrawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

GraphicalButton::GraphicalButton(const QString& caption, const QColor& backColor, QWidget* parent)
    : QAbstractButton(parent), backColor_(backColor) {
    setText(caption);
    // The window takes every key itself; a button with the focus would take Space and Enter.
    setFocusPolicy(Qt::NoFocus);
}

void GraphicalButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, backColor_);
    const bool down = isDown();
    if (down) {
        DrawEdge(p, r, kDarkShadow, kHighlight);
        DrawEdge(p, r.adjusted(1, 1, -1, -1), kShadow, kLight);
    } else {
        DrawEdge(p, r, kHighlight, kDarkShadow);
        DrawEdge(p, r.adjusted(1, 1, -1, -1), kLight, kShadow);
    }
    // A held button shows its caption one pixel down and right, as if pressed into the bar.
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(r.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
}

}  // namespace orbillo
