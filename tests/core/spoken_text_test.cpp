// The words a screen reader speaks for the squares, the preview and the winners' rows.
#include "core/presentation/spoken_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/presentation/colors.h"

namespace orbillo::test {
namespace {

// Checks the spoken sentences against tables that pair the raw values of the game with the exact
// words. Squares, preview places and winners' rows are counted from 0 in the code and from 1 in
// speech, and colours are spoken by name. The functions under test are called with plain values,
// so no game or window is set up.
struct SquareCase {
    const char* name;
    int square;
    int color;
    bool selected;
    const char* spoken;
};

class SquareSpokenTest : public ::testing::TestWithParam<SquareCase> {};

// The row is the square divided by 9 and the column is the remainder, each plus one: 22 is 2 * 9 +
// 4, hence row 3, column 5.
TEST_P(SquareSpokenTest, ReadsRowColumnAndContent) {
    const SquareCase& c = GetParam();
    EXPECT_EQ(SquareSpoken(c.square, c.color, c.selected), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, SquareSpokenTest,
    ::testing::Values(
        SquareCase{"TopLeftEmpty", 0, kNoBall, false, "Row 1, column 1: empty"},
        SquareCase{"EndOfTheFirstRow", 8, 0, false, "Row 1, column 9: red ball"},
        SquareCase{"StartOfTheSecondRow", 9, 1, false, "Row 2, column 1: green ball"},
        SquareCase{"SelectedLightBlue", 22, 6, true, "Row 3, column 5: light blue ball, selected"},
        SquareCase{"BottomRightBrown", 80, 3, false, "Row 9, column 9: brown ball"},
        // A selection on an emptied square is not spoken: nothing bounces there.
        SquareCase{"EmptyIsNeverSelected", 40, kNoBall, true, "Row 5, column 5: empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each name is compared with those before it, which covers every pair once. Two colours with the
// same name could not be told apart by ear.
TEST(SpokenColors, EveryBallColourHasItsOwnName) {
    for (int c = 0; c < kColorCount; ++c) {
        const std::string_view name = kBallColorNames[static_cast<std::size_t>(c)];
        EXPECT_FALSE(name.empty()) << c;
        for (int d = 0; d < c; ++d) EXPECT_NE(name, kBallColorNames[static_cast<std::size_t>(d)]);
    }
    EXPECT_EQ(NextBallSpoken(0, 4), "Next ball 1: magenta");
    EXPECT_EQ(NextBallSpoken(2, 5), "Next ball 3: yellow");
    EXPECT_EQ(NextBallSpoken(1, kNoBall), "Next ball 2: not shown");
}

struct RowCase {
    const char* name;
    int row;
    const char* caption;
    const char* score;
    const char* spoken;
};

class WinnerRowSpokenTest : public ::testing::TestWithParam<RowCase> {};

// The padding underscores of the score are not spoken, and a score of 1 takes the singular. A name
// made of blanks is kept as it is, so only the row without a name and score reads as empty.
TEST_P(WinnerRowSpokenTest, ReadsPlaceNameAndPoints) {
    const RowCase& c = GetParam();
    EXPECT_EQ(WinnerRowSpoken(c.row, c.caption, c.score), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WinnerRowSpokenTest,
    ::testing::Values(RowCase{"Padded", 0, "Rita", "____10", "1. Rita, 10 points"},
                      RowCase{"SixDigits", 1, "Max", "123456", "2. Max, 123456 points"},
                      RowCase{"OnePoint", 2, "Ann", "1", "3. Ann, 1 point"},
                      RowCase{"BlankNameKept", 3, "   ", "_____5", "4.    , 5 points"},
                      RowCase{"EmptySlot", 9, "", "", "10. empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orbillo::test
