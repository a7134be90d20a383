// Checks the board, the counts and the selection against each other.
#include "sim/invariants.h"

namespace orbillo::sim {
namespace {

bool RunOfFive(const Session& s) {
    // Gives -1 both off the board and on an empty square, so a run ends at either. As c is never
    // negative below, the counting loop must stop at the edge.
    const auto colorAt = [&](int row, int col) {
        if (row < 0 || row > 8 || col < 0 || col > 8) return -1;
        const int q = row * 9 + col;
        return s.view.squares[q] < 0 ? -1 : int{s.game.BoardColor[q]};
    };
    static constexpr int kDirections[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (int q = 0; q < kSquares; ++q) {
        const int c = colorAt(q / 9, q % 9);
        if (c < 0) continue;
        for (const auto& d : kDirections) {
            // Count only from the first ball of a run.
            if (colorAt(q / 9 - d[0], q % 9 - d[1]) == c) continue;
            int n = 1;
            while (colorAt(q / 9 + n * d[0], q % 9 + n * d[1]) == c) ++n;
            // A run of five on squares 0 to 4 is counted once along the row, from square 0;
            // squares 1 to 4 are skipped because the ball behind them has the same colour.
            if (n >= 5) return true;
        }
    }
    return false;
}

}  // namespace

std::string CheckInvariants(const Session& s) {
    const ModGame& g = s.game;
    int empty = 0;
    for (int q = 0; q < kSquares; ++q) {
        const int k = s.view.squares[q];
        if (k < 0) {
            ++empty;
            continue;
        }
        const int c = g.BoardColor[q];
        if (c < 0 || c > 6)
            return "square " + std::to_string(q) + " has colour " + std::to_string(c);
        if (!IsBoardSprite(k) || SpriteColor(k) != c) {
            return "square " + std::to_string(q) + " shows sprite " + std::to_string(k) +
                   " for colour " + std::to_string(c);
        }
    }
    // FreeSlots runs one below the true count: 75 with 76 empty squares after the deal, and -1 on
    // a full board.
    if (g.FreeSlots + 1 != empty) {
        return "FreeSlots " + std::to_string(g.FreeSlots) + " with " + std::to_string(empty) +
               " empty squares";
    }
    if (RunOfFive(s)) return "a run of five stands on the board";
    for (int n = 0; n < 3; ++n) {
        const int k = s.view.next[n];
        // A negative value is a cleared preview box and passes.
        if (k >= 0 && !IsPreviewSprite(k)) return "preview box shows sprite " + std::to_string(k);
    }
    if (g.BallSelected != s.view.jump) return "the bounce timer does not follow the selection";
    // SelectedSquare is looked up only while a ball is selected; otherwise its value is not
    // checked at all.
    if (g.BallSelected && s.view.squares[g.SelectedSquare] < 0)
        return "the selected square is empty";
    return {};
}

}  // namespace orbillo::sim
