// The board of the main window: the 81 squares in one widget that takes the keyboard. The
// arrows move a focus mark from square to square, Space or Enter presses the marked square as
// a click does, and the mark shows only once a key has been used, until the next click.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <array>
#include <functional>

#include "app/presentation/picture_box.h"

namespace orbillo {

inline constexpr int kGridSide = 9;
inline constexpr int kGridSquares = kGridSide * kGridSide;

class BoardGrid final : public QWidget {
    Q_OBJECT

public:
    explicit BoardGrid(QWidget* parent = nullptr);
    ~BoardGrid() override;

    // The squares, made as children of this grid, in board order.
    void setSquares(const std::array<PictureBox*, kGridSquares>& squares);
    PictureBox* square(int i) const { return squares_[static_cast<std::size_t>(i)]; }
    int indexOf(const QWidget* square) const;

    // Which square bounces, or -1: the game's to tell, for what a screen reader hears.
    void setSelectedSquareQuery(std::function<int()> query) { selected_ = std::move(query); }
    int selectedSquare() const { return selected_ ? selected_() : -1; }

    int markSquare() const { return mark_; }
    bool markShown() const { return keysUsed_ && hasFocus(); }

    // After a click or a key has been played: the squares whose ball was selected before and
    // is selected now tell a screen reader that their state changed.
    void announceSelection(int selectedBefore);
    // Square i has another name now: a reader that follows it, or its content, reads it anew.
    void announceRenamed(int i);

    // What square i holds for a screen reader, and what its focus rests on.
    QAccessibleInterface* content(int i) const;

    // Whether the last press of a square came from the Space key.
    bool pressedBySpace() const { return pressedBySpace_; }

signals:
    // Space or Enter on the marked square: the click of that square.
    void pressed(int square);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveMark(int square);
    void SetKeysUsed(bool used);
    void ShowMark();
    void AnnounceFocus();

    std::array<PictureBox*, kGridSquares> squares_{};
    // Made when a reader first asks, and gone with the board.
    mutable std::array<QAccessible::Id, kGridSquares> contents_{};
    bool pressedBySpace_ = false;
    std::function<int()> selected_;
    // The square the keys act on; it starts in the middle of the board.
    int mark_ = kGridSquares / 2;
    bool keysUsed_ = false;
};

}  // namespace orbillo
