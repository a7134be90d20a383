// What a screen reader says for a board square, a preview box and a row of the winners list:
// the words are the game's, whatever toolkit carries them to the reader.
#pragma once

#include <string>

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

}  // namespace orbillo
