// Points for a move's clearing, the score display, the winners dialog it may open, the last
// balls that fill the board and the congratulation.
#include "game_fixture.h"

namespace orbillo::test {
namespace {

// Sets up boards one move short of a line, lets the game clear it, and checks the points, the
// score label, the winners dialog and the end of a full board. The move helper replaces the board
// but leaves the score and the winners list alone, so calling it twice plays on in the same game.
// Dialog replies are queued before the move that needs them. FreeSlots is set by hand next to the
// balls and has to match them: it holds the number of empty squares less one.
class Scoring : public GameFixture {
protected:
    // A move of the ball on 44 to square 40 completing a row 36..40 of colour `color`, with
    // `extra` more balls of that colour in column 4 above 40 (4 makes a cross of nine).
    void MoveCompletingALine(int color, int extraInColumn = 0) {
        // The row lacks just square 40, and the ball that will fill it waits on 44 with 41 to 43
        // empty in between.
        std::vector<std::pair<int, int>> balls = {
            {36, color}, {37, color}, {38, color}, {39, color}, {44, color}};
        // One row up is 9 less, so four extra balls stand on 31, 22, 13 and 4. Row and column then
        // hold 5 + 5 - 1 = 9 balls, since both share 40.
        for (int k = 1; k <= extraInColumn; ++k) balls.emplace_back(40 - 9 * k, color);
        Board({});
        for (const auto& [q, c] : balls) Put(q, c);
        // Five balls leave 76 squares empty, which counts as 75; a full board counts as -1.
        game().FreeSlots = 80 - static_cast<int>(balls.size());
        game().BuildDistanceMatrix();
        game().SquareClick(44);
        game().SquareClick(40);
    }
    // Scores from 1000 down to 100 keep the small results of these tests off the list, so no
    // dialog opens and no reply has to be queued.
    void FullList() {
        for (int i = 0; i < kWinnerRows; ++i) game().Winners.WinnerScores[i] = 1000 - 100 * i;
        game().FreeWinnerSlot = 9;
    }
};

struct PointsCase {
    int extra;  // balls above 40 in its column
    bool previewOn;
    int points;
};

class Points : public Scoring, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(Points, FollowTheTableOfBallsAndPreview) {
    FullList();
    // The preview has to be set before the move, because the points are counted within its second
    // click.
    game().ShowNext = GetParam().previewOn;
    MoveCompletingALine(0, GetParam().extra);
    EXPECT_EQ(game().GameScore, GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Table, Points,
                         ::testing::Values(PointsCase{0, true, 10}, PointsCase{0, false, 12},
                                           PointsCase{4, true, 42}, PointsCase{4, false, 56}));

TEST_F(Scoring, ScoreShowsInTheBallsColourAndTheCaption) {
    FullList();
    view().scoreVisible = false;
    MoveCompletingALine(6);
    EXPECT_TRUE(view().scoreVisible) << "the first points show the label";
    EXPECT_EQ(view().scoreText, "12");
    EXPECT_EQ(view().scoreColor, 14524416);
    EXPECT_EQ(view().caption, "Orbillo  12");
    EXPECT_FALSE(game().PreviewSeen);
    EXPECT_FALSE(game().NameAsked) << "12 does not beat the 100 of the last row";
}

// A preview that was on earlier still sets the rate after it is switched off. The first line
// brings 10, which uses up PreviewSeen, and the second brings 12, so the total is 22.
TEST_F(Scoring, SwitchingThePreviewOffStillCountsForTheNextPoints) {
    FullList();
    game().ShowNext = true;
    Draws({0.0f});  // nothing: the switch clears the boxes
    game().ShowNextCommand();
    MoveCompletingALine(0);
    EXPECT_EQ(game().GameScore, 10);
    MoveCompletingALine(0);
    EXPECT_EQ(game().GameScore, 22);
}

TEST_F(Scoring, AResultThatBeatsTheListPlaysTheFanfareAndAsksOnce) {
    s->windows.Queue({true, "Ann"});
    MoveCompletingALine(0);
    // The order matters here: the line is cleared from 40 back to 36 before the fanfare, and the
    // dialog opens only after the fanfare has stopped.
    const Strings expected = {
        "stop",       "play J",    "jump on",   "stop", "pause 100", "clear 44",  "jump off",
        "set 40 100", "play J",    "pause 100", "stop", "play D",    "clear 40",  "clear 39",
        "clear 38",   "clear 37",  "clear 36",  "stop", "play C",    "pause 100", "pause 100",
        "pause 100",  "pause 100", "pause 100", "stop", "dialog",    "winners"};
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(game().Winners.WinnerNames[0], "Ann");
    EXPECT_EQ(game().Winners.WinnerScores[0], 12);
    EXPECT_EQ(game().Liders[0].caption, "Ann");
    EXPECT_EQ(game().Num[0].caption, "____12");
    EXPECT_TRUE(game().Liders[0].red);
    EXPECT_TRUE(game().WinnersChanged);
    // Later points update the row without asking.
    MoveCompletingALine(0);
    EXPECT_EQ(game().Winners.WinnerScores[0], 24);
    EXPECT_EQ(game().Num[0].caption, "____24");
    // The first move did log a dialog, so the zero also relies on the log holding just the second
    // move.
    EXPECT_EQ(std::count(log().begin(), log().end(), "dialog"), 0);
}

TEST_F(Scoring, AScoreEqualToTheFreeRowDoesNotAsk) {
    FullList();
    // The five balls bring 12 points as well, and a tie with the free row is not enough to open
    // the dialog.
    game().Winners.WinnerScores[9] = 12;
    MoveCompletingALine(0);
    EXPECT_FALSE(game().NameAsked);
}

TEST_F(Scoring, AScoreAtTheTopOfTheListStaysThereAndIsSavedWhole) {
    // A list that came with a best score near the top, beaten by a game played on from it.
    s->windows.Queue({true, "Max"});
    game().Winners.WinnerScores[0] = 2147483646 - 5;
    // Twelve more points would make 2147483653, past the signed 32-bit range. The score stops at
    // 2147483646 instead, which still beats the listed score by five, so the name is asked.
    game().GameScore = 2147483646 - 5;
    MoveCompletingALine(0);
    EXPECT_EQ(game().GameScore, 2147483646) << "the points beyond the top are not counted";
    MoveCompletingALine(0);
    EXPECT_EQ(game().GameScore, 2147483646);
    EXPECT_EQ(game().Winners.WinnerScores[0], 2147483646);
    // These are the two ends of the offset range: the stored score becomes 2147483647 with 1 and
    // 2147484647, beyond 32 bits, with 1001.
    for (const std::int32_t k : {1, 1001}) {
        const auto back = DecodeWinners(EncodeWinners(game().Winners, k));
        ASSERT_TRUE(back) << k;
        EXPECT_EQ(back->WinnerScores, game().Winners.WinnerScores) << k;
    }
}

struct DeclineCase {
    const char* name;
    NameReply reply;
    bool changed;
};

class Declined : public Scoring, public ::testing::WithParamInterface<DeclineCase> {};

// One reply serves two moves, so the second line must pass without a dialog. The refusal also
// silences the congratulation.
TEST_P(Declined, KeepsTheListAndNeverAsksAgainInThisGame) {
    s->windows.Queue(GetParam().reply);
    MoveCompletingALine(0);
    MoveCompletingALine(0);
    EXPECT_TRUE(game().NameDeclined);
    EXPECT_EQ(game().Winners.WinnerScores[0], 0);
    EXPECT_EQ(game().Liders[0].caption, "");
    EXPECT_EQ(game().WinnersChanged, GetParam().changed) << "only OK marks the file";
    EXPECT_EQ(LogOf([&] { game().CongratulateWinner(); }), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Table, Declined,
                         ::testing::Values(DeclineCase{"cancel", {false, ""}, false},
                                           DeclineCase{"empty_ok", {true, ""}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scoring, LastBallsFillTheBoardAndEndTheGameWithTheCongratulation) {
    // Two empty squares, 5 and 70; the colours go in square order. The board is laid so
    // that no line forms.
    Board({});
    for (int q = 0; q < kSquares; ++q) {
        // Colours change by 1 along a row, by 2 down a column and by 3 or 1 along the diagonals,
        // modulo 7, so no two neighbours match.
        if (q != 5 && q != 70) Put(q, (q % 9 + 2 * (q / 9)) % 7);
    }
    game().FreeSlots = 1;
    // NextLast is the index of the last waiting ball, so 1 means two balls: colour 3 goes to
    // square 5 and colour 4 to 70.
    game().NextLast = 1;
    game().NextColors = {3, 4, 0, 0, 0};
    game().NameAsked = true;
    game().ShowNext = true;
    Draws({0.0f});
    const Strings expected = {"pause 100", "set 5 130", "set 70 140", "nonext 0",
                              "nonext 1",  "nonext 2",  "nonext 0",   "nonext 1",
                              "nonext 2",  "stop",      "play C",     "pause 100",
                              "pause 100", "pause 100", "stop",       "congratulation"};
    EXPECT_EQ(LogOf([&] { game().FillLastSquares(); }), expected);
    EXPECT_EQ(game().FreeSlots, -1);
    EXPECT_TRUE(game().CongratsShown);
    EXPECT_EQ(LogOf([&] { game().CongratulateWinner(); }), Strings{}) << "once per game";
}

TEST_F(Scoring, LastBallsThatCompleteALineGiveRoomAndNoPoints) {
    Board({});
    for (int q = 0; q < kSquares; ++q) {
        if (q != 40) Put(q, (q % 9 + 2 * (q / 9)) % 7);
    }
    // The ball of colour 1 that lands on 40 completes 36 to 40. Square 41 holds (5 + 8) % 7 = 6,
    // so the line ends there.
    for (const int q : {36, 37, 38, 39}) Put(q, 1);
    game().FreeSlots = 0;
    game().NextLast = 0;
    game().NextColors = {1, 0, 0, 0, 0};
    Draws({0.0f, 0.0f});
    game().FillLastSquares();
    // The full board stood at -1, and five cleared squares raise it to 4.
    EXPECT_EQ(game().FreeSlots, 4);
    EXPECT_EQ(game().GameScore, 0);
}

}  // namespace
}  // namespace orbillo::test
