// The congratulation: a navy ellipse in the middle of the screen that greets a game that
// entered the winners list, until the player clicks it away.
#pragma once

#include "app/shell/click_away_dialog.h"

namespace orbillo {

class Congratulation final : public ClickAwayDialog {
    Q_OBJECT

public:
    explicit Congratulation(QWidget* owner);
};

}  // namespace orbillo
