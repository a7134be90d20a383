// The keys of the board, its focus mark, and what a screen reader is told as they change.
#include "app/presentation/board_grid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTimer>

#include "app/presentation/board_accessible.h"

namespace orbillo {
namespace {

void Tell(QWidget* widget, QAccessible::Event kind) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(widget, kind);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

BoardGrid::BoardGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Board"));
    // Tab reaches the board, and a click on a square gives it the keys, which it is the one
    // control of the window to take.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Board"));
}

BoardGrid::~BoardGrid() {
    for (const QAccessible::Id id : contents_) {
        if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* BoardGrid::content(int i) const {
    if (i < 0 || i >= kGridSquares) return nullptr;
    QAccessible::Id& id = contents_[static_cast<std::size_t>(i)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(
            new SquareContentAccessible(squares_[static_cast<std::size_t>(i)]));
    }
    return QAccessible::accessibleInterface(id);
}

void BoardGrid::setSquares(const std::array<PictureBox*, kGridSquares>& squares) {
    squares_ = squares;
    for (PictureBox* box : squares_) box->installEventFilter(this);
}

int BoardGrid::indexOf(const QWidget* square) const {
    for (int i = 0; i < kGridSquares; ++i) {
        if (squares_[static_cast<std::size_t>(i)] == square) return i;
    }
    return -1;
}

void BoardGrid::keyPressEvent(QKeyEvent* event) {
    const int row = mark_ / kGridSide;
    const int column = mark_ % kGridSide;
    int target = mark_;
    switch (event->key()) {
        // The mark stops at the edges, as the balls do: no step leads from one row end to the
        // next.
        case Qt::Key_Left:
            if (column > 0) --target;
            break;
        case Qt::Key_Right:
            if (column < kGridSide - 1) ++target;
            break;
        case Qt::Key_Up:
            if (row > 0) target -= kGridSide;
            break;
        case Qt::Key_Down:
            if (row < kGridSide - 1) target += kGridSide;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Modifiers are left to the window: Alt+Enter and the like are not a click.
            if (event->modifiers() & ~Qt::KeypadModifier) {
                QWidget::keyPressEvent(event);
                return;
            }
            SetKeysUsed(true);
            event->accept();
            pressedBySpace_ = event->key() == Qt::Key_Space;
            emit pressed(mark_);
            pressedBySpace_ = false;
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
    SetKeysUsed(true);
    MoveMark(target);
}

void BoardGrid::MoveMark(int square) {
    if (square == mark_) return;
    squares_[static_cast<std::size_t>(mark_)]->setFocusMark(false);
    mark_ = square;
    ShowMark();
    AnnounceFocus();
}

void BoardGrid::SetKeysUsed(bool used) {
    keysUsed_ = used;
    ShowMark();
}

void BoardGrid::ShowMark() {
    if (PictureBox* box = squares_[static_cast<std::size_t>(mark_)]) box->setFocusMark(markShown());
}

void BoardGrid::AnnounceFocus() {
    if (!hasFocus() || !QAccessible::isActive()) return;
    QAccessibleEvent event(content(mark_), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void BoardGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Tabbing to the board is using the keys; the window's own first focus is not, and
    // leaves the board as a mouse player knows it.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        keysUsed_ = true;
    }
    ShowMark();
    // The window tells of the board's focus after this handler; the marked square's comes
    // next, so that a screen reader ends on the square.
    QTimer::singleShot(0, this, &BoardGrid::AnnounceFocus);
}

void BoardGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    ShowMark();
}

bool BoardGrid::eventFilter(QObject* watched, QEvent* event) {
    // A click puts the keys away: the board looks as it does to a player of the mouse alone.
    if (event->type() == QEvent::MouseButtonPress && keysUsed_) SetKeysUsed(false);
    return QWidget::eventFilter(watched, event);
}

void BoardGrid::announceSelection(int selectedBefore) {
    const int now = selectedSquare();
    if (now == selectedBefore || !QAccessible::isActive()) return;
    for (const int square : {selectedBefore, now}) {
        if (square < 0) continue;
        announceRenamed(square);
        // A selection event carries the state as it is now: selected, or no longer. Orca speaks
        // it for the focus.
        const QAccessible::Event kind =
            square == now ? QAccessible::SelectionAdd : QAccessible::SelectionRemove;
        QAccessibleEvent cell(squares_[static_cast<std::size_t>(square)], kind);
        QAccessible::updateAccessibility(&cell);
        QAccessibleEvent inside(content(square), kind);
        QAccessible::updateAccessibility(&inside);
    }
}

void BoardGrid::announceRenamed(int i) {
    if (!QAccessible::isActive()) return;
    Tell(squares_[static_cast<std::size_t>(i)], QAccessible::NameChanged);
    QAccessibleEvent event(content(i), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace orbillo
