// A new game: the Start command, the opening deal of five balls, and dealing again when
// the five happen to stand in a line.
#include <cmath>

#include "game/mod_game.h"

namespace orbillo {
namespace {

constexpr std::int32_t kOpeningColorSets = 16807;    // 7^5
constexpr std::int32_t kOpeningSquareSets = 25621596;  // C(81, 5)

// The product is formed whole before the division, so the result is exact. At the largest argument
// used here it is 80 * 79 * 78 * 77 = 37957920, which fits in 32 bits.
std::int32_t Choose4(std::int32_t n) { return n * (n - 1) * (n - 2) * (n - 3) / 24; }
std::int32_t Choose3(std::int32_t n) { return n * (n - 1) * (n - 2) / 6; }
std::int32_t Choose2(std::int32_t n) { return n * (n - 1) / 2; }
std::int32_t Choose1(std::int32_t n) { return n; }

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
    // WinnerPlaced and the name flags still hold what the last game left while this runs, and are
    // cleared after it. Left set, WinnerPlaced would send the next result into the other branch of
    // PlaceWinner.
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
    view_.SetShowNextMark(true);
    view_.SetScoreMark(true);
    view_.SetSoundMark(true);
    CongratsShown = false;
    FreeWinnerSlot = 9;
    for (int i = kWinnerRows - 1; i >= 0; --i) {
        // The rows are walked upwards, so the topmost zero score wins: with rows 0 to 3 filled the
        // slot ends at 4, and a full list leaves it at 9.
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
        // FreeSlots is one less than the number of empty squares: five balls on 81 squares give
        // 75. CheckOpeningLine changes it to 80, an empty board, when the deal was a line, and the
        // loop deals again.
        FreeSlots = 75;
        CheckOpeningLine();
    } while (FreeSlots == 80);
    DrawNextColors();
    BuildDistanceMatrix();
    PrevSelected = 0;
}

void ModGame::DrawOpeningColors() {
    // One draw yields all five colours as the base-7 digits of a, lowest first: a draw of 0.1
    // gives a = 1680 and the colours 0, 2, 6, 4, 0.
    const auto a = static_cast<std::int32_t>(std::floor(double{Rnd()} * kOpeningColorSets));
    std::int32_t power = 1;
    for (int k = 0; k < 5; ++k, power *= 7) {
        NextColors[k] = static_cast<std::int16_t>((a / power) % 7);
    }
}

void ModGame::DrawOpeningSquares() {
    // The rank picks one set of five squares in the lexicographic order of sorted lists:
    // each square in turn skips the whole blocks of sets that start lower.
    std::int32_t r =
        static_cast<std::int32_t>(std::floor(double{Rnd()} * kOpeningSquareSets)) + 1;
    std::int32_t p = -1;
    std::int32_t (*const blocks[4])(std::int32_t) = {Choose4, Choose3, Choose2, Choose1};
    for (int k = 0; k < 4; ++k) {
        std::int32_t s = 0;
        std::int32_t before = 0;
        do {
            ++p;
            before = s;
            // Adds the number of ways to choose the remaining squares above p. Rank 1581581 is one
            // past the C(80, 4) = 1581580 sets that start at 0, so p moves on to 1, r falls to 1,
            // and the squares come out as 1 to 5.
            s += blocks[k](80 - p);
        } while (s < r);
        NewPositions[k] = p;
        r -= before;
    }
    // Once four squares are fixed, each later square is one set, so the remaining rank, counted
    // from 1, is the distance from the fourth.
    NewPositions[4] = p + r;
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
    // NewPositions is ascending, so each direction needs only its positive step. The row and
    // column tests stop a line from running over the edge: 8 and 18 differ by 10 but are no
    // diagonal neighbours.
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
    FreeSlots = 80;
}

}  // namespace orbillo
