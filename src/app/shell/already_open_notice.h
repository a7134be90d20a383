// The notice of a second instance: a navy ellipse in the middle of the screen saying the game
// is already open, with the refusal sound, until the player clicks it away.
#pragma once

#include <string>

#include "app/shell/click_away_dialog.h"
#include "core/sound/sound.h"

namespace orbillo {

class AlreadyOpenNotice final : public ClickAwayDialog {
    Q_OBJECT

public:
    // Plays the refusal sound from refusalFile as it loads, whatever the Sound option says.
    AlreadyOpenNotice(Sound& sound, const std::string& refusalFile, QWidget* owner = nullptr);
};

}  // namespace orbillo
