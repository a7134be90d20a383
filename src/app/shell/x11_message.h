// A message window the X server draws by itself, for a screen Qt cannot paint on: rectangles and
// text of the core protocol, in the screen's own black and white, which every visual has, and
// the server's built-in font.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace orbillo {

struct X11Message {
    std::string title;
    // The class half of WM_CLASS, as Qt gives the game's own windows (the application's name).
    std::string windowClass;
    // Latin-1, one a line; an empty one is a gap.
    std::vector<std::string> lines;
    // The part of the screen it is centred on, in the screen's pixels; the whole screen when
    // empty.
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
};

// Shows the message on the screen whose root window is root, on Qt's own connection, and waits
// in an event loop of Qt's until the player closes it (a left click on it, or Enter, Space or Esc,
// or the window manager's close) or a request to end comes. False, at once, when it could not be
// shown at all.
bool ShowX11Message(xcb_connection_t* connection, xcb_window_t root, const X11Message& message);

}  // namespace orbillo
