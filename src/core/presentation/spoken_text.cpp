// The words of the board, the preview and the winners list for a screen reader.
#include "core/presentation/spoken_text.h"

#include <algorithm>
#include <cctype>

#include "core/game/mod_game.h"
#include "core/presentation/colors.h"
#include "core/shell/command_table.h"

namespace orbillo {
namespace {

// Turns squares, colours, counts and captions into the phrases a screen reader speaks. The small
// helpers name a colour, count balls and list them with their places, and the public functions put
// these pieces into whole sentences. No state is kept between calls: each result depends only on
// the arguments and on constant tables.
std::string ColorName(int color) {
    // kNoBall is -1 and so gives an empty name too; callers with words of their own for a missing
    // ball test for it first.
    if (color < 0 || color >= kColorCount) return {};
    return std::string(kBallColorNames[static_cast<std::size_t>(color)]);
}

std::string Capitalized(std::string text) {
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// "red at row 1, column 2; green at row 4, column 4", in board order.
std::string BallsAt(std::vector<PlacedBall> balls) {
    // The list is this function's own copy, so sorting it leaves the caller's order alone.
    std::sort(balls.begin(), balls.end(),
              [](const PlacedBall& a, const PlacedBall& b) { return a.square < b.square; });
    std::string text;
    for (const PlacedBall& ball : balls) {
        if (!text.empty()) text += "; ";
        text += ColorName(ball.color) + " at " + PlaceSpoken(ball.square);
    }
    return text;
}

std::string BallCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " ball" : " balls");
}

}  // namespace

std::string PlaceSpoken(int square) {
    // Squares are numbered from 0, row after row. On a board of side 9, square 22 gives 22 / 9 + 1
    // = row 3 and 22 % 9 + 1 = column 5.
    return "row " + std::to_string(square / kBoardSide + 1) + ", column " +
           std::to_string(square % kBoardSide + 1);
}

std::string BallSelectedSpoken(int square, int color) {
    return Capitalized(ColorName(color)) + " ball at " + PlaceSpoken(square) + " selected.";
}

std::string MoveRefusedSpoken(int square) { return "No free way to " + PlaceSpoken(square) + "."; }

std::string BallMovedSpoken(int square, int color) {
    return Capitalized(ColorName(color)) + " ball moved to " + PlaceSpoken(square) + ".";
}

std::string BallsClearedSpoken(const std::vector<PlacedBall>& balls) {
    // Counted by colour, in the order the colours first appear: one line is one colour.
    std::vector<std::pair<int, int>> counts;
    for (const PlacedBall& ball : balls) {
        // Each pair holds a colour and its count; a linear search is enough for so few colours and
        // keeps the order of first appearance.
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == ball.color; });
        if (it == counts.end()) {
            counts.emplace_back(ball.color, 1);
        } else {
            ++it->second;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Only the last colour is joined with "and": three colours read "5 red, 5 green and 6
        // blue".
        if (i > 0) text += i + 1 == counts.size() ? " and " : ", ";
        text += std::to_string(counts[i].second) + " " + ColorName(counts[i].first);
    }
    return text + (balls.size() == 1 ? " ball vanishes" : " balls vanish");
}

std::string PointsSpoken(std::int32_t points) {
    return std::to_string(points) + (points == 1 ? " point" : " points");
}

std::string BallsArrivedSpoken(std::vector<PlacedBall> balls) {
    // Counted before the list is moved into BallsAt, since the operands of the sum below may be
    // evaluated in an order that empties it first.
    const std::size_t count = balls.size();
    return BallCount(count) + (count == 1 ? " arrives: " : " arrive: ") +
           BallsAt(std::move(balls)) + ".";
}

std::string PreviewSpoken(const std::vector<int>& colors) {
    std::string text = "Next: ";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i > 0) text += ", ";
        text += ColorName(colors[i]);
    }
    return text + ".";
}

std::string NewGameSpoken(std::vector<PlacedBall> balls) {
    return "New game: " + BallsAt(std::move(balls)) + ".";
}

std::string BoardFullSpoken(std::int32_t score) {
    return "The board is full. Game over, score " + std::to_string(score) + ".";
}

std::string OptionSpoken(Option option, bool on) {
    // The menu item's caption, without the mark of its access key.
    std::string name;
    // "Show &next" becomes "Show next", so the spoken name follows the menu when a caption
    // changes.
    for (const char c : RowOf(option).caption) {
        if (c != '&') name += c;
    }
    return name + (on ? " on." : " off.");
}

std::string HelpPanelSpoken(bool shown, std::string_view rules) {
    if (!shown) return "How to play hidden.";
    // The rules' two leading blanks indent them on the panel; spoken, they are nothing.
    const std::size_t start = std::min(rules.find_first_not_of(' '), rules.size());
    return "How to play shown. " + std::string(rules.substr(start));
}

std::string SquareSpoken(int square, int color, bool selected) {
    std::string text = "Row " + std::to_string(square / kBoardSide + 1) + ", column " +
                       std::to_string(square % kBoardSide + 1) + ": ";
    // An empty square ends here, so the selected flag is spoken only for a ball.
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
    // The padding is skipped to reach the score: in "____10" the first other character is at 4,
    // which leaves "10".
    const std::size_t digits = scoreCaption.find_first_not_of('_');
    // A caption that is empty or only padding means a row without a score, and its name is not
    // spoken.
    if (digits == std::string::npos) return place + "empty";
    const std::string score = scoreCaption.substr(digits);
    // The comparison is on text, so the singular needs exactly "1"; PadScore leaves a single digit
    // unpadded.
    return place + name + ", " + score + (score == "1" ? " point" : " points");
}

}  // namespace orbillo
