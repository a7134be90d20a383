// The board view of the rules over the widgets of the main window: squares, preview boxes,
// score label, caption, the Jump timer and the check marks of the option menu items.
#pragma once

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <array>

#include "app/presentation/picture_box.h"
#include "app/presentation/sprite_pixmaps.h"
#include "core/game/board_view.h"

namespace orbillo {

struct BoardWidgets {
    std::array<PictureBox*, 81> squares{};
    std::array<PictureBox*, 3> next{};
    QLabel* score = nullptr;
    QWidget* window = nullptr;
    QTimer* jump = nullptr;
    // The menu item of each option, by option.
    std::array<QAction*, kOptionCount> marks{};
    // The name and score captions of the winners window's rows; none until that window is
    // made (ShowWinnerRowsIn).
    std::array<QLabel*, 10> liders{};
    std::array<QLabel*, 10> num{};
};

class WidgetBoardView final : public BoardView {
public:
    WidgetBoardView(const BoardWidgets& widgets, const SpritePixmaps& sprites);

    void SetSquareSprite(int square, int sprite) override;
    void ClearSquare(int square) override;
    bool SquareEmpty(int square) const override;
    void SetNextSprite(int box, int sprite) override;
    void ClearNext(int box) override;

    bool ScoreVisible() const override;
    void SetScoreVisible(bool visible) override;
    void SetScoreCaption(const std::string& text) override;
    void SetScoreColor(std::int32_t rgb) override;
    void SetCaption(const std::string& caption) override;

    bool JumpEnabled() const override;
    void SetJumpEnabled(bool enabled) override;
    int JumpInterval() const override;

    bool Mark(Option option) const override;
    void SetMark(Option option, bool on) override;

    void ShowWinnerRow(int row, const WinnerLabel& name, const WinnerLabel& score) override;
    // The winners window is made when it is first needed: its captions show every row written
    // so far, and each one written from now on.
    void ShowWinnerRowsIn(const std::array<QLabel*, 10>& liders,
                          const std::array<QLabel*, 10>& num);

private:
    void RepaintScore();
    void ShowRowCaptions(int row);

    BoardWidgets w_;
    const SpritePixmaps& sprites_;
    // What each row of the list says, as last written, if it has been.
    std::array<WinnerLabel, 10> names_{};
    std::array<WinnerLabel, 10> scores_{};
    std::array<bool, 10> written_{};
};

}  // namespace orbillo
