// The Start command, the options and the request to close.
#include "game_fixture.h"

namespace orbillo::test {
namespace {

// Runs whole commands of the game on a recording view and checks what they log and what state they
// leave. Each test starts from the game that Init deals, whose log is then emptied, so an expected
// log holds just the entries of the calls after it. The numbers a command draws must be queued
// with Draws before the call, since a draw on an empty queue fails the test. Close reuses the same
// start for a table of single draws.
class Commands : public GameFixture {
protected:
    void Init() {
        Draws({0.5f, 0.5f, 0.3f, 0.2f});
        game().InitGame();
        log().clear();
    }
};

TEST_F(Commands, StartWhileABallBouncesWipesTheGameAndDealsAnew) {
    Init();
    const int ball = 10;  // dealt by the draws of Init
    ASSERT_FALSE(Empty(ball));
    game().SquareClick(ball);
    game().TraceCommand();
    view().mark(Option::Sound) = view().mark(Option::ShowNext) = view().mark(Option::Score) = false;
    game().GameScore = 30;
    view().caption = "Orbillo  30";
    Draws({0.1f, 0.9f, 0.3f, 0.2f});
    const Strings l = LogOf([&] { game().StartCommand(); });
    // One clear entry for each of the 81 squares, whether or not it held a ball, so the preview
    // boxes follow from index 81.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](auto& e) { return e.rfind("clear", 0) == 0; }),
              81);
    EXPECT_EQ(l[81], "nonext 0");
    EXPECT_EQ(l[84], "jump off");
    EXPECT_FALSE(game().BallSelected);
    EXPECT_FALSE(view().jump);
    EXPECT_EQ(game().GameScore, 0);
    EXPECT_FALSE(view().scoreVisible);
    EXPECT_EQ(view().scoreText, "");
    EXPECT_EQ(view().caption, "Orbillo");
    EXPECT_TRUE(view().mark(Option::Sound) && view().mark(Option::ShowNext) &&
                view().mark(Option::Score));
    EXPECT_TRUE(view().mark(Option::Trace)) << "Trace keeps its state";
    // FreeSlots is one less than the number of empty squares: 81 less the 5 balls dealt leaves 76,
    // hence 75.
    EXPECT_EQ(game().FreeSlots, 75);
    // A click on an empty square does nothing until a ball is selected again.
    int empty = 0;
    while (!Empty(empty)) ++empty;
    EXPECT_EQ(LogOf([&] { game().SquareClick(empty); }), Strings{"stop"});
}

TEST_F(Commands, ScoreTogglesLabelAndMarkSeparately) {
    Init();
    game().ScoreCommand();
    EXPECT_FALSE(view().scoreVisible);
    EXPECT_FALSE(view().mark(Option::Score));
    game().ScoreCommand();
    EXPECT_TRUE(view().scoreVisible);
    EXPECT_TRUE(view().mark(Option::Score));
}

TEST_F(Commands, SoundRestartsTheJumpOnlyWhileABallBounces) {
    Init();
    EXPECT_EQ(LogOf([&] { game().SoundCommand(); }), Strings{});
    EXPECT_EQ(LogOf([&] { game().SoundCommand(); }), Strings{});
    // Two toggles have left the option on, so with a ball picked up the next one turns it off and
    // the one after brings the bounce's sound back.
    game().SquareClick(10);
    EXPECT_EQ(LogOf([&] { game().SoundCommand(); }), Strings{});
    EXPECT_FALSE(view().mark(Option::Sound));
    EXPECT_EQ(LogOf([&] { game().SoundCommand(); }), (Strings{"stop", "play J"}));
}

struct CloseCase {
    float draw;
    bool goesAhead;
};

class Close : public Commands, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Close, IsRefusedOneTimeInFive) {
    Init();
    view().mark(Option::Sound) = false;
    Draws({GetParam().draw});
    EXPECT_EQ(game().QueryUnload(), GetParam().goesAhead);
    if (GetParam().goesAhead) {
        EXPECT_EQ(log(), (Strings{"stop", "jump off"})) << "nothing to save";
    } else {
        EXPECT_EQ(log(), Strings{"play N"}) << "whatever the Sound option says";
    }
}

// A close is refused for draws from 0.6 up to but not including 0.8. Each limit is tried with the
// float at it and the float just below.
INSTANTIATE_TEST_SUITE_P(Table, Close,
                         ::testing::Values(CloseCase{0.0f, true}, CloseCase{0.59999996f, true},
                                           CloseCase{0.6f, false}, CloseCase{0.79999995f, false},
                                           CloseCase{0.8f, true}, CloseCase{0.99999994f, true}));

TEST_F(Commands, ACloseAfterAConfirmedNameSavesThenCongratulates) {
    Init();
    game().WinnersChanged = true;
    game().NameAsked = true;
    Draws({0.1f, 0.5f});
    EXPECT_TRUE(game().QueryUnload());
    // The log is not emptied between the two calls, so the list below proves that the save comes
    // before the fanfare, its pauses and the congratulation.
    game().Unload();
    EXPECT_EQ(log(), (Strings{"save", "stop", "jump off", "stop", "play C", "pause 100",
                              "pause 100", "pause 100", "stop", "congratulation"}));
}

}  // namespace
}  // namespace orbillo::test
