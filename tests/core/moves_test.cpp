// Selecting a ball, the squares it can reach, and moves with and without a trace.
#include "game_fixture.h"

namespace orbillo::test {
namespace {

class Moves : public GameFixture {};

TEST_F(Moves, StepMatrixNeverWrapsAcrossARowEnd) {
    Board({});
    const auto& m = game().DistanceMatrix;
    EXPECT_EQ(m[8][9], kNoStep);
    EXPECT_EQ(m[9][8], kNoStep);
    EXPECT_EQ(m[17][18], kNoStep);
    EXPECT_EQ(m[8][7], 1);
    EXPECT_EQ(m[8][17], 1);
    EXPECT_EQ(m[40][40], 0);
    EXPECT_EQ(m[40][42], kNoStep);
    Put(41, 3);
    game().BuildDistanceMatrix();
    EXPECT_EQ(m[40][41], kNoStep) << "a step onto a ball";
    EXPECT_EQ(m[41][40], 1) << "a step off a ball";
    EXPECT_EQ(m[41][41], 0);
}

TEST_F(Moves, ReachableSquaresComeInBreadthFirstOrderLeftUpRightDown) {
    Board({{0, 0}});
    game().SelectedSquare = 0;
    game().FindReachable(game().ReachCount);
    EXPECT_EQ(game().ReachCount, 80);
    const std::vector<int> first(game().ReachList.begin(), game().ReachList.begin() + 7);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 9, 2, 10, 18, 3}));
    EXPECT_TRUE(game().BallSelected);
}

TEST_F(Moves, WalledInSquaresAreNotReachable) {
    // Square 0 is shut in by 1 and 9; the ball on 40 cannot get there.
    Board({{1, 2}, {9, 2}, {40, 4}});
    game().SelectedSquare = 40;
    game().FindReachable(game().ReachCount);
    const auto begin = game().ReachList.begin();
    const auto end = begin + game().ReachCount + 1;
    EXPECT_EQ(std::find(begin, end, 0), end);
    EXPECT_EQ(game().ReachCount, 77);
}

TEST_F(Moves, TracedPathsFollowTheLastEqualNeighbour) {
    Board({{0, 0}});
    game().SelectedSquare = 0;
    game().FindReachable(game().ReachCount);
    game().FindShortestPaths(game().ReachCount);
    const auto pathTo = [&](int t) {
        std::vector<int> path{t};
        while (path.back() != 0) path.push_back(game().PathPrev[path.back()]);
        return std::vector<int>(path.rbegin(), path.rend());
    };
    EXPECT_EQ(pathTo(10), (std::vector<int>{0, 9, 10}));
    EXPECT_EQ(pathTo(80),
              (std::vector<int>{0, 9, 18, 27, 36, 45, 54, 63, 72, 73, 74, 75, 76, 77, 78, 79, 80}));
    EXPECT_EQ(game().DistanceMatrix[0][80], 16);
}

TEST_F(Moves, APathLongerThanFortyEightStepsIsTracedWhole) {
    // The path buffer must hold any path the board allows; a chain of 60 steps is traced and
    // animated to its end.
    Board({{20, 3}});
    game().SelectedSquare = 20;
    for (int q = 21; q <= 80; ++q) game().PathPrev[q] = static_cast<std::int16_t>(q - 1);
    game().JumpFrame = 1;
    game().TracePath(80);
    EXPECT_EQ(game().MoveLength, 60);
    EXPECT_EQ(game().MovePath[60], 20);
    EXPECT_EQ(game().MovePath[0], 80);
    for (int q = 20; q < 80; ++q) EXPECT_TRUE(Empty(q)) << q;
}

TEST_F(Moves, ClickStateMachine) {
    Board({{10, 1}, {20, 2}});
    // Nothing selected, an empty square: only the playing effect stops.
    EXPECT_EQ(LogOf([&] { game().SquareClick(40); }), (Strings{"stop"}));
    EXPECT_FALSE(game().BallSelected);
    // Select the ball on 10: the previous selection square 0 is empty, so nothing is reset.
    EXPECT_EQ(LogOf([&] { game().SquareClick(10); }), (Strings{"stop", "play J", "jump on"}));
    EXPECT_TRUE(game().BallSelected);
    EXPECT_EQ(game().SelectedSquare, 10);
    // Another ball: the first one is shown at rest.
    EXPECT_EQ(LogOf([&] { game().SquareClick(20); }),
              (Strings{"stop", "set 10 110", "play J", "jump on"}));
    // The same ball again restarts its bounce.
    game().JumpTick();
    EXPECT_EQ(LogOf([&] { game().SquareClick(20); }),
              (Strings{"stop", "set 20 120", "play J", "jump on"}));
    EXPECT_EQ(game().JumpFrame, 1);
    EXPECT_EQ(game().JumpStep, 0);
}

TEST_F(Moves, UnreachableClickIsRefusedAndTheBallStaysSelected) {
    Board({{1, 2}, {9, 2}, {40, 4}});
    game().SquareClick(40);
    EXPECT_EQ(LogOf([&] { game().SquareClick(0); }), (Strings{"stop", "play N", "play J"}));
    EXPECT_TRUE(game().BallSelected);
    EXPECT_TRUE(view().jump);
    view().mark(Option::Sound) = false;
    EXPECT_EQ(LogOf([&] { game().SquareClick(0); }), (Strings{"stop"}));
}

TEST_F(Moves, UntracedMovePausesShowsTheBallAtRestAndBringsArrivals) {
    Board({{40, 4}});
    game().NextLast = 2;
    game().NextColors = {1, 2, 3, 0, 0};
    game().SquareClick(40);
    // Arrival squares (rank 0: the first three empty squares), then the next colours.
    Draws({0.0f, 0.0f});
    const Strings expected = {"stop",       "pause 100", "clear 40",  "jump off",
                              "set 44 140", "play J",    "pause 100", "stop",
                              "pause 100",  "set 0 110", "set 1 120", "set 2 130"};
    EXPECT_EQ(LogOf([&] { game().SquareClick(44); }), expected);
    EXPECT_FALSE(game().BallSelected);
    EXPECT_EQ(game().SelectedSquare, 40) << "still names the source";
    EXPECT_EQ(game().BoardColor[40], 4) << "the source keeps its colour";
    EXPECT_EQ(game().FreeSlots, 76);
}

TEST_F(Moves, AFullBoardStillLetsABallBeSelected) {
    Board({});
    for (int q = 0; q < kSquares; ++q) Put(q, q % 2 == 0 ? q % 7 : (q + 3) % 7);
    game().FreeSlots = -1;
    game().BuildDistanceMatrix();
    game().SquareClick(40);
    EXPECT_TRUE(game().BallSelected);
    EXPECT_EQ(game().ReachCount, 0);
}

}  // namespace
}  // namespace orbillo::test
