// The window's icon in a task switcher's sizes, decoded while the window is being built and
// handed over once it is drawn.
#pragma once

#include <cstdint>
#include <vector>

class QWidget;

namespace orbillo {

// The pictures of kLargeIconSides as the window system takes them; none where it takes none.
using LargeIconPictures = std::vector<std::vector<std::uint32_t>>;

// Reads them, on any thread once the application is made.
LargeIconPictures ReadLargeIcon();

// Adds them to the icon of the shown top-level window, one picture at a time.
void HandOverLargeIcon(QWidget& window, LargeIconPictures pictures);

}  // namespace orbillo
