// Runs of five or more balls of one colour through the squares just filled: finding them,
// emptying them, and what comes next (points, arrivals, or the player's turn).
#include <algorithm>
#include <array>

#include "core/game/mod_game.h"

namespace orbillo {
namespace {

// First and last row of the down-right diagonal row - column = d, and of the down-left
// diagonal row + column = s.
int DiagTopRow(int d) { return std::max(d, 0); }
int DiagBottomRow(int d) { return std::min(8, 8 + d); }
int AntiDiagTopRow(int s) { return std::max(0, s - 8); }
int AntiDiagBottomRow(int s) { return std::min(s, 8); }

// The most that the four lines through one square can hold: itself and 4 times 8.
constexpr int kMaxContribution = 33;

struct Contribution {
    std::array<std::int16_t, kMaxContribution> squares{};
    int size = 0;
};

}  // namespace

void ModGame::FindLines(int last) {
    bool found = false;
    for (int idx = 0; idx <= last; ++idx) {
        const int p = NewPositions[idx];
        const int c = BoardColor[p];
        const int r = p / 9;
        const int k = p % 9;

        Contribution own;
        own.squares[own.size++] = static_cast<std::int16_t>(p);
        bool any = false;
        std::array<std::int16_t, 8> run{};
        int n = 0;
        const auto take = [&](int q) {
            if (view_.SquareEmpty(q) || BoardColor[q] != c) return false;
            run[n++] = static_cast<std::int16_t>(q);
            return true;
        };
        // A direction counts when its two walks passed four balls or more besides p.
        const auto endDirection = [&] {
            if (n >= 4) {
                any = true;
                for (int i = 0; i < n; ++i) own.squares[own.size++] = run[i];
            }
            n = 0;
        };

        for (int q = p - 1; q >= 0 && q / 9 == r && take(q); --q) {
        }
        for (int q = p + 1; q <= 80 && q / 9 == r && take(q); ++q) {
        }
        endDirection();
        for (int row = r; row > 0 && take(9 * (row - 1) + k); --row) {
        }
        for (int row = r; row < 8 && take(9 * (row + 1) + k); ++row) {
        }
        endDirection();
        // Diagonals shorter than five squares cannot hold a line and are not walked.
        const int s = r + k;
        if (s >= 4 && s <= 12) {
            for (int row = r; row > AntiDiagTopRow(s) && take(8 * (row - 1) + s); --row) {
            }
            for (int row = r; row < AntiDiagBottomRow(s) && take(8 * (row + 1) + s); ++row) {
            }
            endDirection();
        }
        const int d = r - k;
        if (d >= -4 && d <= 4) {
            for (int row = r; row > DiagTopRow(d) && take(10 * (row - 1) - d); --row) {
            }
            for (int row = r; row < DiagBottomRow(d) && take(10 * (row + 1) - d); ++row) {
            }
            endDirection();
        }
        if (!any) continue;
        if (!found) {
            LineSquares.clear();
            LineSquares.reserve(3 * kMaxContribution);
            found = true;
        }
        LineSquares.insert(LineSquares.end(), own.squares.begin(), own.squares.begin() + own.size);
    }

    if (found) {
        // Several arrived balls can share lines; the first occurrence of a square stays.
        std::vector<std::int16_t> distinct;
        distinct.reserve(LineSquares.size());
        for (const std::int16_t q : LineSquares) {
            if (std::find(distinct.begin(), distinct.end(), q) == distinct.end()) {
                distinct.push_back(q);
            }
        }
        LineSquares.swap(distinct);
    }

    const bool afterMove = last == 0 && !ArrivalCheck;
    if (afterMove) {
        if (found) {
            ClearLineBalls(static_cast<int>(LineSquares.size()));
            BuildDistanceMatrix();
        } else if (FreeSlots > 2) {
            DrawArrivalSquares();
        } else {
            FillLastSquares();
        }
    } else {
        if (found) ClearLineBalls(static_cast<int>(LineSquares.size()));
        DrawNextColors();
        BuildDistanceMatrix();
    }
}

void ModGame::ClearLineBalls(int count) {
    if (SoundOn()) {
        sound_.PlayEffect(Files.SoundFileD);
    } else {
        Delay();
    }
    for (int i = 0; i < count; ++i) view_.ClearSquare(LineSquares[i]);
    if (News.Listening()) {
        std::vector<PlacedBall> balls;
        for (int i = 0; i < count; ++i)
            balls.push_back({LineSquares[i], BoardColor[LineSquares[i]]});
        News.BallsCleared(balls);
    }
    FreeSlots += count;
    if (PlayerMoved) AddScore(count);
}

}  // namespace orbillo
