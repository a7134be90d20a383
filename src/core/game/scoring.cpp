// Points for cleared balls, the last balls that fill the board, and the congratulation of a
// game that entered the winners list.
#include <algorithm>
#include <string>

#include "core/game/mod_game.h"

namespace orbillo {
namespace {

// Points for 5, 6, 7, 8 and 9 or more balls cleared at once, with and without the preview.
constexpr std::int32_t kPointsPreviewSeen[5] = {10, 12, 18, 28, 42};
constexpr std::int32_t kPointsBlind[5] = {12, 18, 28, 42, 56};

}  // namespace

void ModGame::AddScore(int count) {
    if (GameScore == 0) view_.SetScoreVisible(true);
    PreviewSeen = PreviewSeen || ShowNext;
    const int row = std::clamp(count, 5, 9) - 5;
    const std::int32_t points = PreviewSeen ? kPointsPreviewSeen[row] : kPointsBlind[row];
    // A game long enough to reach the top stays there: the list could not keep a higher score.
    GameScore = std::min(GameScore, kHighestScore - points) + points;
    view_.SetScoreColor(Tables.ColorRGB[BoardColor[SelectedSquare]]);
    const std::string digits = std::to_string(GameScore);
    view_.SetScoreCaption(digits);
    view_.SetCaption("Orbillo  " + digits);
    PreviewSeen = false;
    News.Scored(points, GameScore);

    if (GameScore <= Winners.WinnerScores[FreeWinnerSlot]) return;
    if (!NameAsked) {
        NewWinnerSlot = FreeWinnerSlot;
        if (SoundOn()) {
            // The fanfare cuts off the pop of the cleared balls and is cut after half a second.
            sound_.StopEffect();
            sound_.PlayEffect(Files.SoundFileC);
            for (int i = 0; i < 5; ++i) Delay();
            sound_.StopEffect();
        }
        const NameReply reply = windows_.AskName();
        if (reply.ok) {
            NameDialogOk(reply.text);
        } else {
            NameDialogCancel();
        }
        NameAsked = true;
    }
    if (!NameDeclined) {
        Winners.WinnerNames[NewWinnerSlot] = NewWinnerName;
        PlaceWinner();
    }
}

void ModGame::FillLastSquares() {
    ArrivalCheck = true;
    const int n = FreeSlots;
    Delay();
    int square = 0;
    for (int t = 0; t <= n; ++t) {
        while (!view_.SquareEmpty(square)) ++square;
        view_.SetSquareSprite(square, Tables.SpriteIndex[NextColors[t]][0]);
        BoardColor[square] = NextColors[t];
        NewPositions[t] = square;
        ++square;
    }
    FreeSlots = FreeSlots - n - 1;
    PlayerMoved = false;
    TellArrivals(n);
    FindLines(n);
    if (FreeSlots == -1) {
        News.BoardFull(GameScore);
        ShowPreview();
        CongratulateWinner();
    }
}

void ModGame::CongratulateWinner() {
    if (!NameAsked || NameDeclined || CongratsShown) return;
    if (SoundOn()) {
        sound_.StopEffect();
        sound_.PlayEffect(Files.SoundFileC);
        for (int i = 0; i < 3; ++i) Delay();
        sound_.StopEffect();
    }
    windows_.ShowCongratulation();
    CongratsShown = true;
}

}  // namespace orbillo
