// Painting of the toolbar's graphical buttons.
#include "app/shell/graphical_button.h"

#include <QPainter>

#include "app/presentation/device_lines.h"

namespace orbillo {
namespace {

const QColor kHighlight(255, 255, 255);
const QColor kLight(223, 223, 223);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);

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
    p.save();
    const DevicePixels device = PaintInDevicePixels(p, r);
    const QRect inner = Inside(device.rect, device.line);
    if (down) {
        DrawEdge(p, device.rect, device.line, kDarkShadow, kHighlight);
        DrawEdge(p, inner, device.line, kShadow, kLight);
    } else {
        DrawEdge(p, device.rect, device.line, kHighlight, kDarkShadow);
        DrawEdge(p, inner, device.line, kLight, kShadow);
    }
    p.restore();
    // A held button shows its caption one pixel down and right, as if pressed into the bar.
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(r.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
}

}  // namespace orbillo
