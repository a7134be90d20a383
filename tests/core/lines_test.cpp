// Finding runs of five or more through the squares just filled, and emptying them.
#include <set>

#include "game_fixture.h"

namespace orbillo::test {
namespace {

// Lays balls of one colour on an empty board, names the squares just filled and lets FindLines
// look for runs through them. Range lists squares at a fixed step, both ends included: 1 follows a
// row, 9 a column, 10 and 8 the two diagonals. Join merges such lists and keeps a shared square
// once, so the number of balls stays right where lines cross. The table checks which balls go, and
// the single tests check the order in which their squares are collected and the log.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> v;
    for (int q = from; q <= to; q += step) v.push_back(q);
    return v;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::set<int> all;
    for (const auto& p : parts) all.insert(p.begin(), p.end());
    return {all.begin(), all.end()};
}

struct LineCase {
    const char* name;
    std::vector<int> balls;     // all of colour 0
    std::vector<int> examined;  // NewPositions(0..last)
    int count;                  // balls cleared, 0 for none
};

// The single tests below share this class but have no table entry, so they must not call GetParam.
class Lines : public GameFixture, public ::testing::WithParamInterface<LineCase> {};

// Lines made by arriving balls: they vanish, then the next colours are drawn.
TEST_P(Lines, ClearExactlyTheRunsThroughTheExaminedSquares) {
    const LineCase& c = GetParam();
    Board({});
    for (const int q : c.balls) Put(q, 0);
    game().FreeSlots = 80 - static_cast<int>(c.balls.size());
    for (std::size_t i = 0; i < c.examined.size(); ++i) game().NewPositions[i] = c.examined[i];
    game().ArrivalCheck = true;
    game().PlayerMoved = false;
    Draws({0.0f});
    // FindLines takes the index of the last examined square, not their number, so one square means
    // 0.
    game().FindLines(static_cast<int>(c.examined.size()) - 1);

    int cleared = 0;
    for (const int q : c.balls) cleared += Empty(q) ? 1 : 0;
    EXPECT_EQ(cleared, c.count);
    EXPECT_EQ(game().FreeSlots, 80 - static_cast<int>(c.balls.size()) + c.count);
    if (c.count > 0) {
        // A square lying on several runs may be listed only once, or this size would exceed the
        // count.
        EXPECT_EQ(static_cast<int>(game().LineSquares.size()), c.count);
        EXPECT_EQ(log().front(), "play D");
        EXPECT_EQ(game().GameScore, 0) << "arrivals score nothing";
    }
}

// Squares 7 to 11 are consecutive numbers but split into 7, 8 and 9, 10, 11 at the row's end, so
// nothing clears. Four lines of nine through the centre hold 36 squares with 40 counted four
// times, which leaves 33. The outer columns of the last case add 6 new squares each, making 45.
INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        LineCase{"row_of_five", Range(36, 40, 1), {40}, 5},
        LineCase{"row_of_four", Range(36, 39, 1), {39}, 0},
        LineCase{"no_run_across_a_row_end", Range(7, 11, 1), {9}, 0},
        LineCase{"column_of_six", Range(4, 49, 9), {22}, 6},
        LineCase{
            "cross_counts_the_centre_once", Join({Range(36, 40, 1), Range(4, 40, 9)}), {40}, 9},
        LineCase{"everything_through_the_centre",
                 Join({Range(36, 44, 1), Range(4, 76, 9), Range(0, 80, 10), Range(8, 72, 8)}),
                 {40},
                 33},
        LineCase{"shortest_down_left_diagonal", Range(4, 36, 8), {20}, 5},
        LineCase{"shortest_down_right_diagonal", Range(4, 44, 10), {24}, 5},
        LineCase{"corner_zero", Range(0, 40, 10), {0}, 5},
        LineCase{"corner_eighty", Range(40, 80, 10), {80}, 5},
        LineCase{"shared_line_of_two_arrivals", Range(36, 40, 1), {38, 40}, 5},
        LineCase{"three_arrivals_beyond_one_square_s_room",
                 Join({Range(36, 44, 1), Range(0, 72, 9), Range(4, 76, 9), Range(8, 80, 9),
                       Range(0, 80, 10), Range(8, 72, 8)}),
                 {36, 40, 44},
                 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lines, ContributionsKeepTheOrderOfTheWalks) {
    // A cross through 40: the square itself, the row left then right, the column up then down.
    Board({});
    for (const int q : Join({Range(38, 42, 1), Range(22, 58, 9)})) Put(q, 5);
    game().NewPositions[0] = 40;
    game().ArrivalCheck = true;
    Draws({0.0f});
    game().FindLines(0);
    EXPECT_EQ(game().LineSquares, (std::vector<std::int16_t>{40, 39, 38, 41, 42, 31, 22, 49, 58}));
}

TEST_F(Lines, FirstOccurrenceOfASquareKeepsItsPlace) {
    Board({});
    for (const int q : Range(36, 40, 1)) Put(q, 2);
    game().NewPositions[0] = 38;
    game().NewPositions[1] = 40;
    game().ArrivalCheck = true;
    Draws({0.0f});
    game().FindLines(1);
    // The walk from 38 already collects all five squares, so the walk from 40 adds nothing and
    // does not move 40 to the front.
    EXPECT_EQ(game().LineSquares, (std::vector<std::int16_t>{38, 37, 36, 39, 40}));
}

TEST_F(Lines, WithSoundOffTheClearingPausesInstead) {
    Board({});
    for (const int q : Range(36, 40, 1)) Put(q, 1);
    view().mark(Option::Sound) = false;
    game().NewPositions[0] = 36;
    game().ArrivalCheck = true;
    Draws({0.0f});
    game().FindLines(0);
    EXPECT_EQ(log(),
              (Strings{"pause 100", "clear 36", "clear 37", "clear 38", "clear 39", "clear 40"}));
}

}  // namespace
}  // namespace orbillo::test
