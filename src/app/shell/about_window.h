// The About window: a navy ellipse with the game's name, icon, version and contact address.
// It is the splash at start-up, and the About command shows it modally until a click on it
// highlights the address and hides it.
#pragma once

#include <QDialog>

#include "core/presentation/clock.h"

class QLabel;
class QLineEdit;

namespace orbillo {

// The game's contact address; the highlight runs one step for each of its characters.
inline constexpr char kContactAddress[] = "hello@orbillo.example";
inline constexpr int kHighlightSteps = 21;

class AboutWindow final : public QDialog {
    Q_OBJECT

public:
    // Loaded hidden, centred on its owner, the main window; its waits go by the clock.
    AboutWindow(Clock& clock, QWidget* owner);

    // The splash of start-up: shown, not modal, for one round of pending events, with the
    // busy pointer over it. Start-up then hides it (hideSplash).
    void showSplash();
    // The splash seen: hidden, and its window system's window and drawing buffer let go until
    // the About command shows it again.
    void hideSplash();

    // Selects one more character of the address every 0.04 s, the whole address in the end,
    // then hides the window. Nothing else runs meanwhile.
    void HighlightAndHide();

protected:
    // A click on the window, the name, the icon or the greeting runs the highlight; the
    // version, the address and the tiny box take their clicks themselves and do nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Enter, Space and Esc do what a click does, for a player without a mouse.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock& clock_;
    QLineEdit* txtEmail_ = nullptr;
    QLineEdit* text1_ = nullptr;
};

}  // namespace orbillo
