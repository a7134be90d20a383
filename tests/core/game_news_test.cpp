// What the rules tell a player who hears the game: the sentences, and the news of whole turns.
#include "core/presentation/game_news.h"

#include "core/presentation/spoken_text.h"
#include "game_fixture.h"

namespace orbillo::test {
namespace {

// Checks the sentences that tell the game to a listener, first one by one from a table, then as
// the news of whole turns played on a scripted board. The turns go through NewsOf, which returns
// what a single event added to the news. DrawFor aims a scripted draw at choice k of n by taking
// the middle of its share, so float rounding cannot tip it into a neighbour: for k = 304 and n =
// 343 it gives about 0.888, and 343 times that is 304.5, which cuts down to 304.
float DrawFor(double k, double n) { return static_cast<float>((k + 0.5) / n); }

// The sentence is already built when the table is made, so the test only compares. The name
// becomes part of the test's name and may hold only letters, digits and underscores.
struct SentenceCase {
    const char* name;
    std::string spoken;
    const char* expected;
};

class NewsSentences : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(NewsSentences, SayWhatHappenedAndWhere) {
    EXPECT_EQ(GetParam().spoken, GetParam().expected);
}

// Balls are pairs of square and colour. Square 70 is 7 * 9 + 7, told as row 8, column 8, because
// rows and columns are spoken from 1. The phrases for vanished balls and points have no full stop,
// as a turn joins them into one longer sentence.
INSTANTIATE_TEST_SUITE_P(
    Table, NewsSentences,
    ::testing::Values(
        SentenceCase{"Moved", BallMovedSpoken(80, 6), "Light blue ball moved to row 9, column 9."},
        SentenceCase{"Selected", BallSelectedSpoken(9, 3),
                     "Brown ball at row 2, column 1 selected."},
        SentenceCase{"Refused", MoveRefusedSpoken(0), "No free way to row 1, column 1."},
        SentenceCase{"OneColourCleared",
                     BallsClearedSpoken({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}),
                     "5 red balls vanish"},
        // Arrived balls can finish lines of two colours at once.
        SentenceCase{"TwoColoursCleared",
                     BallsClearedSpoken({{1, 2}, {2, 2}, {3, 5}, {4, 2}, {5, 5}, {6, 2}}),
                     "4 blue and 2 yellow balls vanish"},
        SentenceCase{"OneArrives", BallsArrivedSpoken({{40, 1}}),
                     "1 ball arrives: green at row 5, column 5."},
        // In board order, whatever order they were drawn in.
        SentenceCase{"ThreeArrive", BallsArrivedSpoken({{70, 4}, {2, 0}, {30, 5}}),
                     "3 balls arrive: red at row 1, column 3; yellow at row 4, column 4; magenta "
                     "at row 8, column 8."},
        SentenceCase{"Preview", PreviewSpoken({6, 6, 0}), "Next: light blue, light blue, red."},
        SentenceCase{"OnePoint", PointsSpoken(1), "1 point"},
        SentenceCase{"BoardFull", BoardFullSpoken(42), "The board is full. Game over, score 42."},
        SentenceCase{"ShowNextOff", OptionSpoken(Option::ShowNext, false), "Show next off."},
        SentenceCase{"SoundOn", OptionSpoken(Option::Sound, true), "Sound on."},
        // The panel's two leading blanks are not read.
        SentenceCase{"HelpShown", HelpPanelSpoken(true, "  Each time."),
                     "How to play shown. Each time."},
        SentenceCase{"HelpHidden", HelpPanelSpoken(false, "  Each time."), "How to play hidden."}),
    [](const auto& info) { return std::string(info.param.name); });

class TurnNews : public GameFixture {
protected:
    // Listening must be on before a test plays anything, because news is not kept for nobody.
    TurnNews() { game().News.Listen(true); }

    std::string NewsOf(const std::function<void()>& event) {
        // Take also empties the news, so this drops whatever the set-up or an earlier event left
        // there.
        game().News.Take();
        event();
        return game().News.Take();
    }
};

TEST_F(TurnNews, AMoveThatClearsNothingTellsWhereTheBallWentWhatArrivedAndWhatComesNext) {
    Board({{40, 0}});
    game().ShowNext = true;
    game().NextColors = {1, 2, 3, 0, 0};
    game().NextLast = 2;
    // The first three empty squares, then the next colours 3, 1, 6 shown in their order.
    Draws({0.0f, DrawFor(49 * 6 + 7 * 1 + 3, 343), 0.0f});
    EXPECT_EQ(NewsOf([&] { game().SquareClick(40); }), "") << "a pick-up is told by the window";
    EXPECT_EQ(NewsOf([&] { game().SquareClick(41); }),
              "Red ball moved to row 5, column 6. 3 balls arrive: green at row 1, column 1; blue "
              "at row 1, column 2; brown at row 1, column 3. Next: brown, green, light blue.");
}

TEST_F(TurnNews, ALineOfTheMoveTellsItsPointsAndTheNewScore) {
    Board({{36, 0}, {37, 0}, {38, 0}, {39, 0}, {49, 0}});
    game().ShowNext = true;
    // Every listed score is far above the 10 points made here.
    game().Winners.WinnerScores.fill(1000);
    // No draw is queued on purpose: a move that clears a line brings no new balls, and a draw here
    // would fail the test.
    game().SquareClick(49);
    EXPECT_EQ(NewsOf([&] { game().SquareClick(40); }),
              "Red ball moved to row 5, column 5. 5 red balls vanish, 10 points, score 10.");
}

TEST_F(TurnNews, AMoveToAClosedOffSquareIsRefused) {
    // Square 0 is a corner whose only two neighbours in its row and column, 1 and 9, are taken, so
    // no path can reach it.
    Board({{1, 2}, {9, 2}, {40, 4}});
    game().SquareClick(40);
    EXPECT_EQ(NewsOf([&] { game().SquareClick(0); }), "No free way to row 1, column 1.");
    EXPECT_TRUE(game().BallSelected);
}

TEST_F(TurnNews, TheLastBallsTellTheEndOfTheGame) {
    Board({});
    for (int q = 0; q < kSquares; ++q) {
        // Colours go up by 1 along a row and by 2 down a column, modulo 7, so touching squares
        // differ in all directions, diagonals too. The two last balls therefore cannot complete a
        // line, which would free squares and keep the game going.
        if (q != 5 && q != 70) Put(q, (q % 9 + 2 * (q / 9)) % 7);
    }
    // Put does not count squares, so the two empty ones are entered by hand, as one less than
    // their number.
    game().FreeSlots = 1;
    game().NextLast = 1;
    game().NextColors = {3, 4, 0, 0, 0};
    game().ShowNext = true;
    Draws({0.0f});
    // No preview is told although it is on, since the game ends here.
    EXPECT_EQ(NewsOf([&] { game().FillLastSquares(); }),
              "2 balls arrive: brown at row 1, column 6; magenta at row 8, column 8. The board is "
              "full. Game over, score 0.");
}

TEST_F(TurnNews, ANewGameTellsTheDealAndThePreview) {
    Board({});
    // Red, green, blue, brown and magenta on squares 0 to 4, then the next three in order.
    Draws({DrawFor(0 + 7 * 1 + 49 * 2 + 343 * 3 + 2401 * 4, 16807), 0.0f,
           DrawFor(49 * 6 + 7 * 5 + 4, 343), 0.0f});
    EXPECT_EQ(NewsOf([&] { game().StartCommand(); }),
              "New game: red at row 1, column 1; green at row 1, column 2; blue at row 1, column "
              "3; brown at row 1, column 4; magenta at row 1, column 5. Next: magenta, yellow, "
              "light blue.");
}

TEST_F(TurnNews, EachOptionTellsWhatItIsNow) {
    Board({});
    view().mark(Option::Score) = true;
    view().mark(Option::Trace) = false;
    view().mark(Option::Sound) = true;
    game().ShowNext = true;
    EXPECT_EQ(NewsOf([&] { game().ScoreCommand(); }), "Score off.");
    EXPECT_EQ(NewsOf([&] { game().TraceCommand(); }), "Trace on.");
    EXPECT_EQ(NewsOf([&] { game().SoundCommand(); }), "Sound off.");
    EXPECT_EQ(NewsOf([&] { game().ShowNextCommand(); }), "Show next off.");
    // Turning the preview on draws one number for the order of its boxes; turning it off above
    // needed none.
    Draws({0.0f});
    game().NextColors = {2, 2, 2, 0, 0};
    EXPECT_EQ(NewsOf([&] { game().ShowNextCommand(); }), "Show next on. Next: blue, blue, blue.");
}

TEST_F(TurnNews, NobodyListeningKeepsNothing) {
    game().News.Listen(false);
    Board({{1, 2}, {9, 2}, {40, 4}});
    game().SquareClick(40);
    game().SquareClick(0);
    game().ScoreCommand();
    // Listening again must not bring back the refusal and the option change that went unheard.
    game().News.Listen(true);
    EXPECT_EQ(game().News.Take(), "");
}

}  // namespace
}  // namespace orbillo::test
