// The name dialog: a navy ellipse over the main window that asks the player's name when a
// result beats the winners list.
#pragma once

#include <QDialog>

#include "core/winners/game_windows.h"

class QLineEdit;

namespace orbillo {

class PressableImage;

class NameDialog final : public QDialog {
    Q_OBJECT

public:
    // A fresh dialog, its name box empty, for the owner's window to centre on.
    explicit NameDialog(QWidget* owner);

    // Shows the dialog modally, centred on the owner, and tells how it was left: OK with the
    // name box's text, or Cancel, which a close by the window manager counts as too.
    NameReply ask();

private:
    QLineEdit* userName_ = nullptr;
    PressableImage* imgOk_ = nullptr;
    PressableImage* imgCancel_ = nullptr;
};

}  // namespace orbillo
