// The ellipse of a window as its mask: Qt then neither paints nor delivers clicks outside it,
// and the window system cuts the window to the same shape. Qt's own elliptic region leaves
// out the top row of pixels; this one keeps the box's every edge.
#include "app/shell/elliptic_region.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/shell/window_system.h"
#include "core/shell/window_geometry.h"

namespace orbillo {
namespace {

// The program never leaves the default rounding mode, which takes halves to the even neighbour.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// A Wayland compositor takes the mask only for the part of the window that takes clicks, and
// shows the whole rectangle. There the window is see-through: its back colour is painted here,
// since Qt fills no background of a see-through window, and an eraser lying over all its
// controls, letting every click through, wipes out whatever was drawn outside the ellipse,
// its edge smoothed.
class BackColorPainter final : public QObject {
public:
    explicit BackColorPainter(QWidget& form) : QObject(&form), form_(form) {
        form.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &form_ && event->type() == QEvent::Paint) {
            QPainter(&form_).fillRect(form_.rect(), form_.palette().color(QPalette::Window));
        }
        return false;
    }

private:
    QWidget& form_;
};

class OutsideEllipseEraser final : public QWidget {
public:
    OutsideEllipseEraser(QWidget& form, const QRect& box) : QWidget(&form), box_(box) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(form.rect());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainterPath outside;
        outside.addRect(rect());
        outside.addEllipse(QRectF(box_));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(outside, Qt::transparent);
    }

private:
    QRect box_;
};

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
    if (CompositorPlacesWindows() && !form.testAttribute(Qt::WA_TranslucentBackground)) {
        form.setAttribute(Qt::WA_TranslucentBackground);
        new BackColorPainter(form);
        new OutsideEllipseEraser(form, QRect(QPoint(0, 0), box));
    }
}

}  // namespace orbillo
