// Balls that arrive after a move that cleared nothing: their colours, drawn ahead and shown
// in the preview, their squares, and the Show next command.
#include <algorithm>
#include <cmath>

#include "core/game/combinations.h"
#include "core/game/mod_game.h"

namespace orbillo {
namespace {

// The six orders of the three preview boxes, in lexicographic order.
constexpr int kPreviewOrder[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                     {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// The floor of u * n, with the product worked out in double precision.
int Draw(float u, double n) { return static_cast<int>(std::floor(double{u} * n)); }

}  // namespace

void ModGame::DrawNextColors() {
    NextLast = static_cast<std::int16_t>(FreeSlots);
    if (FreeSlots == 0) {
        // Six, not seven: the last single ball is never light blue.
        NextColors[0] = static_cast<std::int16_t>(Draw(Rnd(), 6));
    } else if (FreeSlots == 1) {
        const int v = Draw(Rnd(), 49);
        NextColors[0] = static_cast<std::int16_t>(v % 7);
        NextColors[1] = static_cast<std::int16_t>(v / 7);
    } else {
        const int v = Draw(Rnd(), 343);
        NextColors[0] = static_cast<std::int16_t>(v % 7);
        NextColors[1] = static_cast<std::int16_t>((v / 7) % 7);
        NextColors[2] = static_cast<std::int16_t>(v / 49);
        NextLast = 2;
    }
    if (ShowNext) ShowPreview();
}

void ModGame::DrawArrivalSquares() {
    // One rank among the C(E, 3) choices of three of the E empty squares, numbered in board
    // order, turned into the choice of that rank in lexicographic order.
    const double f = FreeSlots;
    const double choices = (std::pow(f, 3) - f) / 6;
    const auto rank = static_cast<std::int64_t>(std::floor(choices * double{Rnd()}));

    const auto positions = ArrivalPositions(FreeSlots, rank);
    std::copy(positions.begin(), positions.end(), NewPositions.begin());

    // The n-th empty square: every occupied square up to it shifts it one further.
    for (int t = 0; t < 3; ++t) {
        for (int j = 0; j <= NewPositions[t]; ++j) {
            if (!view_.SquareEmpty(j)) ++NewPositions[t];
        }
    }
    PlaceArrivals();
}

void ModGame::PlaceArrivals() {
    Delay();
    ArrivalCheck = true;
    for (int t = 0; t <= NextLast; ++t) {
        view_.SetSquareSprite(NewPositions[t], Tables.SpriteIndex[NextColors[t]][0]);
        BoardColor[NewPositions[t]] = NextColors[t];
    }
    PlayerMoved = false;
    FreeSlots = FreeSlots - NextLast - 1;
    TellArrivals(NextLast);
    FindLines(NextLast);
}

void ModGame::TellArrivals(int last) {
    if (!News.Listening()) return;
    std::vector<PlacedBall> balls;
    for (int t = 0; t <= last; ++t) balls.push_back({NewPositions[t], NextColors[t]});
    News.BallsArrived(std::move(balls));
}

void ModGame::ShowPreview() {
    switch (FreeSlots) {
        case -1:
            for (int n = 0; n < 3; ++n) view_.ClearNext(n);
            break;
        case 0:
            view_.SetNextSprite(0, PreviewSprite(NextColors[0]));
            view_.ClearNext(1);
            view_.ClearNext(2);
            News.PreviewShown({NextColors[0]});
            break;
        case 1: {
            const int i = Draw(Rnd(), 2);
            view_.SetNextSprite(0, PreviewSprite(NextColors[i]));
            view_.SetNextSprite(1, PreviewSprite(NextColors[1 - i]));
            view_.ClearNext(2);
            News.PreviewShown({NextColors[i], NextColors[1 - i]});
            break;
        }
        default: {
            // The order is drawn afresh each time, so the boxes tell nothing of the squares.
            const int p = Draw(Rnd(), 6);
            for (int t = 0; t < 3; ++t) {
                view_.SetNextSprite(t, PreviewSprite(NextColors[kPreviewOrder[p][t]]));
            }
            News.PreviewShown({NextColors[kPreviewOrder[p][0]], NextColors[kPreviewOrder[p][1]],
                               NextColors[kPreviewOrder[p][2]]});
            break;
        }
    }
}

void ModGame::ShowNextCommand() {
    News.OptionSwitched(Option::ShowNext, !ShowNext);
    ShowNext = !ShowNext;
    PreviewSeen = true;
    if (ShowNext) {
        ShowPreview();
    } else {
        for (int n = 0; n < 3; ++n) view_.ClearNext(n);
    }
    view_.SetMark(Option::ShowNext, !view_.Mark(Option::ShowNext));
}

}  // namespace orbillo
