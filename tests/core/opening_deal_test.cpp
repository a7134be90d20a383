// The opening deal: colours from base-7 digits, squares from one rank, and a deal that
// forms a line dealt again.
#include "core/game/combinations.h"
#include "game_fixture.h"

namespace orbillo::test {
namespace {

// A draw u whose u * n has the floor k.
float DrawFor(double k, double n) { return static_cast<float>((k + 0.5) / n); }

struct ColorCase {
    const char* name;
    int a;
    std::array<int, 5> colors;
};

class OpeningColors : public GameFixture, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(OpeningColors, AreTheBaseSevenDigitsLowestFirst) {
    Draws({DrawFor(GetParam().a, 16807)});
    game().DrawOpeningColors();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(game().NextColors[k], GetParam().colors[k]) << k;
}

INSTANTIATE_TEST_SUITE_P(Table, OpeningColors,
                         ::testing::Values(ColorCase{"zero", 0, {0, 0, 0, 0, 0}},
                                           ColorCase{"last", 16806, {6, 6, 6, 6, 6}},
                                           ColorCase{"one", 1, {1, 0, 0, 0, 0}},
                                           ColorCase{"top digit", 2401 * 3, {0, 0, 0, 0, 3}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(OpeningSquares, FirstAndLastRankAreTheEndsOfTheBoard) {
    EXPECT_EQ(OpeningSquares(1), (std::array<std::int32_t, 5>{0, 1, 2, 3, 4}));
    EXPECT_EQ(OpeningSquares(2), (std::array<std::int32_t, 5>{0, 1, 2, 3, 5}));
    EXPECT_EQ(OpeningSquares(77), (std::array<std::int32_t, 5>{0, 1, 2, 3, 80}));
    EXPECT_EQ(OpeningSquares(78), (std::array<std::int32_t, 5>{0, 1, 2, 4, 5}));
    EXPECT_EQ(OpeningSquares(kOpeningSquareSets),
              (std::array<std::int32_t, 5>{76, 77, 78, 79, 80}));
}

TEST(OpeningSquares, EveryRankGivesDistinctIncreasingSquaresInOrder) {
    // Consecutive ranks must be consecutive sets in lexicographic order; a stride keeps it
    // quick while still crossing every block boundary of the first square.
    std::array<std::int32_t, 5> previous{};
    for (std::int32_t r = 1; r <= kOpeningSquareSets; r += (r < 200000 ? 1 : 997)) {
        const auto s = OpeningSquares(r);
        for (int k = 1; k < 5; ++k) ASSERT_LT(s[k - 1], s[k]) << "rank " << r;
        ASSERT_GE(s[0], 0);
        ASSERT_LE(s[4], 80);
        if (r > 1) {
            ASSERT_LT(previous, s) << "rank " << r;
        }
        previous = s;
    }
}

struct LineCase {
    const char* name;
    std::array<int, 5> squares;
    bool sameColor;
    bool dealtAgain;
};

class OpeningLine : public GameFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(OpeningLine, IsTakenBackOnlyWhenItStandsInALine) {
    const LineCase& c = GetParam();
    Board({});
    for (int k = 0; k < 5; ++k) {
        const int color = c.sameColor ? 2 : k;
        game().NewPositions[k] = c.squares[k];
        game().NextColors[k] = static_cast<std::int16_t>(color);
        Put(c.squares[k], color);
    }
    game().FreeSlots = 75;
    game().CheckOpeningLine();
    EXPECT_EQ(game().FreeSlots, c.dealtAgain ? 80 : 75);
    for (const int q : c.squares) EXPECT_EQ(Empty(q), c.dealtAgain) << q;
    EXPECT_EQ(log().size() == 6 && log().back() == "play D", c.dealtAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpeningLine,
    ::testing::Values(LineCase{"row", {0, 1, 2, 3, 4}, true, true},
                      LineCase{"column", {4, 13, 22, 31, 40}, true, true},
                      LineCase{"down_right", {0, 10, 20, 30, 40}, true, true},
                      LineCase{"down_left", {4, 12, 20, 28, 36}, true, true},
                      LineCase{"wrapping_down_right", {5, 15, 25, 35, 45}, true, false},
                      LineCase{"wrapping_down_left", {0, 8, 16, 24, 32}, true, false},
                      LineCase{"row_break", {6, 7, 8, 9, 10}, true, false},
                      LineCase{"row_of_mixed_colours", {0, 1, 2, 3, 4}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningLine, NewGameDealsAgainAfterALineWithFreshDraws) {
    // First deal: five reds on squares 0..4 (rank 1); second deal: colours 1,0,0,0,0 at the
    // same squares; then the next colours and the preview order.
    Board({});
    Draws({0.0f, 0.0f, DrawFor(1, 16807), 0.0f, 0.0f, 0.0f});
    game().NewGame();
    const Strings expected = {"set 0 100", "set 1 100",   "set 2 100",   "set 3 100",  "set 4 100",
                              "clear 0",   "clear 1",     "clear 2",     "clear 3",    "clear 4",
                              "play D",    "set 0 110",   "set 1 100",   "set 2 100",  "set 3 100",
                              "set 4 100", "next 0 1000", "next 1 1000", "next 2 1000"};
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(game().FreeSlots, 75);
    EXPECT_FALSE(game().BallSelected);
    EXPECT_EQ(game().PrevSelected, 0);
}

TEST_F(OpeningLine, ANewGameOnAnEmptyQueueDealsOnceAndCountsWhatItLacked) {
    // A Qt test's queue that runs dry must not hold the window in an endless deal.
    random.OnOverdraw({});
    Board({});
    game().NewGame();
    EXPECT_EQ(random.Overdrawn(), 4) << "colours, squares, next colours, preview order";
    EXPECT_EQ(game().FreeSlots, 75);
}

}  // namespace
}  // namespace orbillo::test
