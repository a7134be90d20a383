// The words of the board, the preview and the winners list for a screen reader.
#include "core/presentation/spoken_text.h"

#include "core/game/mod_game.h"
#include "core/presentation/colors.h"

namespace orbillo {
namespace {

// A number outside the palette gives an empty string instead of indexing past the table; kNoBall
// is handled by the callers first.
std::string ColorName(int color) {
    if (color < 0 || color >= kColorCount) return {};
    return std::string(kBallColorNames[static_cast<std::size_t>(color)]);
}

}  // namespace

std::string SquareSpoken(int square, int color, bool selected) {
    std::string text = "Row " + std::to_string(square / kBoardSide + 1) + ", column " +
                       std::to_string(square % kBoardSide + 1) + ": ";
    // An empty square returns here, so selected has no effect on it.
    if (color == kNoBall) return text + "empty";
    text += ColorName(color) + " ball";
    if (selected) text += ", selected";
    return text;
}

std::string NextBallSpoken(int box, int color) {
    const std::string text = "Next ball " + std::to_string(box + 1) + ": ";
    return text + (color == kNoBall ? std::string("not shown") : ColorName(color));
}

std::string WinnerRowSpoken(int row, const std::string& name, const std::string& scoreCaption) {
    const std::string place = std::to_string(row + 1) + ". ";
    // The score starts after the padding: "____10" gives "10". A caption that is empty or all
    // underscores has no score, and the name is then left out; "0" still counts as a score and
    // reads "0 points".
    const std::size_t digits = scoreCaption.find_first_not_of('_');
    if (digits == std::string::npos) return place + "empty";
    const std::string score = scoreCaption.substr(digits);
    return place + name + ", " + score + (score == "1" ? " point" : " points");
}

}  // namespace orbillo
