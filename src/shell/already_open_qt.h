// The notice of a second instance: a navy ellipse in the middle of the screen saying the game
// is already open, with the refusal sound, until the player clicks it away.
#pragma once

#include <QDialog>
#include <string>

#include "sound/sound.h"

namespace orbillo {

class AlreadyOpenNotice final : public QDialog {
    Q_OBJECT

public:
    // Plays the refusal sound from refusalFile as it loads, whatever the Sound option says.
    AlreadyOpenNotice(Sound& sound, const std::string& refusalFile, QWidget* owner = nullptr);

    // Shows the notice modally, centred on the screen, until a click on it.
    void ShowModal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orbillo
