// The winners list in play: reading and writing it, what the name dialog's OK and Cancel do,
// and a result that takes its row and climbs past lower scores.
#include <utility>

#include "core/game/mod_game.h"

namespace orbillo {

void ModGame::ShowRow(int i) { view_.ShowWinnerRow(i, Liders[i], Num[i]); }

void ModGame::LoadWinners() {
    // A missing or damaged file leaves ten empty rows; the file itself is not touched.
    const bool readWhereSaved = WinnersReadPath.empty();
    WinnersRead read = storage_.Load(readWhereSaved ? WinnersPath : WinnersReadPath);
    Winners = std::move(read.list).value_or(WinnersList{});
    // A list read elsewhere is never replaced by the save, whatever became of it.
    WinnersUnread = readWhereSaved && read.unread;
    for (int i = 0; i < kWinnerRows; ++i) {
        const std::int32_t score = Winners.WinnerScores[i];
        Num[i].caption = score != 0 ? PadScore(score) : std::string();
        Liders[i].caption = Winners.WinnerNames[i];
        ShowRow(i);
    }
}

WinnersSave ModGame::SaveWinners() {
    const std::int32_t offset = WinnersOffset(Rnd());
    return storage_.Save(WinnersPath, Winners, offset,
                         WinnersUnread ? FoundAtStart::Unread : FoundAtStart::ListOrNothing);
}

void ModGame::NameDialogOk(const std::string& text) {
    WinnersChanged = true;
    NewWinnerName = text;
    if (text.empty()) {
        NameDeclined = true;
        return;
    }
    Liders[NewWinnerSlot] = {NewWinnerName, true};
    Num[NewWinnerSlot] = {PadScore(GameScore), true};
    ShowRow(NewWinnerSlot);
}

void ModGame::NameDialogCancel() { NameDeclined = true; }

void ModGame::SwapRows(int i, int j) {
    std::swap(Winners.WinnerScores[j], Winners.WinnerScores[i]);
    std::swap(Liders[j].caption, Liders[i].caption);
    Winners.WinnerNames[i] = Liders[i].caption;
    Winners.WinnerNames[j] = Liders[j].caption;
    std::swap(Num[j].caption, Num[i].caption);
    Liders[i].red = false;
    Liders[j].red = true;
    Num[i].red = false;
    Num[j].red = true;
    ShowRow(i);
    ShowRow(j);
}

void ModGame::PlaceWinner() {
    int i = NewWinnerSlot;
    // The list is whole before any window is shown: a run cut short there saves it as it is.
    Winners.WinnerScores[i] = GameScore;
    if (WinnerPlaced) {
        Liders[i].caption = NewWinnerName;
        Winners.WinnerNames[i] = NewWinnerName;
        Num[i].caption = PadScore(GameScore);
        ShowRow(i);
    } else {
        // A result that will not climb is shown now; one that climbs is shown at the end.
        if (i == 0 || GameScore <= Winners.WinnerScores[i - 1]) windows_.ShowWinners();
        WinnerPlaced = true;
    }
    if (i == 0) return;
    bool moved = false;
    // An equal score is not passed: of two equal results the older stays above.
    for (int j = i - 1; GameScore > Winners.WinnerScores[j]; i = j--) {
        SwapRows(i, j);
        NewWinnerSlot = static_cast<std::int16_t>(j);
        moved = true;
        if (j == 0) break;
    }
    if (moved) windows_.ShowWinners();
}

}  // namespace orbillo
