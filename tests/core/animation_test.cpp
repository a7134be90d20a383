// The bounce of the selected ball and the hops of a traced move.
#include "game_fixture.h"

namespace orbillo::test {
namespace {

class Animation : public GameFixture {};

TEST_F(Animation, ABouncingBallAlternatesLiftedAndSquashed) {
    Board({{40, 2}});
    game().SquareClick(40);
    Strings frames;
    for (int i = 0; i < 5; ++i) {
        log().clear();
        game().JumpTick();
        frames.push_back(log().front());
        EXPECT_EQ(log().back(), "play J");
    }
    EXPECT_EQ(frames,
              (Strings{"set 40 121", "set 40 122", "set 40 121", "set 40 122", "set 40 121"}));
    view().mark(Option::Sound) = false;
    EXPECT_EQ(LogOf([&] { game().JumpTick(); }), (Strings{"set 40 122", "pause 150"}));
}

TEST_F(Animation, TheBounceCountStaysBoundedAndKeepsItsParity) {
    Board({{40, 2}});
    game().SquareClick(40);
    for (int i = 0; i < 100001; ++i) game().JumpTick();
    EXPECT_GE(game().JumpStep, 0);
    EXPECT_LT(game().JumpStep, 4);
    EXPECT_EQ(game().JumpFrame, 2) << "after an odd number of ticks";
}

struct TraceCase {
    const char* name;
    int from;
    int to;
    int ticksBefore;
    Strings frames;  // the set/clear/wait calls of the animation, in order
};

class TracedMove : public Animation, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TracedMove, HopsAlongThePathWithTheFramesOfItsDirection) {
    const TraceCase& c = GetParam();
    Board({{c.from, 0}});
    game().TraceOn = true;
    view().mark(Option::Sound) = false;
    game().SquareClick(c.from);
    for (int i = 0; i < c.ticksBefore; ++i) game().JumpTick();
    Draws({0.0f, 0.0f});
    log().clear();
    game().SquareClick(c.to);
    Strings animation;
    for (const auto& entry : log()) {
        if (entry == "jump off") break;
        if (entry != "stop") animation.push_back(entry);
    }
    EXPECT_EQ(animation, c.frames);
    EXPECT_EQ(view().squares[c.to], 100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TracedMove,
    ::testing::Values(
        // Three steps right from frame 1: the source empties at once, each square between
        // shows lifted then squashed; 600 ms in all.
        TraceCase{"right",
                  36,
                  39,
                  0,
                  {"clear 36", "set 37 101", "wait 150", "set 37 102", "wait 150", "clear 37",
                   "set 38 101", "wait 150", "set 38 102", "wait 150", "clear 38"}},
        // Downwards the frames swap: squashed first.
        TraceCase{"down",
                  4,
                  31,
                  0,
                  {"clear 4", "set 13 102", "wait 150", "set 13 101", "wait 150", "clear 13",
                   "set 22 102", "wait 150", "set 22 101", "wait 150", "clear 22"}},
        // One step from frame 1: no picture between.
        TraceCase{"one_step", 40, 41, 0, {"clear 40"}},
        // One step from frame 2: the source shows the ball one more step.
        TraceCase{"one_step_late", 40, 41, 1, {"set 40 102", "wait 150", "clear 40"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbillo::test
