// A new game: the Start command, the opening deal of five balls, and dealing again when
// the five happen to stand in a line.
#include <algorithm>
#include <cmath>

#include "core/game/combinations.h"
#include "core/game/mod_game.h"

namespace orbillo {
namespace {

constexpr std::int32_t kOpeningColorSets = 16807;  // 7^5

}  // namespace

void ModGame::StartCommand() {
    for (int i = 0; i < kSquares; ++i) view_.ClearSquare(i);
    GameScore = 0;
    view_.SetScoreVisible(false);
    view_.SetScoreCaption("");
    view_.SetCaption("Orbillo");
    for (int n = 0; n < 3; ++n) view_.ClearNext(n);
    view_.SetJumpEnabled(false);
    BallSelected = false;
    // Must run before the flags below are reset: it reads NameAsked, NameDeclined and
    // CongratsShown to decide whether a congratulation is still due.
    CongratulateWinner();
    CongratsShown = false;
    WinnerPlaced = false;
    NameAsked = false;
    NameDeclined = false;
    NewGame();
}

void ModGame::NewGame() {
    ShowNext = true;
    PreviewSeen = false;
    view_.SetMark(Option::ShowNext, true);
    view_.SetMark(Option::Score, true);
    view_.SetMark(Option::Sound, true);
    CongratsShown = false;
    FreeWinnerSlot = 9;
    // Walks upwards from the last row, so FreeWinnerSlot ends on the topmost row whose score is 0,
    // or stays 9 if none is.
    for (int i = kWinnerRows - 1; i >= 0; --i) {
        if (Winners.WinnerScores[i] == 0) FreeWinnerSlot = static_cast<std::int16_t>(i);
        Liders[i].red = false;
        Num[i].red = false;
        ShowRow(i);
    }
    do {
        DrawOpeningColors();
        DrawOpeningSquares();
        for (int k = 0; k < 5; ++k) {
            view_.SetSquareSprite(NewPositions[k], Tables.SpriteIndex[NextColors[k]][0]);
            BoardColor[NewPositions[k]] = NextColors[k];
        }
        // FreeSlots holds the number of empty squares minus one: 81 - 5 - 1 = 75. It is set before
        // the check, which raises it to 80 to ask for another deal.
        FreeSlots = 75;
        CheckOpeningLine();
    } while (FreeSlots == 80);
    if (News.Listening()) {
        std::vector<PlacedBall> balls;
        for (int k = 0; k < 5; ++k) balls.push_back({NewPositions[k], NextColors[k]});
        News.NewGameDealt(std::move(balls));
    }
    // Overwrites NextColors, which held the opening colours until here, so the board and the news
    // must have used them already.
    DrawNextColors();
    BuildDistanceMatrix();
    PrevSelected = 0;
}

// One draw gives all five colours as base 7 digits, lowest first: a = 9 gives 2, 1, 0, 0, 0.
void ModGame::DrawOpeningColors() {
    const auto a = static_cast<std::int32_t>(std::floor(double{Rnd()} * kOpeningColorSets));
    std::int32_t power = 1;
    for (int k = 0; k < 5; ++k, power *= 7) {
        NextColors[k] = static_cast<std::int16_t>((a / power) % 7);
    }
}

void ModGame::DrawOpeningSquares() {
    // The floor starts at 0 but OpeningSquares counts ranks from 1, hence the + 1.
    const auto r = static_cast<std::int32_t>(std::floor(double{Rnd()} * kOpeningSquareSets)) + 1;
    const auto squares = OpeningSquares(r);
    std::copy(squares.begin(), squares.end(), NewPositions.begin());
}

void ModGame::CheckOpeningLine() {
    for (int k = 1; k < 5; ++k) {
        if (NextColors[k] != NextColors[0]) return;
    }
    const auto& P = NewPositions;
    const auto all = [&](auto holds) {
        for (int k = 1; k < 5; ++k) {
            if (!holds(k)) return false;
        }
        return true;
    };
    // Relies on NewPositions being in increasing order. The row and column tests stop runs
    // wrapping round the edge: 8 and 18 differ by 10, yet lie in columns 8 and 0.
    if (all([&](int k) { return P[k] == P[k - 1] + 1 && P[k] / 9 == P[0] / 9; }) ||
        all([&](int k) { return P[k] == P[k - 1] + 9; }) ||
        all([&](int k) { return P[k] == P[k - 1] + 10 && P[k - 1] % 9 < 8; }) ||
        all([&](int k) { return P[k] == P[k - 1] + 8 && P[k - 1] % 9 > 0; })) {
        RemoveOpeningLine();
    }
}

void ModGame::RemoveOpeningLine() {
    for (int k = 0; k < 5; ++k) view_.ClearSquare(NewPositions[k]);
    PlayIfSound(Files.SoundFileD);
    // The board is empty again, 81 - 1, and this value makes NewGame repeat its loop.
    FreeSlots = 80;
}

}  // namespace orbillo
