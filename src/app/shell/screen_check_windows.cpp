// Windows draws a window of any program at any depth of the screen: Qt paints into a 32-bit
// image and GDI brings it to the screen's colours, so there is nothing to refuse.
#include "app/shell/screen_check.h"

namespace orbillo {

bool CheckScreen() { return true; }

}  // namespace orbillo
