// The board's table, its cells and the preview boxes as a screen reader reads them.
#include "app/presentation/board_accessible.h"

#include <QApplication>
#include <QTimer>

#include "app/presentation/board_grid.h"
#include "core/presentation/spoken_text.h"
#include "core/presentation/sprites.h"

namespace orbillo {

// Answers a screen reader's questions about the board from the live widgets, keeping no copy of
// the game's state. The table asks BoardGrid for the squares, the selection and the focus mark; a
// cell finds its own index by looking its widget up in that grid, and the content inside a cell
// takes its name and state from the cell. Replies are worked out afresh on each call, so the grid
// has to announce a change for a reader to ask again. The squares must be direct children of the
// BoardGrid, because a cell casts its parent widget to it unchecked.
int ShownColor(const PictureBox& box) {
    return box.hasPicture() ? SpriteColor(box.pictureId()) : kNoBall;
}

BoardAccessible::BoardAccessible(BoardGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

BoardGrid* BoardAccessible::Grid() const { return static_cast<BoardGrid*>(widget()); }

void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class has two bases, so the cast moves the pointer to the table part before it becomes
    // void*; a plain this would give the caller the wrong address.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString BoardAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        return QStringLiteral("Arrow keys move between the squares; Space or Enter clicks one.");
    }
    // The name comes from here: the accessible name that BoardGrid sets on itself.
    return QAccessibleWidget::text(t);
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    // The mark keeps its square while the board is without the keyboard, so focus is tested first.
    // The answer is the square's content, the same object the grid names in its focus events.
    if (!Grid()->hasFocus()) return nullptr;
    return Grid()->content(Grid()->markSquare());
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
    // Both bounds matter: row 0, column 9 would otherwise give index 9, the first square of the
    // next row.
    if (row < 0 || row >= kGridSide || column < 0 || column >= kGridSide) return nullptr;
    return QAccessible::queryAccessibleInterface(Grid()->square(row * kGridSide + column));
}

int BoardAccessible::rowCount() const { return kGridSide; }
int BoardAccessible::columnCount() const { return kGridSide; }

QString BoardAccessible::rowDescription(int row) const {
    return QStringLiteral("Row %1").arg(row + 1);
}

QString BoardAccessible::columnDescription(int column) const {
    return QStringLiteral("Column %1").arg(column + 1);
}

int BoardAccessible::selectedCellCount() const { return Grid()->selectedSquare() >= 0 ? 1 : 0; }

QList<QAccessibleInterface*> BoardAccessible::selectedCells() const {
    const int selected = Grid()->selectedSquare();
    if (selected < 0) return {};
    return {QAccessible::queryAccessibleInterface(Grid()->square(selected))};
}

SquareAccessible::SquareAccessible(PictureBox* square)
    : QAccessibleWidget(square, QAccessible::Cell) {}

BoardGrid* SquareAccessible::Grid() const {
    return static_cast<BoardGrid*>(widget()->parentWidget());
}

// A linear search by pointer, giving -1 for a widget that is not among the squares.
int SquareAccessible::Index() const { return Grid()->indexOf(widget()); }

void* SquareAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString SquareAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const auto* box = static_cast<const PictureBox*>(widget());
    return QString::fromStdString(SquareSpoken(Index(), ShownColor(*box), isSelected()));
}

QAccessible::State SquareAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = true;
    s.focused = Grid()->hasFocus() && Grid()->markSquare() == Index();
    s.selectable = true;
    s.selected = isSelected();
    return s;
}

bool SquareAccessible::isSelected() const {
    // With nothing selected selectedSquare() is -1, which would match the -1 of a widget outside
    // the grid, hence the first test. A square without a picture is not reported as selected
    // either.
    return Index() >= 0 && Grid()->selectedSquare() == Index() &&
           static_cast<const PictureBox*>(widget())->hasPicture();
}

QStringList SquareAccessible::actionNames() const { return {pressAction()}; }

void SquareAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) return;
    // The click runs once the reader has had its answer: a move may open a modal window,
    // whose wait would hold the answer back for as long as the window stays open.
    auto* box = static_cast<PictureBox*>(widget());
    // The box is also the timer's context, so if it is destroyed before the timer fires, the call
    // is dropped and the captured pointer is not used.
    QTimer::singleShot(0, box, [box] {
        // A reader's requests are served inside a modal window's wait too, where the rules
        // that opened it are still under way: the board takes no click then, by mouse or not.
        if (QApplication::activeModalWidget()) return;
        emit box->clicked();
    });
}

QStringList SquareAccessible::keyBindingsForAction(const QString& actionName) const {
    // BoardGrid handles these keys and presses the marked square, so they act on this cell while
    // the mark is on it.
    if (actionName == pressAction()) return {QStringLiteral("Space"), QStringLiteral("Return")};
    return {};
}

// The reverse of cellAt: index 47 is column 47 % 9 = 2 and row 47 / 9 = 5, and 5 * 9 + 2 is 47
// again.
int SquareAccessible::columnIndex() const { return Index() % kGridSide; }
int SquareAccessible::rowIndex() const { return Index() / kGridSide; }

QAccessibleInterface* SquareAccessible::table() const {
    return QAccessible::queryAccessibleInterface(Grid());
}

QAccessibleInterface* SquareAccessible::child(int index) const {
    if (index != 0) return nullptr;
    // The grid makes the content on first request, keeps it registered and deletes it in its
    // destructor, so it is not the caller's to delete.
    return Grid()->content(Index());
}

int SquareAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Comparing pointers is enough, since the grid returns the same registered object for a square
    // each time.
    return child && child == Grid()->content(Index()) ? 0 : -1;
}

SquareContentAccessible::SquareContentAccessible(PictureBox* square) : square_(square) {}

QAccessibleInterface* SquareContentAccessible::parent() const {
    // The guarded pointer turns null once the box is destroyed; there is then no parent, which
    // text() and state() check for.
    return QAccessible::queryAccessibleInterface(square_.data());
}

QString SquareContentAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return {};
    QAccessibleInterface* square = parent();
    return square ? square->text(QAccessible::Name) : QString();
}

QRect SquareContentAccessible::rect() const {
    if (!square_) return {};
    return QRect(square_->mapToGlobal(QPoint(0, 0)), square_->size());
}

QAccessible::State SquareContentAccessible::state() const {
    QAccessible::State s;
    QAccessibleInterface* square = parent();
    if (!square) return s;
    // Focus and selection are copied from the cell, so the two cannot disagree about the same
    // square.
    const QAccessible::State own = square->state();
    s.focusable = true;
    s.focused = own.focused;
    s.selectable = true;
    s.selected = own.selected;
    // Shown as its square: a flat review reads the square once.
    s.invisible = true;
    return s;
}

NextBallAccessible::NextBallAccessible(PictureBox* box, int index)
    : QAccessibleWidget(box, QAccessible::StaticText), index_(index) {}

QString NextBallAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    const auto* box = static_cast<const PictureBox*>(widget());
    return QString::fromStdString(NextBallSpoken(index_, ShownColor(*box)));
}

QAccessible::State NextBallAccessible::state() const {
    // The box takes no click, but what it shows is there to be read, not unavailable.
    QAccessible::State s = QAccessibleWidget::state();
    s.disabled = false;
    return s;
}

}  // namespace orbillo
