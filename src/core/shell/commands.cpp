// The option commands and the closing of the main window.
#include <cmath>

#include "core/game/mod_game.h"

namespace orbillo {

void ModGame::TraceCommand() {
    News.OptionSwitched(GameOption::Trace, !view_.TraceMark());
    TraceOn = !TraceOn;
    view_.SetTraceMark(!view_.TraceMark());
}

void ModGame::SoundCommand() {
    News.OptionSwitched(GameOption::Sound, !view_.SoundMark());
    view_.SetSoundMark(!view_.SoundMark());
    if (view_.SoundMark() && view_.JumpEnabled()) {
        sound_.StopEffect();
        sound_.PlayEffect(Files.SoundFileJ);
    }
}

void ModGame::ScoreCommand() {
    News.OptionSwitched(GameOption::Score, !view_.ScoreMark());
    view_.SetScoreVisible(!view_.ScoreVisible());
    view_.SetScoreMark(!view_.ScoreMark());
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
