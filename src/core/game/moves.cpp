// Selecting a ball and moving it along free orthogonal steps: the click handler, the step
// matrix, the search for reachable squares and the shortest path of a traced move.
#include <array>

#include "core/game/mod_game.h"

namespace orbillo {

void ModGame::SquareClick(int t) {
    sound_.StopEffect();
    if (!BallSelected) {
        if (!view_.SquareEmpty(t)) SelectSquare(t);
        return;
    }
    if (!view_.SquareEmpty(t)) {
        SelectSquare(t);
        return;
    }
    const int count = ReachCount;
    for (int k = 0; k <= count; ++k) {
        if (ReachList[k] == t) {
            MoveBall(t);
            return;
        }
    }
    News.MoveRefused(t);
    if (SoundOn()) {
        // The jump click is asked for too, and dropped while the refusal plays.
        sound_.PlayEffect(Files.SoundFileN);
        sound_.PlayEffect(Files.SoundFileJ);
    }
}

void ModGame::SelectSquare(int i) {
    SelectedSquare = static_cast<std::int16_t>(i);
    FindReachable(ReachCount);
    if (!view_.SquareEmpty(PrevSelected)) {
        view_.SetSquareSprite(PrevSelected, Tables.SpriteIndex[BoardColor[PrevSelected]][0]);
    }
    JumpFrame = 1;
    JumpStep = 0;
    PrevSelected = SelectedSquare;
    PlayIfSound(Files.SoundFileJ);
    view_.SetJumpEnabled(true);
}

void ModGame::MoveBall(int t) {
    if (TraceOn) {
        FindShortestPaths(ReachCount);
        TracePath(t);
    } else {
        Delay();
        view_.ClearSquare(SelectedSquare);
    }
    view_.SetJumpEnabled(false);
    view_.SetSquareSprite(t, Tables.SpriteIndex[BoardColor[SelectedSquare]][0]);
    if (SoundOn()) {
        sound_.PlayEffect(Files.SoundFileJ);
        Delay();
        sound_.StopEffect();
    }
    NewPositions[0] = t;
    BoardColor[t] = BoardColor[SelectedSquare];
    News.BallMoved(t, BoardColor[t]);
    PlayerMoved = true;
    BallSelected = false;
    ArrivalCheck = false;
    FindLines(0);
}

void ModGame::BuildDistanceMatrix() {
    // Emptiness is read once per square: the view is not asked 6561 times for 81 answers.
    std::array<bool, kSquares> empty{};
    for (int b = 0; b < kSquares; ++b) empty[b] = view_.SquareEmpty(b);
    for (int a = 0; a < kSquares; ++a) {
        auto& row = DistanceMatrix[a];
        row.fill(kNoStep);
        row[a] = 0;
        if (a >= 9 && empty[a - 9]) row[a - 9] = 1;
        if (a % 9 != 0 && empty[a - 1]) row[a - 1] = 1;
        if (a % 9 != 8 && empty[a + 1]) row[a + 1] = 1;
        if (a + 9 < kSquares && empty[a + 9]) row[a + 9] = 1;
    }
}

void ModGame::FindReachable(std::int16_t& count) {
    std::array<bool, kSquares> visited{};
    BallSelected = true;
    visited[SelectedSquare] = true;
    count = 0;
    ReachList[0] = SelectedSquare;
    for (int head = 0; head <= count; ++head) {
        const int c = ReachList[head];
        for (const int n : {c - 1, c - 9, c + 1, c + 9}) {
            if (n < 0 || n >= kSquares) continue;
            if (DistanceMatrix[c][n] == 1 && !visited[n]) {
                visited[n] = true;
                ReachList[++count] = static_cast<std::int16_t>(n);
            }
        }
    }
}

void ModGame::FindShortestPaths(const std::int16_t& count) {
    const int s = ReachList[0];
    auto& fromS = DistanceMatrix[s];
    for (int i = 0; i <= count; ++i) {
        const int li = ReachList[i];
        for (int j = i + 1; j <= count; ++j) {
            const int lj = ReachList[j];
            const std::int32_t d = fromS[li] + DistanceMatrix[li][lj];
            // Less or equal: of equal paths the one through the later square wins.
            if (d <= fromS[lj]) {
                fromS[lj] = d;
                PathPrev[lj] = static_cast<std::int16_t>(li);
            }
        }
    }
}

void ModGame::TracePath(int target) {
    MovePath[0] = static_cast<std::int16_t>(target);
    int i = 0;
    while (MovePath[i] != SelectedSquare) {
        MovePath[i + 1] = PathPrev[MovePath[i]];
        ++i;
    }
    MoveLength = static_cast<std::int16_t>(i);
    AnimateMove();
}

}  // namespace orbillo
