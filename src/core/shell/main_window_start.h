// How the main window stands when it is loaded, before the first deal: its caption, the score
// label and the bounce timer's interval (the options' marks are the command table's). The window
// builds itself so and the headless driver's view starts so; a trace therefore begins from the very
// window the player sees.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/presentation/colors.h"

namespace orbillo {

struct MainWindowStart {
    std::string_view caption;
    bool scoreVisible = false;
    std::int32_t scoreColor = 0;
    // Also the time of each step of a traced move.
    int jumpIntervalMs = 0;
};

inline constexpr MainWindowStart kMainWindowStart = {
    .caption = "Orbillo 2.00",
    .scoreVisible = true,
    .scoreColor = RGB(0x18, 0x0B, 0x00),
    .jumpIntervalMs = 150,
};

}  // namespace orbillo
