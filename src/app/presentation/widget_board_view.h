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
    // The name and score captions of the winners window's rows.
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

private:
    void RepaintScore();

    BoardWidgets w_;
    const SpritePixmaps& sprites_;
};

}  // namespace orbillo
