// The windows the rules open: the name dialog, the congratulation and the winners list.
#pragma once

#include <string>

namespace orbillo {

// How the name dialog was left: OK with the text of the name box, or Cancel (Escape, the
// Cancel picture, or a close by the window manager).
struct NameReply {
    bool ok = false;
    std::string text;
};

class GameWindows {
public:
    virtual ~GameWindows() = default;
    // Shows a fresh, empty name dialog modally and returns once it is closed.
    virtual NameReply AskName() = 0;
    // Shows the congratulation modally and returns once it is clicked away.
    virtual void ShowCongratulation() = 0;
    // Places the winners window and shows it, not modal.
    virtual void ShowWinners() = 0;
    // Hides the main window at the start of a close that goes ahead.
    virtual void HideMainWindow() = 0;
    // A confirmed name could not be saved: the player is told which file and why, once, at
    // the close that tried; the run goes on to its end.
    virtual void TellListNotSaved(const std::string& path, const std::string& reason) = 0;
};

}  // namespace orbillo
