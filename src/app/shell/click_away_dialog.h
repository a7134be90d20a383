// A borderless window in the middle of the screen that a left click closes and no key
// touches: the congratulation and the already-open notice.
#pragma once

#include <QDialog>

namespace orbillo {

class ClickAwayDialog : public QDialog {
    Q_OBJECT

public:
    // Shows it modally, centred on the owner's screen, until a click on it.
    void showModal();

protected:
    explicit ClickAwayDialog(QWidget* owner);

    // A click anywhere inside the window, on its captions too, closes it; it takes no key,
    // not even Escape.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orbillo
