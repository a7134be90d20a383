// The congratulation: a navy ellipse in the middle of the screen that greets a game that
// entered the winners list, until the player clicks it away.
#pragma once

#include <QDialog>

namespace orbillo {

class Congratulation final : public QDialog {
    Q_OBJECT

public:
    explicit Congratulation(QWidget* owner);

    // Shows it modally, centred on the owner's screen, until a click on it.
    void ShowModal();

protected:
    // A click anywhere inside the ellipse, on the caption too, closes the window; it takes no
    // key, not even Escape.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orbillo
