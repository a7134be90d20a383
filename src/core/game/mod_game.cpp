// Start-up of the game state: tables, winners list, first deal.
#include "core/game/mod_game.h"

namespace orbillo {

ModGame::ModGame(BoardView& view, Sound& sound, Clock& clock, RandomSource& random,
                 GameWindows& windows, WinnersStorage& storage)
    : view_(view),
      sound_(sound),
      clock_(clock),
      random_(random),
      windows_(windows),
      storage_(storage) {}

void ModGame::InitGame() {
    Tables.Build();
    LoadWinners();
    NewGame();
}

void ModGame::PlayIfSound(const std::string& file) {
    if (SoundOn()) sound_.PlayEffect(file);
}

}  // namespace orbillo
