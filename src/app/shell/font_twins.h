// The metric twins of the fonts the game asks for (Liberation Sans for Arial and MS Sans Serif,
// Liberation Serif for Times New Roman), made available where the system has neither.
#pragma once

namespace orbillo {

// Once per process, before the first font is chosen; a system that has the family asked for, or
// its twin, keeps its own.
void ProvideFontTwins();

}  // namespace orbillo
