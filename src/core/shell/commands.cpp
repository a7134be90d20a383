// The option commands and the closing of the main window.
#include <cmath>

#include "core/game/mod_game.h"

namespace orbillo {

void ModGame::TraceCommand() {
    News.OptionSwitched(Option::Trace, !view_.Mark(Option::Trace));
    TraceOn = !TraceOn;
    view_.SetMark(Option::Trace, !view_.Mark(Option::Trace));
}

void ModGame::SoundCommand() {
    News.OptionSwitched(Option::Sound, !view_.Mark(Option::Sound));
    view_.SetMark(Option::Sound, !view_.Mark(Option::Sound));
    if (view_.Mark(Option::Sound) && view_.JumpEnabled()) {
        sound_.StopEffect();
        sound_.PlayEffect(Files.SoundFileJ);
    }
}

void ModGame::ScoreCommand() {
    News.OptionSwitched(Option::Score, !view_.Mark(Option::Score));
    view_.SetScoreVisible(!view_.ScoreVisible());
    view_.SetMark(Option::Score, !view_.Mark(Option::Score));
}

bool ModGame::QueryUnload() {
    const float r = Rnd();
    // One close in five is refused, with the refusal sound whatever the Sound option says.
    if (std::floor(double{r} * 5) + 1 == 4) {
        sound_.PlayEffect(Files.SoundFileN);
        return false;
    }
    CloseMainWindow();
    return true;
}

void ModGame::CloseMainWindow() {
    windows_.HideMainWindow();
    if (WinnersChanged) {
        const WinnersSave saved = SaveWinners();
        if (!saved) windows_.TellListNotSaved(WinnersPath, saved.error.message());
    }
    sound_.StopEffect();
    view_.SetJumpEnabled(false);
}

void ModGame::Unload() { CongratulateWinner(); }

}  // namespace orbillo
