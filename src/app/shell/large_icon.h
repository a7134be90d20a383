// The window's icon in a task switcher's sizes, handed over once the window is drawn.
#pragma once

class QWidget;

namespace orbillo {

// Adds the sizes of kLargeIconSides to the icon of the shown top-level window, one picture at
// a time, where the window system takes them from the program; elsewhere it does nothing.
void HandOverLargeIcon(QWidget& window);

}  // namespace orbillo
