// A borderless window in the middle of the screen that a left click closes, or Enter, Space or
// Esc for a player without a mouse: the congratulation and the already-open notice.
#pragma once

#include <QDialog>

class QKeyEvent;

namespace orbillo {

// Enter, Space or Esc alone: the keys that do what a click on a small window does.
bool IsClickKey(const QKeyEvent& key);

class ClickAwayDialog : public QDialog {
    Q_OBJECT

public:
    // Shows it modally, centred on the owner's screen, until a click on it.
    void showModal();

protected:
    explicit ClickAwayDialog(QWidget* owner);

    // A click anywhere inside the window, on its captions too, closes it; so do Enter, Space
    // and Esc, and no other key.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orbillo
