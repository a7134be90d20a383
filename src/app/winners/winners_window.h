// The winners window: the title, ten rows of name and score and an OK button on navy, not
// modal, outside the task bar, dragged by the left button anywhere but on OK.
#pragma once

#include <QCursor>
#include <QWidget>
#include <array>

#include "core/shell/window_geometry.h"
#include "core/winners/winners_file.h"

class QLabel;

namespace orbillo {

class WinnersWindow final : public QWidget {
    Q_OBJECT

public:
    // Loaded hidden; it floats above its owner, the main window.
    explicit WinnersWindow(QWidget* owner);

    // The captions of row i, which the board view writes.
    QLabel* Liders(int i) const { return liders_[i]; }
    QLabel* Num(int i) const { return num_[i]; }

    // Puts the window where it opens: centred over the main window's outer frame (in twips)
    // the first time in the run, and where it was left ever after. Natively on Wayland the
    // compositor places it and nothing is remembered.
    void PlaceWinnersWindow(float mainLeft, float mainTop, float mainWidth, float mainHeight);
    // Draws every row anew and shows the window, not modal.
    void showRows();
    // Shows the window with the keys, as a window shown without a modal flag takes them on the
    // desktop the game was made for; a screen reader reads it as it opens.
    void showWithKeys();

    bool placeKnown() const { return placeKnown_; }
    TwipsPoint rememberedPlace() const { return place_; }
    bool dragging() const { return dragging_; }

protected:
    // A press of the left button on the background, the title or a row starts a drag, which
    // follows the mouse until the button is let go: the window's own, or natively on Wayland
    // the compositor's.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    // Enter, Space and Esc are OK for a player without a mouse, whose OK button takes no focus.
    void keyPressEvent(QKeyEvent* event) override;
    // Those keys are this window's before any shortcut of its owner sees them: Esc here
    // closes the list, never the game.
    bool event(QEvent* event) override;

private:
    // OK: the window hides and the main window gets the keys back.
    void HideAndHandBackKeys();
    void RememberPlace();
    void EndSystemMove();

    std::array<QLabel*, kWinnerRows> liders_{};
    std::array<QLabel*, kWinnerRows> num_{};
    QCursor openHand_;
    QCursor closedHand_;
    bool placeKnown_ = false;
    TwipsPoint place_;
    bool dragging_ = false;
    QPoint grabOffset_;
    // The compositor moves the window; the closed hand shows until the pointer is heard of again.
    bool systemMove_ = false;
};

}  // namespace orbillo
