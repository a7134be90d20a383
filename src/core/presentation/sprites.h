// The picture numbers of the balls and the RGB value of each ball colour.
#pragma once

#include <array>
#include <cstdint>

#include "core/presentation/colors.h"

namespace orbillo {

inline constexpr int kFrameCount = 3;

// The tables that start-up builds once; frame 0 rests, 1 is lifted, 2 is squashed.
struct SpriteTables {
    std::array<std::array<int, kFrameCount>, kColorCount> SpriteIndex{};
    std::array<std::int32_t, kColorCount> ColorRGB{};

    void Build();
};

// Board sprite numbers are 100 + 10 * colour + frame; preview sprites 1000 + 111 * colour.
constexpr int BoardSprite(int color, int frame) { return color * 10 + frame + 100; }
constexpr int PreviewSprite(int color) { return 1000 + 111 * color; }
constexpr bool IsBoardSprite(int k) { return k >= 100 && k <= 162 && k % 10 <= 2; }
constexpr bool IsPreviewSprite(int k) { return k >= 1000 && k <= 1666 && (k - 1000) % 111 == 0; }
constexpr int SpriteColor(int k) { return k >= 1000 ? (k - 1000) / 111 : (k - 100) / 10; }

}  // namespace orbillo
