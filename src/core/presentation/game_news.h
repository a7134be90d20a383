// What happened in the game since the news was last taken, in words, for a player who hears the
// game rather than sees it: the rules tell each event as it happens, in the order it happens, and
// the window hands the sentences to a screen reader. It keeps nothing until someone listens, so
// a game nobody hears (the headless driver, the benchmarks) pays for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/shell/options.h"

namespace orbillo {

// One ball and where it stands.
struct PlacedBall {
    int square = 0;
    int color = 0;
};

class GameNews {
public:
    void Listen(bool on);
    bool Listening() const { return listening_; }

    void MoveRefused(int square);
    void BallMoved(int square, int color);
    // Balls of a line (or of several) have vanished; after a move, Scored follows.
    void BallsCleared(const std::vector<PlacedBall>& balls);
    void Scored(std::int32_t points, std::int32_t score);
    void BallsArrived(std::vector<PlacedBall> balls);
    // The colours the preview boxes show, in box order.
    void PreviewShown(const std::vector<int>& colors);
    void NewGameDealt(std::vector<PlacedBall> balls);
    void BoardFull(std::int32_t score);
    void OptionSwitched(Option option, bool on);

    // Everything told since the last time, one sentence after another; empty when nothing was.
    std::string Take();

private:
    void Add(std::string sentence);
    void CloseClearing();

    bool listening_ = false;
    std::vector<std::string> sentences_;
    // The last sentence tells of cleared balls and waits for their points.
    bool clearingOpen_ = false;
};

}  // namespace orbillo
