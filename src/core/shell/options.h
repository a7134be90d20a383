// The four options of the game, each a check mark of the Style menu: their order is the menu's
// and the trace's.
#pragma once

namespace orbillo {

enum class Option { Score, ShowNext, Trace, Sound };
inline constexpr int kOptionCount = 4;

constexpr int Index(Option option) { return static_cast<int>(option); }

}  // namespace orbillo
