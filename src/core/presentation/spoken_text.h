// What a screen reader says for a board square, a preview box and a row of the winners list:
// the words are the game's, whatever toolkit carries them to the reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/presentation/game_news.h"

namespace orbillo {

// No ball: an empty square, or a preview box that shows nothing.
inline constexpr int kNoBall = -1;

// "Row 3, column 5: light blue ball, selected": rows and columns counted from 1 at the top
// left; colour kNoBall reads "empty".
std::string SquareSpoken(int square, int color, bool selected);

// "Next ball 2: green", or "Next ball 2: not shown" while the preview is off.
std::string NextBallSpoken(int box, int color);

// "1. Rita, 10 points" from the row's captions (the score padded with "_" on the left);
// a row without a score reads "3. empty".
std::string WinnerRowSpoken(int row, const std::string& name, const std::string& scoreCaption);

// "row 3, column 5": where a square is, as the news tells it.
std::string PlaceSpoken(int square);

// The sentences of the game's news (GameNews), each ending with its full stop.
// "Red ball at row 3, column 5 selected."
std::string BallSelectedSpoken(int square, int color);
// "No free way to row 3, column 5."
std::string MoveRefusedSpoken(int square);
// "Red ball moved to row 3, column 5."
std::string BallMovedSpoken(int square, int color);
// "5 red balls vanish", or "5 red and 5 green balls vanish": no full stop, the points may follow.
std::string BallsClearedSpoken(const std::vector<PlacedBall>& balls);
// "10 points", "1 point".
std::string PointsSpoken(std::int32_t points);
// "3 balls arrive: red at row 1, column 2; green at row 4, column 4; blue at row 9, column 9."
std::string BallsArrivedSpoken(std::vector<PlacedBall> balls);
// "Next: red, green, blue."
std::string PreviewSpoken(const std::vector<int>& colors);
// "New game: red at row 2, column 3; ...": the five dealt balls in board order.
std::string NewGameSpoken(std::vector<PlacedBall> balls);
// "The board is full. Game over, score 42."
std::string BoardFullSpoken(std::int32_t score);
// "Show next on." / "Sound off."
std::string OptionSpoken(Option option, bool on);
// "How to play shown." followed by the rules, or "How to play hidden."
std::string HelpPanelSpoken(bool shown, std::string_view rules);

}  // namespace orbillo
