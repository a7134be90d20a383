// What a screen reader finds on the board: a table of 81 cells, each named by its row, column
// and ball, that can be pressed as a click presses it; and the preview boxes, named by the
// colours they show.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

namespace orbillo {

class BoardGrid;
class PictureBox;

class BoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardGrid* grid);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int rowCount() const override;
    int columnCount() const override;
    QString rowDescription(int row) const override;
    QString columnDescription(int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Only a click selects a ball; the reader presses the cell for that.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    BoardGrid* Grid() const;
};

class SquareAccessible final : public QAccessibleWidget, public QAccessibleTableCellInterface {
public:
    explicit SquareAccessible(PictureBox* square);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    BoardGrid* Grid() const;
    int Index() const;
};

class NextBallAccessible final : public QAccessibleWidget {
public:
    NextBallAccessible(PictureBox* box, int index);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

private:
    int index_;
};

// What the keys' mark rests on inside a square, and what takes a screen reader's focus there:
// the square's own words, with nothing of its own to show. A focus on the table cell itself
// would make Orca read the whole row whenever the mark moves up or down; a focus inside the
// cell reads the one square, with the row or column that changed, whatever Orca's settings.
class SquareContentAccessible final : public QAccessibleInterface {
public:
    explicit SquareContentAccessible(PictureBox* square);

    bool isValid() const override { return square_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    // A filler, whose kind a screen reader does not say.
    QAccessible::Role role() const override { return QAccessible::Whitespace; }
    QAccessible::State state() const override;

private:
    QPointer<PictureBox> square_;
};

// The colour a box shows, or kNoBall.
int ShownColor(const PictureBox& box);

}  // namespace orbillo
