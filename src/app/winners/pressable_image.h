// An image control that answers clicks: its picture stretched to fill it, a thin line around
// it while the left button is held on it, and a click when that button is let go over it.
#pragma once

#include <QLabel>

namespace orbillo {

class PressableImage : public QLabel {
    Q_OBJECT

public:
    PressableImage(const QPixmap& picture, QWidget* parent = nullptr);

    // The line drawn around the image while the left button is held on it.
    bool looksPressed() const { return frameShape() != QFrame::NoFrame; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetPressedLook(bool pressed);
};

}  // namespace orbillo
