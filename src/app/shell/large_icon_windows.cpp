// Windows asks a window for two icons only, its small and its large system size (16 and 32
// pixels at 96 dots per inch, at most 64 when scaled), which the window's icon holds; Explorer,
// the taskbar and the Start menu draw the larger sizes from the program file's own icon.
#include "app/shell/large_icon.h"

namespace orbillo {

LargeIconPictures ReadLargeIcon() { return {}; }

void HandOverLargeIcon(QWidget&, LargeIconPictures) {}

}  // namespace orbillo
