// The few view operations the rules use to show and read the board, the preview, the score
// and the option marks; a square is occupied exactly when it shows a sprite.
#pragma once

#include <cstdint>
#include <string>

#include "core/shell/options.h"

namespace orbillo {

// One caption of the winners window: its text and whether it is drawn red (else blue).
struct WinnerLabel {
    std::string caption;
    bool red = false;
};

class BoardView {
public:
    virtual ~BoardView() = default;

    virtual void SetSquareSprite(int square, int sprite) = 0;
    virtual void ClearSquare(int square) = 0;
    virtual bool SquareEmpty(int square) const = 0;
    virtual void SetNextSprite(int box, int sprite) = 0;
    virtual void ClearNext(int box) = 0;

    // The score label of the side panel and the window caption.
    virtual bool ScoreVisible() const = 0;
    virtual void SetScoreVisible(bool visible) = 0;
    virtual void SetScoreCaption(const std::string& text) = 0;
    virtual void SetScoreColor(std::int32_t rgb) = 0;
    virtual void SetCaption(const std::string& caption) = 0;

    // The bounce timer; its interval is also the step time of a traced move.
    virtual bool JumpEnabled() const = 0;
    virtual void SetJumpEnabled(bool enabled) = 0;
    virtual int JumpInterval() const = 0;

    // The check mark of an option's menu item.
    virtual bool Mark(Option option) const = 0;
    virtual void SetMark(Option option, bool on) = 0;

    // Row i of the winners window now shows these captions and colours.
    virtual void ShowWinnerRow(int row, const WinnerLabel& name, const WinnerLabel& score) = 0;
};

}  // namespace orbillo
