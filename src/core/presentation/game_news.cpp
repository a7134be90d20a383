// The sentences of the game's news.
#include "core/presentation/game_news.h"

#include <algorithm>

#include "core/presentation/spoken_text.h"

namespace orbillo {

// Collects what happens in the game as finished sentences, in the order told, and hands them out
// as one text. While listening is off the event methods add nothing, and switching it off discards
// what is pending. A sentence about cleared balls is left open, without its full stop, so that a
// score told next can join it; a further sentence or Take closes it first.
void GameNews::Listen(bool on) {
    listening_ = on;
    if (!on) Take();
}

void GameNews::Add(std::string sentence) {
    CloseClearing();
    sentences_.push_back(std::move(sentence));
}

void GameNews::CloseClearing() {
    if (!clearingOpen_) return;
    // The list cannot be empty here: the flag is set only right after a push, and Take closes the
    // clearing before it empties the list.
    sentences_.back() += '.';
    clearingOpen_ = false;
}

void GameNews::MoveRefused(int square) {
    if (listening_) Add(MoveRefusedSpoken(square));
}

void GameNews::BallMoved(int square, int color) {
    if (listening_) Add(BallMovedSpoken(square, color));
}

void GameNews::BallsCleared(const std::vector<PlacedBall>& balls) {
    if (!listening_) return;
    CloseClearing();
    sentences_.push_back(BallsClearedSpoken(balls));
    clearingOpen_ = true;
}

void GameNews::Scored(std::int32_t points, std::int32_t score) {
    if (!listening_) return;
    if (clearingOpen_) {
        sentences_.back() += ", " + PointsSpoken(points) + ", score " + std::to_string(score) + ".";
        // The full stop is already written, so a flag left set would make CloseClearing add a
        // second one.
        clearingOpen_ = false;
        return;
    }
    Add(PointsSpoken(points) + ", score " + std::to_string(score) + ".");
}

void GameNews::BallsArrived(std::vector<PlacedBall> balls) {
    if (listening_) Add(BallsArrivedSpoken(std::move(balls)));
}

void GameNews::PreviewShown(const std::vector<int>& colors) {
    if (listening_ && !colors.empty()) Add(PreviewSpoken(colors));
}

void GameNews::NewGameDealt(std::vector<PlacedBall> balls) {
    if (listening_) Add(NewGameSpoken(std::move(balls)));
}

void GameNews::BoardFull(std::int32_t score) {
    if (listening_) Add(BoardFullSpoken(score));
}

void GameNews::OptionSwitched(Option option, bool on) {
    if (listening_) Add(OptionSpoken(option, on));
}

std::string GameNews::Take() {
    CloseClearing();
    std::string text;
    for (const std::string& sentence : sentences_) {
        if (!text.empty()) text += ' ';
        text += sentence;
    }
    sentences_.clear();
    return text;
}

}  // namespace orbillo
