// Placing and closing a window that is clicked away.
#include "app/shell/click_away_dialog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "app/shell/window_look.h"

namespace orbillo {

// A frameless dialog run as a nested modal loop: showModal() places it, then blocks in exec()
// until a left button release calls accept().
ClickAwayDialog::ClickAwayDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {}

void ClickAwayDialog::showModal() {
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    // geometry() spans the whole screen, task bars included.
    move(CentredOn(shown->geometry(), frameGeometry().size()));
    exec();
}

void ClickAwayDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ClickAwayDialog::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) accept();
}

// QDialog's own handler, which rejects on Escape, is not called.
void ClickAwayDialog::keyPressEvent(QKeyEvent* event) { event->accept(); }

}  // namespace orbillo
