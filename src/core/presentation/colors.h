// The game's colours, each one number with red in the lowest byte (red + 256 * green +
// 65536 * blue): the seven ball colours, the grey face behind the board, and the red and blue
// of the winners list, and the names of the ball colours. The windows turn them into their
// toolkit's colours; the rules and the headless driver keep the numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbillo {

inline constexpr int kColorCount = 7;

constexpr std::int32_t RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct RgbParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};

constexpr RgbParts PartsOf(std::int32_t rgb) {
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// Red, green, blue, brown, magenta, yellow, light blue.
inline constexpr std::array<std::int32_t, kColorCount> kBallColors = {
    RGB(255, 0, 0),   RGB(0, 200, 0),   RGB(0, 0, 255),  RGB(110, 71, 0),
    RGB(200, 0, 200), RGB(255, 255, 0), RGB(0, 160, 221)};

// What a screen reader calls each colour above, in the same order: the words and the pictures
// cannot drift apart while they stand side by side.
inline constexpr std::array<std::string_view, kColorCount> kBallColorNames = {
    "red", "green", "blue", "brown", "magenta", "yellow", "light blue"};

// The light grey of the main window, its picture boxes and their 3D frames.
inline constexpr std::int32_t kFaceColor = RGB(192, 192, 192);

inline constexpr std::int32_t kBlue = RGB(0, 0, 255);
inline constexpr std::int32_t kRed = RGB(255, 0, 0);

}  // namespace orbillo
