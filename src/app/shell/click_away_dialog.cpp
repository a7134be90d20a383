// Placing and closing a window that is clicked away.
#include "app/shell/click_away_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "app/shell/window_look.h"

namespace orbillo {

// Runs a frameless dialog in exec() until a left-button release or a lone click key calls
// accept(), which ends that loop.
ClickAwayDialog::ClickAwayDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {}

void ClickAwayDialog::showModal() {
    // Without an owner, the dialog's own screen is used.
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    move(CentredOn(shown->geometry(), frameGeometry().size()));
    exec();
}

// A press alone closes nothing; the release decides.
void ClickAwayDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ClickAwayDialog::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) accept();
}

void ClickAwayDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handler is not called, so its Esc and Enter handling never runs and IsClickKey
    // alone decides.
    event->accept();
    if (IsClickKey(*event)) accept();
}

bool IsClickKey(const QKeyEvent& key) {
    // Keypad Enter carries KeypadModifier, so that bit is ignored; Shift+Space leaves the Shift
    // bit and is refused.
    if (key.modifiers() & ~Qt::KeypadModifier) return false;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Escape:
            return true;
        default:
            return false;
    }
}

}  // namespace orbillo
