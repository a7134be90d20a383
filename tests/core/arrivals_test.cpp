// Arriving balls: their colours drawn ahead, the preview, the choice of their squares.
#include "core/game/combinations.h"
#include "game_fixture.h"

namespace orbillo::test {
namespace {

float DrawFor(double k, double n) { return static_cast<float>((k + 0.5) / n); }

struct ColorsCase {
    const char* name;
    int freeSlots;
    std::vector<float> draws;
    int nextLast;
    std::vector<int> colors;
    Strings log;  // with the preview on
};

class NextColors : public GameFixture, public ::testing::WithParamInterface<ColorsCase> {};

TEST_P(NextColors, AreDrawnForTheEmptySquaresOfNowAndPreviewed) {
    const ColorsCase& c = GetParam();
    Board({});
    game().FreeSlots = c.freeSlots;
    game().ShowNext = true;
    for (const float u : c.draws) Draws({u});
    game().DrawNextColors();
    EXPECT_EQ(game().NextLast, c.nextLast);
    for (std::size_t i = 0; i < c.colors.size(); ++i) EXPECT_EQ(game().NextColors[i], c.colors[i]);
    EXPECT_EQ(log(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NextColors,
    ::testing::Values(
        // One empty square: six colours only, box 0 alone.
        ColorsCase{"one_square", 0, {0.99999994f}, 0, {5}, {"next 0 1555", "nonext 1", "nonext 2"}},
        // Two: v = 7 * c1 + c0, boxes in drawn order.
        ColorsCase{"two_squares_swapped",
                   1,
                   {DrawFor(7 * 4 + 2, 49), 0.75f},
                   1,
                   {2, 4},
                   {"next 0 1444", "next 1 1222", "nonext 2"}},
        // Three digits of v; the order row 5 shows them backwards.
        ColorsCase{"three_backwards",
                   40,
                   {DrawFor(49 * 6 + 7 * 1 + 3, 343), 0.99f},
                   2,
                   {3, 1, 6},
                   {"next 0 1666", "next 1 1111", "next 2 1333"}},
        // A full board still draws three colours, but shows nothing.
        ColorsCase{"full_board",
                   -1,
                   {DrawFor(100, 343)},
                   2,
                   {2, 0, 2},
                   {"nonext 0", "nonext 1", "nonext 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextColors, WithThePreviewOffOnlyOneNumberIsDrawn) {
    Board({});
    game().FreeSlots = 40;
    game().ShowNext = false;
    Draws({0.5f});
    game().DrawNextColors();
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(random.Left(), 0) << "the queue should be used up";
}

TEST(ArrivalPositions, RanksRunThroughTheChoicesInLexicographicOrder) {
    // Five empty squares (FreeSlots 4): C(5, 3) = 10 choices.
    const std::vector<std::array<std::int32_t, 3>> expected = {
        {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
        {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};
    for (int r = 0; r < 10; ++r) EXPECT_EQ(ArrivalPositions(4, r), expected[r]) << r;
    // The last rank of an empty board.
    EXPECT_EQ(ArrivalPositions(80, 85319), (std::array<std::int32_t, 3>{78, 79, 80}));
}

class Arrivals : public GameFixture {};

TEST_F(Arrivals, FourEmptySquaresGiveEachOfTheFourChoices) {
    // Empty squares 3, 20, 50, 77; the draw picks the rank among 4 choices.
    const std::vector<std::array<int, 3>> choices = {
        {3, 20, 50}, {3, 20, 77}, {3, 50, 77}, {20, 50, 77}};
    for (int rank = 0; rank < 4; ++rank) {
        Board({});
        for (int q = 0; q < kSquares; ++q) {
            if (q != 3 && q != 20 && q != 50 && q != 77) Put(q, (q % 9 + 2 * (q / 9)) % 7);
        }
        game().FreeSlots = 3;
        game().NextLast = 2;
        // No neighbour of an empty square is light blue, so the arrivals make no line.
        game().NextColors = {6, 6, 6, 0, 0};
        Draws({DrawFor(rank, 4), 0.0f});
        game().DrawArrivalSquares();
        for (const int q : choices[rank]) EXPECT_EQ(view().squares[q], 160) << rank << " " << q;
        EXPECT_EQ(game().FreeSlots, 0) << rank;
    }
}

TEST_F(Arrivals, FewerColoursThanSquaresGoToTheLowestOfTheThree) {
    // Colours were drawn for two balls; a line then made room; three squares are drawn
    // and the two balls take the two lowest.
    Board({{40, 1}});
    game().NextLast = 1;
    game().NextColors = {2, 3, 0, 0, 0};
    Draws({DrawFor(82159, 82160), 0.0f});  // the last of C(80, 3) choices
    game().DrawArrivalSquares();
    EXPECT_EQ(view().squares[78], BoardSprite(2, 0));
    EXPECT_EQ(view().squares[79], BoardSprite(3, 0));
    EXPECT_TRUE(Empty(80));
    EXPECT_EQ(game().FreeSlots, 77);
}

TEST_F(Arrivals, ShowNextTogglesThePreviewAndMarksItSeen) {
    Board({});
    game().FreeSlots = 40;
    game().ShowNext = true;
    view().mark(Option::ShowNext) = true;
    game().NextColors = {0, 1, 2, 0, 0};
    EXPECT_EQ(LogOf([&] { game().ShowNextCommand(); }),
              (Strings{"nonext 0", "nonext 1", "nonext 2"}));
    EXPECT_FALSE(view().mark(Option::ShowNext));
    EXPECT_TRUE(game().PreviewSeen);
    game().PreviewSeen = false;
    Draws({0.0f});
    EXPECT_EQ(LogOf([&] { game().ShowNextCommand(); }),
              (Strings{"next 0 1000", "next 1 1111", "next 2 1222"}));
    EXPECT_TRUE(view().mark(Option::ShowNext));
    EXPECT_TRUE(game().PreviewSeen);
}

}  // namespace
}  // namespace orbillo::test
